#!/usr/bin/env python3
"""Writes the small files that the reliability tests and the fuzz seeds use: hostile mesh files and
bitmaps for the start-up table (tests/data/mesh, tests/data/bitmap) and small valid files of every
kind the readers take (tests/fuzz/corpus). Every byte comes from this script; run it again after a
change and commit what it writes."""

import os
import random
import struct

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "..", "fuzz", "corpus")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


# ---- meshes -------------------------------------------------------------------------------------

def mesh(vertices, normals, faces, counts=None):
    v, n, f = counts or (len(vertices) // 3, len(normals) // 3, len(faces) // 9)
    tokens = ["vertices", str(v), "normals", str(n), "faces", str(f)]
    tokens += [str(x) for x in vertices + normals + faces]
    return " ".join(tokens) + "\n"


triangle = ([0, 0, 0, 1, 0, 0, 0, 1, 0], [0, 0, 1])


def one_face(corners):
    return mesh(*triangle, corners)


hostile_meshes = {
    "empty.shad": "",
    "header-only.shad": "vertices 3 normals 1 faces 1\n",
    "count-minus-one.shad": "vertices -1 normals 1 faces 1\n",
    "count-20001.shad": "vertices 3 normals 20001 faces 1\n",
    "count-2147483648.shad": "vertices 3 normals 1 faces 2147483648\n",
    "count-20-digits.shad": "vertices 99999999999999999999 normals 1 faces 1\n",
    "vertex-number-0.shad": one_face([1, 1, 1, 0, 1, 1, 3, 1, 1]),
    "vertex-number-past-end.shad": one_face([1, 1, 1, 2, 1, 1, 4, 1, 1]),
    "normal-number-0.shad": one_face([1, 1, 1, 2, 1, 0, 3, 1, 1]),
    "normal-number-past-end.shad": one_face([1, 1, 1, 2, 1, 1, 3, 1, 2]),
    # The same one-triangle file, cut inside the coordinate 0.25 of its third vertex.
    "cut-in-number.shad": "vertices 3 normals 1 faces 1\n0 0 0 1 0 0 0 0.",
    "nan-inf.shad": mesh([0, 0, 0, "nan", 0, 0, 0, "inf", "-inf"], ["nan", 0, "inf"],
                         [1, 1, 1, 2, 1, 1, 3, 1, 1]),
    # Counts that carry what a terminal would act on (clear the screen, retitle the window) or NULs,
    # which would cut a message short.
    "count-control-bytes.shad": "vertices -1\x1b[2J\x1b]0;boatview\x07 normals 1 faces 1\n",
    "count-nuls.shad": "vertices 99999\0\0 normals 1 faces 1\n",
}

for name, text in hostile_meshes.items():
    write(os.path.join(here, "mesh", name), text)

# Bytes of every value, fixed by the seed so the test's expectation holds.
garbage = random.Random(7)
write(os.path.join(here, "mesh", "binary-garbage.shad"), bytes(garbage.randrange(256) for _ in range(512)))

write(os.path.join(corpus, "mesh", "one-triangle.shad"), one_face([1, 9, 1, 2, 9, 1, 3, 9, 1]))
write(os.path.join(corpus, "mesh", "empty-part.shad"), "v 0 n 0 f 0\n")
write(os.path.join(corpus, "mesh", "quad-crlf.shad"),
      mesh([0, 0, 0, 1, 0, 0, 1, 1, 0.5, 0, 1, -2.5e-1], [0, 0, 1, 0, 0.6, 0.8],
           [1, 1, 1, 2, 2, 1, 3, 3, 2, 1, 1, 1, 3, 3, 2, 4, 4, 2]).replace(" ", "\r\n"))


# ---- bitmaps ------------------------------------------------------------------------------------

def pad4(row):
    return row + b"\0" * (-len(row) % 4)


def bmp(width, height, bpp, rows, palette=(), compression=0, masks=None, header=40, offset=None,
        stored_height=None):
    """A Windows bitmap: `rows` are the pixel rows in file order, each without its padding."""
    pixel_data = rows if compression in (1, 2) else b"".join(pad4(r) for r in rows)
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bpp)
        table = b"".join(struct.pack("<BBB", b, g, r) for r, g, b in palette)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width,
                           height if stored_height is None else stored_height, 1, bpp, compression,
                           len(pixel_data), 2835, 2835, len(palette), 0)
        if header >= 108:
            info += struct.pack("<IIII", *(masks or (0, 0, 0, 0))) + b"\0" * (header - 56)
        table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
        if masks and header == 40:
            table = struct.pack("<III", *masks[:3]) + table
    start = 14 + len(info) + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", start + len(pixel_data), 0, 0,
                              start if offset is None else offset)
    return file_header + info + table + pixel_data


