/*
 * Runs the viewer as a child process in a work directory and drives it through an X display with
 * synthetic keys and pointer moves. startViewer sends the child's messages to files there;
 * waitForViewerWindow records the window in the ViewerProcess, and killViewer uses that record to
 * wait until the window is gone. The preloaded frame probe talks to the tests through files in the
 * same directory: a frame count, and a stencil mask made on request.
 */
#include "viewer_session.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "screen_grab.h"

namespace fs = std::filesystem;

std::string viewerBinary() { return BOATVIEW_BINARY; }
std::string frameProbeLibrary() { return BOATVIEW_FRAME_PROBE; }
std::string sampleModelDir() { return BOATVIEW_MODEL_DIR; }
std::string screenshotDir() { return BOATVIEW_SCREENSHOT_DIR; }

std::string freshWorkDir(const std::string& name)
{
    fs::path dir = fs::path(BOATVIEW_WORK_DIR) / name;
    // Emptied first, so that output, frame counts or masks of an earlier run cannot be read as
    // this one's.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void copyFiles(const std::string& from, const std::string& to)
{
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(), fs::copy_options::overwrite_existing);
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, just like an empty one; framesDrawn
    // relies on this before the first count is written.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ViewerProcess startViewer(const std::string& dir, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment, StandardOutput output)
{
    // argv points into binary and copies, so neither may change between here and execv. argv[0] is
    // also the window title that waitForViewerWindow looks for.
    std::string binary = viewerBinary();
    std::vector<char*> argv;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child opens these paths after its chdir, so dir has to be absolute.
    std::string out = dir + "/stdout.txt";
    std::string err = dir + "/stderr.txt";

    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // In the child, failures end in _exit, which skips the exit handlers and stream buffers
        // inherited from the test program: 126 for a failed set-up, 127 for a failed execv.
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        int o = -1;
        if (output == StandardOutput::File) {
            o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        } else {
            // A write there raises SIGPIPE, as it would for the user, whatever this process ignores.
            int ends[2];
            // Made after the fork, so the child holds the only read end and closing it leaves the
            // pipe without a reader.
            if (pipe(ends) == 0) {
                close(ends[0]);
                o = ends[1];
            }
            // An ignored signal stays ignored across execv, hence the reset.
            signal(SIGPIPE, SIG_DFL);
        }
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0)
            _exit(126);
        dup2(o, STDOUT_FILENO);
        dup2(e, STDERR_FILENO);
        for (const std::string& setting : environment) {
            // Split at the first equals sign: A=b=c sets A to b=c. Being set in the child, a
            // preload never reaches the test program.
            size_t equals = setting.find('=');
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    ViewerProcess viewer;
    viewer.pid = pid;
    viewer.dir = dir;
    return viewer;
}

bool waitForExit(ViewerProcess& viewer, double seconds)
{
    return waitUntil(
        [&] {
            // waitpid reaps the child and so succeeds only once; later calls are answered from the
            // stored status.
            if (viewer.status)
                return true;
            int status = 0;
            if (waitpid(viewer.pid, &status, WNOHANG) != viewer.pid)
                return false;
            // An exit code is kept as it is and a fatal signal is negated: exit(1) gives 1,
            // SIGKILL gives -9.
            viewer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return true;
        },
        seconds);
}

namespace {

bool windowExists(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0;
}

}  // namespace

void killViewer(ViewerProcess& viewer)
{
    // A pid of 0 or below must not reach kill, which would signal a whole group of processes; a
    // reaped pid may already belong to another process.
    if (viewer.pid > 0 && !viewer.status) {
        kill(viewer.pid, SIGKILL);
        if (!waitForExit(viewer, generousSeconds))
            std::fprintf(stderr, "viewer %d still there after SIGKILL\n", static_cast<int>(viewer.pid));
    }
    // The X server removes the window some time after the process ends. Until then the next
    // session's search could find it, since the title is the same. The display must still be open
    // here.
    if (viewer.display && viewer.window) {
        if (!waitUntil([&] { return !windowExists(viewer.display, viewer.window); }))
            std::fprintf(stderr, "the ended viewer's window 0x%lx is still on the screen\n", viewer.window);
        viewer.window = 0;
    }
}

std::vector<std::string> frameProbe(const std::string& dir)
{
    // Whatever is preloaded already (the sanitizer runtime and the libraries it must keep mapped)
    // stays in front.
    const char* preloaded = std::getenv("LD_PRELOAD");
    std::string preload = preloaded && *preloaded ? std::string(preloaded) + " " : "";
    return {"LD_PRELOAD=" + preload + frameProbeLibrary(), "BOATVIEW_PROBE_FILE=" + dir + "/frames.txt",
            "BOATVIEW_PROBE_STENCIL_REQUEST=" + dir + "/stencil.request",
            "BOATVIEW_PROBE_STENCIL_FILE=" + dir + "/stencil.pgm"};
}

std::vector<std::string> frameProbeWithoutStencil(const std::string& dir)
{
    std::vector<std::string> settings = frameProbe(dir);
    // The library goes behind the probe, so the dynamic linker finds the probe's functions first.
    for (std::string& setting : settings)
        if (setting.rfind("LD_PRELOAD=", 0) == 0)
            setting += std::string(" ") + BOATVIEW_NO_STENCIL;
    return settings;
}

long shadowedPixels(const ViewerProcess& viewer, double seconds)
{
    const std::string request = viewer.dir + "/stencil.request";
    const std::string mask = viewer.dir + "/stencil.pgm";
    // The old mask goes before the request is made; the request file's disappearance is the signal
    // that the new mask can be read.
    fs::remove(mask);
    std::ofstream(request).put('\n');
    if (!waitUntil([&] { return !fs::exists(request); }, seconds))
        return -1;
    std::ifstream in(mask, std::ios::binary);
    std::string magic;
    long width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more would
    // swallow pixels whose value happens to be a whitespace code.
    in.get();
    long count = 0;
    for (long i = 0; i < width * height; ++i)
        if (in.get() > 0)
            ++count;
    // A read past the end fails the stream, so a 4 x 2 mask with only 7 bytes gives -1 rather than
    // a low count. A mask that cannot be opened gives -1 too.
    return in ? count : -1;
}

long framesDrawn(const ViewerProcess& viewer)
{
    std::string text = readFile(viewer.dir + "/frames.txt");
    return text.empty() ? 0 : std::atol(text.c_str());
}

bool waitForFrames(const ViewerProcess& viewer, long after, long count, double seconds)
{
    // With after = 40 and count = 2 this waits until the total reaches 42.
    return waitUntil([&] { return framesDrawn(viewer) >= after + count; }, seconds);
}

namespace {

XErrorHandler defaultErrorHandler = nullptr;

// A window can vanish between being listed and being queried. Xlib's default handler would end the
// test program over that; returning here lets the query report failure instead.
int ignoreVanishedWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return defaultErrorHandler(display, error);
}

}  // namespace

