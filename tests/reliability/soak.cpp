// A long run of the real viewer under a bounded stream of random real X events: drags with every
// button, every key of the viewer's table but Escape, the arrow keys, and resizes of its window.
// Resident memory is sampled one second after the first frame, every 500 frames and at the end,
// always at full-screen size; the run ends with Escape and must end with status 0 and, in a run
// long enough for the renderer to settle, memory flat through its second half.
//
//   soak [--frames N] [--model DIR | --tiny] [--seed S]
//
// Prints one line of figures: frames, seconds, events sent, resident memory at start and end.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tiny_model.h"
#include "viewer_session.h"

namespace {

constexpr long flatMemoryKib = 1024;
// Mesa's renderer keeps its scene memory at the high-water mark of the costliest view drawn so far,
// so resident memory climbs in steps while the random views still find costlier ones: for the
// sample model over some 8000 frames. A shorter run cannot tell that from a leak; it checks the
// rest and prints the figures.
constexpr long framesToSettle = 10000;

long residentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// The viewer's mappings at a sample, kept in its work folder to see where memory went.
void keepMemoryMap(const ViewerProcess& viewer, const std::string& when)
{
    std::ofstream(viewer.dir + "/smaps-" + when + ".txt") << readFile("/proc/" + std::to_string(viewer.pid) + "/smaps");
}

int fail(ViewerProcess& viewer, const std::string& why)
{
    std::fprintf(stderr, "soak: %s\nviewer stderr: %s\n", why.c_str(), readFile(viewer.dir + "/stderr.txt").c_str());
    killViewer(viewer);
    return 1;
}

struct Events {
    long drags = 0, keys = 0, arrows = 0, resizes = 0;
    long total() const { return drags + keys + arrows + resizes; }
};

}  // namespace

