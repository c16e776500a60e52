#include "viewer_session.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "screen_grab.h"

namespace fs = std::filesystem;

std::string viewerBinary() { return BOATVIEW_BINARY; }
std::string frameProbeLibrary() { return BOATVIEW_FRAME_PROBE; }
std::string sampleModelDir() { return BOATVIEW_MODEL_DIR; }
std::string screenshotDir() { return BOATVIEW_SCREENSHOT_DIR; }

std::string freshWorkDir(const std::string& name)
{
    fs::path dir = fs::path(BOATVIEW_WORK_DIR) / name;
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
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ViewerProcess startViewer(const std::string& dir, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment)
{
    std::string binary = viewerBinary();
    std::vector<char*> argv;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string out = dir + "/stdout.txt";
    std::string err = dir + "/stderr.txt";

    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0)
            _exit(126);
        dup2(o, STDOUT_FILENO);
        dup2(e, STDERR_FILENO);
        for (const std::string& setting : environment) {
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
    if (viewer.status)
        return true;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        int status = 0;
        pid_t done = waitpid(viewer.pid, &status, WNOHANG);
        if (done == viewer.pid) {
            viewer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return true;
        }
        pause(0.01);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

void killViewer(ViewerProcess& viewer)
{
    if (viewer.pid > 0 && !viewer.status) {
        kill(viewer.pid, SIGKILL);
        waitForExit(viewer, 5.0);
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

long shadowedPixels(const ViewerProcess& viewer, double seconds)
{
    const std::string request = viewer.dir + "/stencil.request";
    const std::string mask = viewer.dir + "/stencil.pgm";
    fs::remove(mask);
    std::ofstream(request).put('\n');
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (fs::exists(request)) {
        if (std::chrono::steady_clock::now() >= end)
            return -1;
        pause(0.01);
    }
    std::ifstream in(mask, std::ios::binary);
    std::string magic;
    long width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    long count = 0;
    for (long i = 0; i < width * height; ++i)
        if (in.get() > 0)
            ++count;
    return in ? count : -1;
}

long framesDrawn(const ViewerProcess& viewer)
{
    std::string text = readFile(viewer.dir + "/frames.txt");
    return text.empty() ? 0 : std::atol(text.c_str());
}

bool waitForFrames(const ViewerProcess& viewer, long after, long count, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (framesDrawn(viewer) < after + count) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        pause(0.01);
    }
    return true;
}

Display* openTestDisplay()
{
    // Xvfb resets itself when its last client leaves, and refuses connections while it does.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        pause(0.05);
    }
    throw std::runtime_error("no X display; run the tests under xvfb-run");
}

namespace {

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
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (Window w = findByTitle(display, DefaultRootWindow(display), viewerBinary()))
            return w;
        if (waitForExit(viewer, 0.0))
            return 0;
        pause(0.05);
    }
    return 0;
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
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, False, 0);
    XFlush(display);
}

void movePointer(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, 0);
    XFlush(display);
}

void pressButton(Display* display, unsigned button, bool down)
{
    XTestFakeButtonEvent(display, button, down ? True : False, 0);
    XFlush(display);
}

void drag(Display* display, unsigned button, int x0, int y0, int x1, int y1, int steps)
{
    movePointer(display, x0, y0);
    pause(0.05);
    pressButton(display, button, true);
    pause(0.05);
    for (int i = 1; i <= steps; ++i) {
        movePointer(display, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        pause(0.02);
    }
    pressButton(display, button, false);
    pause(0.05);
}

void pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