W, H = 5, 3  # an odd width, so every depth has row padding
palette16 = [(16 * i + 15, 255 - 16 * i, 128) for i in range(16)]
palette256 = [(i, 255 - i, (7 * i) % 256 or 1) for i in range(256)]


def packed(indices, bpp):
    bits = "".join(format(i, "0%db" % bpp) for i in indices)
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[k:k + 8], 2) for k in range(0, len(bits), 8))


def rgb24(x, y):
    return bytes((40 + 40 * x, 60 + 60 * y, 200))


variants = {
    "1bit.bmp": bmp(W, H, 1, [packed([(x + y) % 2 for x in range(W)], 1) for y in range(H)],
                    [(250, 240, 10), (20, 90, 200)]),
    "4bit.bmp": bmp(W, H, 4, [packed([(x + 5 * y) % 16 for x in range(W)], 4) for y in range(H)],
                    palette16),
    "8bit.bmp": bmp(W, H, 8, [bytes(40 * x + y for x in range(W)) for y in range(H)], palette256),
    "16bit-555.bmp": bmp(W, H, 16, [b"".join(struct.pack("<H", (x << 12) | (y << 6) | 7)
                                             for x in range(W)) for y in range(H)]),
    "16bit-565.bmp": bmp(W, H, 16, [b"".join(struct.pack("<H", (x << 13) | (y << 7) | 9)
                                             for x in range(W)) for y in range(H)],
                         compression=3, masks=(0xF800, 0x07E0, 0x001F)),
    "24bit.bmp": bmp(W, H, 24, [b"".join(rgb24(x, y)[::-1] for x in range(W)) for y in range(H)]),
    "32bit.bmp": bmp(W, H, 32, [b"".join(rgb24(x, y)[::-1] + b"\xff" for x in range(W)) for y in range(H)]),
    "32bit-bitfields.bmp": bmp(W, H, 32, [b"".join(struct.pack("<I", (x << 26) | (y << 16) | 200)
                                                   for x in range(W)) for y in range(H)],
                               compression=3, masks=(0xFF000000, 0x00FF0000, 0x0000FF00)),
    "top-down.bmp": bmp(W, H, 8, [bytes(40 * x + y for x in range(W)) for y in range(H)], palette256,
                        stored_height=-H),
    "os2-core.bmp": bmp(W, H, 8, [bytes(40 * x + y for x in range(W)) for y in range(H)],
                        palette256, header=12),
    "v5-header.bmp": bmp(W, H, 24, [b"".join(rgb24(x, y)[::-1] for x in range(W)) for y in range(H)],
                         header=124),
}
for name, data in variants.items():
    write(os.path.join(corpus, "bitmap", name), data)

# RLE8: per row, an encoded run and a literal, then end of line; end of bitmap after the last row.
rle8_rows = b"".join(b"\x03\x10\x00\x02\x20\x30" + b"\x00\x00" for _ in range(H)) + b"\x00\x01"
rle4_rows = b"".join(b"\x05\x12" + b"\x00\x00" for _ in range(H)) + b"\x00\x01"