int main(int argc, char** argv)
{
    long frames = 20000;
    std::string model = sampleModelDir();
    bool tiny = false;
    unsigned seed = 20261221;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc)
            frames = std::atol(argv[++i]);
        else if (arg == "--model" && i + 1 < argc)
            model = argv[++i];
        else if (arg == "--seed" && i + 1 < argc)
            seed = static_cast<unsigned>(std::atol(argv[++i]));
        else if (arg == "--tiny")
            tiny = true;
        else {
            std::fprintf(stderr, "usage: soak [--frames N] [--model DIR | --tiny] [--seed S]\n");
            return 2;
        }
    }

    std::string dir = freshWorkDir("soak");
    if (tiny) {
        writeTinyModel(dir);
    } else {
        if (!std::filesystem::exists(std::filesystem::path(model) / "finouthull.shad")) {
            std::fprintf(stderr, "soak: no model in %s\n", model.c_str());
            return 2;
        }
        copyFiles(model, dir);
    }

    Display* display = openTestDisplay();
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    // glibc moves its mmap threshold up to the largest block freed, so after the first resize the
    // window-sized buffers Mesa reallocates land in the heap, where fragmentation keeps a few MiB
    // resident that no one holds. A fixed threshold gives them back when freed, so resident memory
    // follows what is really held and a leak is what shows.
    std::vector<std::string> environment = frameProbe(dir);
    environment.push_back("MALLOC_MMAP_THRESHOLD_=131072");
    ViewerProcess viewer = startViewer(dir, {}, environment);
    Window window = waitForViewerWindow(display, viewer, 60.0);
    if (!window)
        return fail(viewer, "no window");
    if (!waitForFrames(viewer, 0, 1, 60.0))
        return fail(viewer, "no first frame");
    const auto start = std::chrono::steady_clock::now();

    // Keys go to the viewer wherever the pointer is, even while its window is small.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int width = screenWidth, height = screenHeight;
    Events sent;
    const char* const keys[] = {"z", "c", "n"};
    const char* const arrows[] = {"Left", "Up", "Right", "Down"};

    auto dragWith = [&](unsigned button) {
        int x = pick(width), y = pick(height);
        movePointer(display, x, y);
        pressButton(display, button, true);
        for (int step = 0, steps = 1 + pick(6); step < steps; ++step) {
            x = std::max(0, std::min(width - 1, x + pick(161) - 80));
            y = std::max(0, std::min(height - 1, y + pick(161) - 80));
            movePointer(display, x, y);
            pause(0.002);
        }
        pressButton(display, button, false);
        ++sent.drags;
    };
    auto resize = [&](int w, int h) {
        width = w;
        height = h;
        XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XFlush(display);
        ++sent.resizes;
    };
    auto randomEvent = [&]() {
            switch (pick(10)) {
            case 0:
            case 1:
            case 2:
            case 3:
                dragWith(1 + pick(5));
                break;
            case 4:
            case 5:
                // "z" and "Z" alike, so the zoom wanders both ways across its upper limit.
                if (pick(4) == 0)
                    typeKey(display, "z", true);
                else
                    typeKey(display, keys[pick(3)]);
                ++sent.keys;
                break;
            case 6:
            case 7:
                typeKey(display, arrows[pick(4)]);
                ++sent.arrows;
                break;
            default:
                // From a single pixel to the whole screen.
                resize(1 + pick(screenWidth), 1 + pick(screenHeight));
                break;
            }
        pause(0.003);
    };
    auto backToFullScreen = [&]() {
        resize(screenWidth, screenHeight);
        return waitForFrames(viewer, framesDrawn(viewer), 30, 60.0);
    };

    // The first second: every kind of event once (each toggle both ways), then the random stream,
    // so that what Mesa and the allocator set up once for them (shader variants for the overlay
    // text and the normal lines, buffers for windows of new sizes, Xlib's event queue) is in place
    // before the first sample. Growth after it is what the run itself adds.
    for (unsigned button = 1; button <= 5; ++button)
        dragWith(button);
    for (const char* key : {"c", "n", "z", "c", "n"})
        typeKey(display, key);
    typeKey(display, "z", true);
    for (const char* arrow : arrows)
        typeKey(display, arrow);
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
        randomEvent();
    if (!backToFullScreen())
        return fail(viewer, "no frames after the first second's resizes");
    const long startKib = residentKib(viewer.pid);
    keepMemoryMap(viewer, "start");
    const long startFrames = framesDrawn(viewer);

    // Bounded: a frame is drawn between most events, so the stream stops long before this unless
    // the viewer has stopped drawing.
    const long eventLimit = 4 * frames + 1000;
    std::vector<long> samples;
    constexpr long sampleEvery = 500;
    long nextSample = sampleEvery;
    while (framesDrawn(viewer) - startFrames < frames && sent.total() < eventLimit) {
        // A sample at full-screen size every few hundred frames too, so the series shows any trend.
        if (framesDrawn(viewer) - startFrames >= nextSample) {
            if (!backToFullScreen())
                return fail(viewer, "no frames after a resize");
            samples.push_back(residentKib(viewer.pid));
            nextSample += sampleEvery;
        }
        if (waitForExit(viewer, 0.0))
            return fail(viewer, "the viewer ended during the run, status " + std::to_string(*viewer.status));
        randomEvent();
    }
    const long drawn = framesDrawn(viewer) - startFrames;
    if (drawn < frames)
        return fail(viewer, "only " + std::to_string(drawn) + " frames after " + std::to_string(sent.total()) + " events");

    // Back to the size of the first sample, and a few frames there, before the last one.
    if (!backToFullScreen())
        return fail(viewer, "no frames after the last resize");
    pause(0.5);
    const long endKib = residentKib(viewer.pid);
    keepMemoryMap(viewer, "end");
    const long endFrames = framesDrawn(viewer);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    typeKey(display, "Escape");
    if (!waitForExit(viewer, 30.0))
        return fail(viewer, "still running after Escape");
    XCloseDisplay(display);

    // The end is held against the highest sample of the run's first half: a leak keeps growing
    // through the second half, the renderer's settling does not.
    long settledKib = startKib;
    for (size_t i = 0; i < samples.size() / 2; ++i)
        settledKib = std::max(settledKib, samples[i]);
    std::string series;
    for (long kib : samples)
        series += " " + std::to_string(kib);
    std::printf("soak: resident KiB at full screen every %ld frames:%s\n", sampleEvery, series.c_str());
    std::printf("soak: %ld frames in %.1f s (%.0f a second); %ld events: %ld drags, %ld keys, %ld arrows, "
                "%ld resizes; resident %ld KiB after the first second, %ld KiB at most in the first half, "
                "%ld KiB at the end (%+ld KiB since the first second, %+ld KiB over the second half); "
                "status %d; seed %u\n",
                endFrames, seconds, endFrames / seconds, sent.total(), sent.drags, sent.keys, sent.arrows,
                sent.resizes, startKib, settledKib, endKib, endKib - startKib, endKib - settledKib, *viewer.status,
                seed);
    const std::string out = readFile(dir + "/stdout.txt"), err = readFile(dir + "/stderr.txt");
    if (*viewer.status != 0 || !out.empty() || !err.empty()) {
        std::fprintf(stderr, "soak: status %d, stdout \"%s\", stderr \"%s\"\n", *viewer.status, out.c_str(), err.c_str());
        return 1;
    }
    if (frames >= framesToSettle && (startKib <= 0 || endKib - settledKib >= flatMemoryKib)) {
        std::fprintf(stderr, "soak: resident memory grew by %ld KiB over the second half, more than %ld\n",
                     endKib - settledKib, flatMemoryKib);
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
