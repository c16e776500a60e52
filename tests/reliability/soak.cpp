// A long run of the real viewer under a bounded stream of random real X events: drags with every
// button, every key of the viewer's table but Escape, the arrow keys, and resizes of its window,
// one event a frame: each waits until the viewer has drawn a frame since the one before was
// delivered. Resident memory is sampled after a warm-up, every 500 frames and at the end, always at
// full-screen size and as its settled floor over many frames; the run ends with Escape and must end
// with status 0 and, in a run long enough for the renderer to settle, memory flat through its second
// half.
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
// sample model over some 8000 frames of the random stream. A shorter run cannot tell that from a
// leak; it checks the rest and prints the figures.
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

// Resident memory at its settled floor. Within a frame it swings by megabytes, as Mesa's renderer
// maps and unmaps its working buffers, so a single reading says little; the lowest of the readings
// taken on many new frames in a row does not swing. It is settled once two such floors in a row
// agree: right after a resize, or after a view costlier than any before, it may still be falling.
// `readings` holds the floors found, for a failure to show.
constexpr int framesPerFloor = 60;

bool settledResidentKib(const ViewerProcess& viewer, long& kib, std::string& readings)
{
    constexpr long agreementKib = 64;
    std::vector<long> floors;
    long floor = -1;
    int readingsInFloor = 0;
    long lastFrame = framesDrawn(viewer);
    const bool settled = waitUntil(
        [&] {
            const long frame = framesDrawn(viewer);
            if (frame == lastFrame)
                return false;
            lastFrame = frame;
            const long reading = residentKib(viewer.pid);
            if (reading <= 0)
                return false;
            floor = readingsInFloor == 0 ? reading : std::min(floor, reading);
            if (++readingsInFloor < framesPerFloor)
                return false;
            floors.push_back(floor);
            readingsInFloor = 0;
            const size_t n = floors.size();
            return n >= 2 && std::abs(floors[n - 1] - floors[n - 2]) <= agreementKib;
        },
        4 * generousSeconds);
    readings.clear();
    for (long f : floors)
        readings += " " + std::to_string(f);
    kib = floors.empty() ? -1 : std::min(floors.back(), floors.size() >= 2 ? floors[floors.size() - 2] : floors.back());
    return settled;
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
    // The viewer fixes the allocator's thresholds itself, as users run it: window-sized buffers get
    // mappings of their own and go back when a resize frees them, so resident memory follows what is
    // held and a leak is what shows.
    ViewerProcess viewer = startViewer(dir, {}, frameProbe(dir));
    Window window = waitForViewerWindow(display, viewer, 2 * generousSeconds);
    if (!window)
        return fail(viewer, "no window");
    if (!waitForFrames(viewer, 0, 1, 2 * generousSeconds))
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
        }
        pressButton(display, button, false);
        ++sent.drags;
    };
    auto resize = [&](int w, int h) {
        width = w;
        height = h;
        XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(display, False);
        ++sent.resizes;
    };
    // One random event, then a frame drawn since it was delivered; false when none comes.
    auto randomEvent = [&]() {
        const long before = framesDrawn(viewer);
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
        return waitForFrames(viewer, before, 1);
    };
    // Full screen again, a few frames drawn at that size, and resident memory once it has stopped
    // moving; false, with `why` said, when any of it does not come.
    const WindowGeometry fullScreen{0, 0, screenWidth, screenHeight};
    std::string why;
    auto sampleAtFullScreen = [&](long& kib) {
        resize(screenWidth, screenHeight);
        WindowGeometry seen;
        if (!waitForGeometry(display, window, fullScreen, seen)) {
            why = "the window is " + describe(seen) + " after a resize to " + describe(fullScreen);
            return false;
        }
        const long resized = framesDrawn(viewer);
        if (!waitForFrames(viewer, resized, 30)) {
            why = "only " + std::to_string(framesDrawn(viewer) - resized) + " of 30 frames after a resize";
            return false;
        }
        std::string readings;
        if (!settledResidentKib(viewer, kib, readings)) {
            why = "resident memory never settled; its floors over " + std::to_string(framesPerFloor) + "-frame stretches (KiB):" + readings;
            return false;
        }
        return true;
    };
    auto eventOrFail = [&]() {
        if (randomEvent())
            return true;
        why = "no frame after event " + std::to_string(sent.total()) + "; " + std::to_string(framesDrawn(viewer)) +
              " frames in all";
        return false;
    };

    // The warm-up: every kind of event once (each toggle both ways), then some of the random
    // stream, so that what Mesa and the allocator set up once for them (shader variants for the
    // overlay text and the normal lines, buffers for windows of new sizes, Xlib's event queue) is in
    // place before the first sample. Growth after it is what the run itself adds.
    constexpr int warmUpEvents = 100;
    for (unsigned button = 1; button <= 5; ++button)
        dragWith(button);
    for (const char* key : {"c", "n", "z", "c", "n"})
        typeKey(display, key);
    typeKey(display, "z", true);
    for (const char* arrow : arrows)
        typeKey(display, arrow);
    for (int i = 0; i < warmUpEvents; ++i)
        if (!eventOrFail())
            return fail(viewer, why);
    long startKib = 0;
    if (!sampleAtFullScreen(startKib))
        return fail(viewer, "after the warm-up: " + why);
    keepMemoryMap(viewer, "start");

    // The run's length counts the frames of the random stream alone: the frames drawn while
    // sampling all show the same view and would dilute the stream, so that the renderer would
    // need more frames of the run to meet its costliest views. Bounded: every event waits for a
    // frame, so the stream ends after `frames` events at most.
    long streamFrames = 0;
    std::vector<long> samples;
    constexpr long sampleEvery = 500;
    long nextSample = sampleEvery;
    while (streamFrames < frames) {
        // A sample at full-screen size every few hundred frames too, so the series shows any trend.
        if (streamFrames >= nextSample) {
            long kib = 0;
            if (!sampleAtFullScreen(kib))
                return fail(viewer, "at frame " + std::to_string(streamFrames) + " of the stream: " + why);
            samples.push_back(kib);
            nextSample += sampleEvery;
        }
        if (waitForExit(viewer, 0.0))
            return fail(viewer, "the viewer ended during the run, status " + std::to_string(*viewer.status));
        const long before = framesDrawn(viewer);
        if (!eventOrFail())
            return fail(viewer, why);
        streamFrames += framesDrawn(viewer) - before;
    }

    // Back to the size of the first sample for the last one.
    long endKib = 0;
    if (!sampleAtFullScreen(endKib))
        return fail(viewer, "at the end: " + why);
    keepMemoryMap(viewer, "end");
    const long endFrames = framesDrawn(viewer);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    typeKey(display, "Escape");
    if (!waitForExit(viewer, generousSeconds))
        return fail(viewer, "still running after Escape");
    XCloseDisplay(display);

    // The end is held against the highest sample of the run's first half: a leak keeps growing
    // through the second half, the renderer's settling does not. Once settled, the floor still
    // lands on one of two levels a megabyte apart from one sample to the next, both in the heap,
    // so the end is the lowest of the last few samples: a leak lifts them all.
    long settledKib = startKib;
    for (size_t i = 0; i < samples.size() / 2; ++i)
        settledKib = std::max(settledKib, samples[i]);
    constexpr size_t lastSamples = 3;
    for (size_t i = samples.size() - std::min(samples.size(), lastSamples); i < samples.size(); ++i)
        endKib = std::min(endKib, samples[i]);
    std::string series;
    for (long kib : samples)
        series += " " + std::to_string(kib);
    std::printf("soak: resident KiB at full screen every %ld frames of the stream:%s\n", sampleEvery, series.c_str());
    std::printf("soak: %ld frames (%ld of the random stream) in %.1f s (%.0f a second); %ld events: %ld drags, "
                "%ld keys, %ld arrows, "
                "%ld resizes; resident %ld KiB after the warm-up, %ld KiB at most in the first half, "
                "%ld KiB at the end (%+ld KiB since the warm-up, %+ld KiB over the second half); "
                "status %d; seed %u\n",
                endFrames, streamFrames, seconds, endFrames / seconds, sent.total(), sent.drags, sent.keys, sent.arrows,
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