plain = variants["24bit.bmp"]
sixteen = bmp(16, 16, 24, [b"".join(bytes((200, 16 * x + 1, 16 * y + 1)) for x in range(16)) for y in range(16)])
pixels_at = struct.unpack_from("<I", sixteen, 10)[0]
blank24 = bmp(W, H, 24, [bytes(3 * W)] * H)

hostile_bitmaps = {
    # Cut in the middle of its pixel rows.
    "truncated.bmp": sixteen[:pixels_at + len(sixteen[pixels_at:]) // 2 + 1],
    # Cut inside its header.
    "cut-header.bmp": sixteen[:30],
    "zero-width.bmp": bmp(0, H, 24, [b""] * H),
    "zero-height.bmp": bmp(W, 0, 24, []),
    # No columns, and the one height that has no positive counterpart.
    "lowest-height.bmp": bmp(0, 1, 24, [], stored_height=-(1 << 31)),
    # Width and height past what any texture can hold, in a file of a few bytes.
    "huge-width.bmp": bmp(1 << 25, 1, 24, [b"\x10\x20\x30"]),
    "huge-height.bmp": bmp(2, 1 << 25, 24, [b"\x10\x20\x30" * 2]),
    "huge-both.bmp": bmp(30000, 30000, 24, [b"\x10\x20\x30"]),
    # One pixel wider than the largest texture llvmpipe takes (16384), and whole: a row of 2 KB.
    "wider-than-texture.bmp": bmp(16385, 1, 1, [packed([1] * 16385, 1)], [(0, 0, 0), (230, 230, 230)]),
    # Within the decoder's limits, but 768 MiB of pixels announced by a file of a few bytes.
    "announces-more.bmp": bmp(16384, 16384, 24, [b"\x10\x20\x30"]),
    # Its pixels a few bytes past its end, near enough for a decoder to skip there.
    "offset-past-end.bmp": bmp(W, H, 24, [bytes(3 * W)] * H, offset=len(blank24) + 8),
    # A palette file whose pixels would start inside its info header, before any colour table.
    "offset-inside-header.bmp": bmp(W, H, 8, [bytes(W)] * H, palette16, offset=20),
    "negative-offset.bmp": bmp(W, H, 24, [bytes(3 * W)] * H, offset=0x80000000),
    # A 24-bit file with a colour table that it does not need, and as many bytes again after its
    # pixels, so that a decoder that skipped the table twice would still find enough to draw.
    "unused-table.bmp": bmp(W, H, 24, [b"".join(rgb24(x, y)[::-1] for x in range(W)) for y in range(H)],
                            palette16) + bytes(4 * 16),
    # OS/2 1.x: a 1-bit file with its two colours, padded so that a decoder that started on its pixels
    # late would not run out; and an 8-bit file whose pixels use colour 255 of its 256.
    "os2-two-colours.bmp": bmp(W, H, 1, [packed([(x + y) % 2 for x in range(W)], 1) for y in range(H)],
                               [(250, 240, 10), (20, 90, 200)], header=12) + bytes(8),
    "os2-colour-255.bmp": bmp(W, H, 8, [bytes((0, 1, 128, 200, 255))] * H, palette256, header=12),
    "rle8.bmp": bmp(W, H, 8, rle8_rows, palette256, compression=1),
    "rle4.bmp": bmp(W, H, 4, rle4_rows, palette16, compression=2),
    # An 8-bit file with a table of 4 colours whose pixels name colour 9.
    "colour-past-table.bmp": bmp(W, H, 8, [bytes((0, 1, 2, 3, 9))] * H, palette16[:4]),
    "not-a-bitmap.bmp": b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR" + bytes(17),
    "text.bmp": "just some words, no picture\n",
    "empty.bmp": b"",
}
for name, data in hostile_bitmaps.items():
    write(os.path.join(here, "bitmap", name), data)
for name in ("1bit.bmp", "4bit.bmp", "8bit.bmp", "16bit-555.bmp", "32bit.bmp", "top-down.bmp"):
    write(os.path.join(here, "bitmap", name), variants[name])
