#!/usr/bin/env python3
"""Time and peak memory of the viewer on the hostile files that cost the most to refuse, and on the
largest bitmap it takes: each case puts one file in place of one of the sample model's, starts the
viewer on an X display and reports how it ended, after how long, and the peak resident size. It
judges nothing; run it on two builds to compare them.

    xvfb-run -a -s "-screen 0 1920x1080x24" bench/hostile_files.py [BUILD FOLDER] [--large]

--large adds the cases that write gigabytes to the temporary folder: a 2 GB count token. A case
that runs on is stopped at a 60 s deadline or by a cap of 8 GiB on its address space, and says so.
"""

import os
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

DEADLINE = 60.0
ADDRESS_SPACE_CAP = 8 << 30


def one_bit_bitmap(width, height, sparse_path=None):
    """The headers of an all-white 1-bit bitmap; with sparse_path, the whole file written there with
    its pixel rows left as a hole, so that a huge picture costs no disk."""
    row = (width + 31) // 32 * 4
    pixels = row * height
    offset = 14 + 40 + 8
    header = struct.pack("<2sIHHI", b"BM", offset + pixels, 0, 0, offset)
    header += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, pixels, 2835, 2835, 2, 0)
    header += bytes([0, 0, 0, 0, 255, 255, 255, 0])
    if sparse_path is None:
        return header + b"\xff" * pixels
    with open(sparse_path, "wb") as f:
        f.write(header)
        f.truncate(offset + pixels)
    return None


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def repeated_file(path, head, byte, length, tail):
    with open(path, "wb") as f:
        f.write(head)
        block = byte * (1 << 20)
        left = length
        while left > 0:
            f.write(block[: min(left, len(block))])
            left -= len(block)
        f.write(tail)


def cases(large):
    # (label, file it replaces, how to make it in the folder[, how the viewer is started])
    def link_to_zero(path):
        os.symlink("/dev/zero", path)

    yield "named pipe as a mesh", "fingun.shad", os.mkfifo
    yield "named pipe as a bitmap", "kkk.bmp", os.mkfifo
    yield "mesh linked to /dev/zero", "fingun.shad", link_to_zero
    yield "mesh count with terminal control bytes", "fingun.shad", lambda p: write(
        p, b"v -1\x1b[2J\x1b]0;title\x07 n 0 f 0\n")
    yield "mesh count followed by NULs", "fingun.shad", lambda p: write(p, b"v -3\x00\x00junk\x00n 0 f 0\n")
    yield "mesh count of 64 MiB of digits and control bytes", "fingun.shad", lambda p: repeated_file(
        p, b"v \x1b[2J\x1b]0;title\x07", b"9", 64 << 20, b" n 0 f 0\n")
    if large:
        yield "mesh count of 2 GB of digits (leading zeros, then 3)", "fingun.shad", lambda p: repeated_file(
            p, b"v ", b"0", 2 << 30, b"3 n 0 f 0 1 2 3 4 5 6 7 8 9\n")
    yield "bitmap 16385 x 1 pixels", "birch.bmp", lambda p: write(p, one_bit_bitmap(16385, 1))
    yield "1-bit bitmap 25000 x 25000 (78 MB)", "theseat.bmp", lambda p: write(p, one_bit_bitmap(25000, 25000))
    yield "1-bit theseat.bmp 16384 x 16384 (32 MB), taken", "theseat.bmp", lambda p: one_bit_bitmap(16384, 16384, p)
    yield "a display without stencil buffers", None, None, "no stencil"
    yield "no fingun.shad, standard output a closed pipe", "fingun.shad", None, "closed stdout"


def resident_kib(pid, field):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def frames_drawn(counter):
    try:
        with open(counter) as f:
            return int(f.read().strip() or 0)
    except (OSError, ValueError):
        return 0


def run_case(build, label, replaces, make, start="plain"):
    work = tempfile.mkdtemp(prefix="boatview-hostile-")
    try:
        model = os.path.join(build, "model")
        for name in os.listdir(model):
            shutil.copy(os.path.join(model, name), work)
        if replaces:
            os.remove(os.path.join(work, replaces))
        if make:
            make(os.path.join(work, replaces))
        counter = os.path.join(work, "frames.txt")
        preload = os.path.join(build, "tests", "libframe_probe.so")
        if start == "no stencil":
            preload += " " + os.path.join(build, "tests", "libno_stencil.so")
        environment = dict(os.environ, LD_PRELOAD=preload, BOATVIEW_PROBE_FILE=counter)
        output = subprocess.DEVNULL
        if start == "closed stdout":
            reading, output = os.pipe()
            os.close(reading)

        def capped():
            resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE_CAP, ADDRESS_SPACE_CAP))

        errors = open(os.path.join(work, "stderr.txt"), "w+b")
        start = time.monotonic()
        viewer = subprocess.Popen([os.path.join(build, "boatview")], cwd=work, env=environment,
                                  stdout=output, stderr=errors, preexec_fn=capped)
        if output != subprocess.DEVNULL:
            os.close(output)
        status = None
        drawn_at = None
        peak = 0
        while time.monotonic() - start < DEADLINE:
            pid, wait_status, usage = os.wait4(viewer.pid, os.WNOHANG)
            if pid:
                status = os.waitstatus_to_exitcode(wait_status)
                peak = max(peak, usage.ru_maxrss)
                break
            peak = max(peak, resident_kib(viewer.pid, "VmHWM"))
            # A file it takes: the first frames, then the memory it keeps for the run.
            if drawn_at is None and frames_drawn(counter) >= 10:
                drawn_at = time.monotonic() - start
                kept = resident_kib(viewer.pid, "VmRSS")
                peak = max(peak, resident_kib(viewer.pid, "VmHWM"))
                viewer.kill()
            time.sleep(0.01)
        seconds = time.monotonic() - start
        if status is None and drawn_at is None:
            viewer.kill()
        viewer.wait()
        errors.seek(0)
        line = errors.readline(200)
        errors.seek(0, os.SEEK_END)
        error_bytes = errors.tell()
        errors.close()
        message = line.decode(errors="backslashreplace").strip()
        if error_bytes > len(line):
            message += f" ... ({error_bytes} bytes on stderr in all)"
        if drawn_at is not None:
            ending = f"drawn after {drawn_at:5.2f} s, keeps {kept / 1024:7.0f} MiB"
        elif status is None:
            ending = f"still running at the {DEADLINE:.0f} s deadline"
        else:
            ending = f"status {status} after {seconds:5.2f} s" if status >= 0 else \
                f"killed by signal {-status} after {seconds:5.2f} s"
        print(f"{label:52} {ending}; peak {peak / 1024:7.0f} MiB")
        if message:
            print(f"{'':52} {message[:200]}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    large = "--large" in sys.argv[1:]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(args[0] if args else os.path.join(root, "build"))
    for needed in ("boatview", "tests/libframe_probe.so", "model/finouthull.shad"):
        if not os.path.exists(os.path.join(build, needed)):
            sys.exit(f"missing {os.path.join(build, needed)}: build first")
    if "DISPLAY" not in os.environ:
        sys.exit("needs an X display, e.g. xvfb-run -a -s \"-screen 0 1920x1080x24\" " + sys.argv[0])
    signal.signal(signal.SIGINT, signal.default_int_handler)
    for case in cases(large):
        run_case(build, *case)


if __name__ == "__main__":
    main()