Display* openTestDisplay()
{
    Display* display = nullptr;
    if (!waitUntil([&] { return (display = XOpenDisplay(nullptr)) != nullptr; })) {
        const char* name = std::getenv("DISPLAY");
        throw std::runtime_error(std::string("cannot open the X display \"") + (name ? name : "") +
                                 "\" within " + std::to_string(static_cast<int>(generousSeconds)) +
                                 " s; run the tests under xvfb-run");
    }
    // Installed once only: a second call would get this handler back as the default, and any other
    // error would then recurse without end.
    if (!defaultErrorHandler)
        defaultErrorHandler = XSetErrorHandler(ignoreVanishedWindows);
    return display;
}

namespace {

// Searches depth first, because a window manager may put the viewer's window inside a frame of its
// own. The title must match exactly and the window must be viewable, so one that is created but
// not yet mapped does not count.
Window findByTitle(Display* display, Window parent, const std::string& title)
{
    Window root, parentOut, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == name) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                    found = children[i];
            }
            XFree(name);
        }
        if (!found)
            found = findByTitle(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

}  // namespace

Window waitForViewerWindow(Display* display, ViewerProcess& viewer, double seconds)
{
    Window found = 0;
    waitUntil(
        [&] {
            found = findByTitle(display, DefaultRootWindow(display), viewerBinary());
            // An ended viewer stops the wait early, so tests of a failing start get their 0
            // without sitting out the time limit.
            return found != 0 || waitForExit(viewer, 0.0);
        },
        seconds);
    if (found) {
        viewer.display = display;
        viewer.window = found;
    }
    return found;
}

std::string describe(const WindowGeometry& g)
{
    return std::to_string(g.width) + " x " + std::to_string(g.height) + " at (" + std::to_string(g.x) + ", " +
           std::to_string(g.y) + ")";
}

bool waitForGeometry(Display* display, Window window, const WindowGeometry& wanted, WindowGeometry& seen,
                     double seconds)
{
    return waitUntil(
        [&] {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, window, &attributes))
                return false;
            // Kept on a mismatch as well, so that after a timeout the caller can report the last
            // geometry. The position is relative to the parent window.
            seen = {attributes.x, attributes.y, attributes.width, attributes.height};
            return seen == wanted;
        },
        seconds);
}

Screenshot grabScreen(Display* display)
{
    return grabWindow(display, DefaultRootWindow(display));
}

void savePng(const Screenshot& shot, const std::string& name)
{
    fs::create_directories(screenshotDir());
    writePng(screenshotDir() + "/" + name + ".png", shot);
}

void typeKey(Display* display, const char* keysymName, bool shift)
{
    KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysymName));
    // Shift goes down before the key and up after it, so that both key events carry the modifier.
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, False, 0);
    // Waits until the server has handled the events, not until the viewer has reacted to them.
    XSync(display, False);
}

void movePointer(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, 0);
    XSync(display, False);
}

void pressButton(Display* display, unsigned button, bool down)
{
    XTestFakeButtonEvent(display, button, down ? True : False, 0);
    XSync(display, False);
}

// The viewer turns the model by the distance between successive pointer positions, so how the
// steps are spread over its frames does not change where the drag ends.
void drag(Display* display, unsigned button, int x0, int y0, int x1, int y1, int steps)
{
    movePointer(display, x0, y0);
    pressButton(display, button, true);
    // Multiplying before dividing makes the last step land exactly on the end point: 0 to 10 in 4
    // steps visits 2, 5, 7, 10.
    for (int i = 1; i <= steps; ++i)
        movePointer(display, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    pressButton(display, button, false);
}
