// Drives the real viewer binary as a user would: started in a folder of its own, found on the X
// screen by its title, fed real key and mouse events through XTest, and photographed from the screen.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "picture.h"
#include "wait.h"

// A shot of the whole screen.
using Screenshot = Picture;

// A fresh, empty working folder under the build tree, named after the test.
std::string freshWorkDir(const std::string& name);

// Copies every regular file of one folder into another.
void copyFiles(const std::string& from, const std::string& to);

std::string readFile(const std::string& path);

struct ViewerProcess {
    pid_t pid = -1;
    std::string dir;
    std::optional<int> status;  // exit status once it has ended; -signal when killed by one
    // Its window once waitForViewerWindow has found it, and the connection it was found on.
    Display* display = nullptr;
    Window window = 0;
};

// Where the viewer's standard output goes: to dir/stdout.txt, or into a pipe that no one reads,
// closed before the viewer starts, as when it is piped into a program that has already ended.
enum class StandardOutput { File, ClosedPipe };

// Starts the viewer with its working directory in `dir`; its standard output and error go to
// dir/stdout.txt and dir/stderr.txt. `environment` adds NAME=VALUE settings.
ViewerProcess startViewer(const std::string& dir, const std::vector<std::string>& args = {},
                          const std::vector<std::string>& environment = {},
                          StandardOutput output = StandardOutput::File);

// The settings that preload the frame probe: it counts frames into dir/frames.txt and writes the
// shadow mask of a frame to dir/stencil.pgm when asked.
std::vector<std::string> frameProbe(const std::string& dir);

// The frame probe's settings with a display whose frame-buffer configurations have no stencil bits.
std::vector<std::string> frameProbeWithoutStencil(const std::string& dir);

// Asks the probed viewer for the shadow mask of its next frame and waits for it: the number of
// pixels that the shadow pass left with a non-zero stencil count, or -1 when none came.
long shadowedPixels(const ViewerProcess& viewer, double seconds = generousSeconds);

// Frames the probed viewer has swapped so far.
long framesDrawn(const ViewerProcess& viewer);

// Waits until the probed viewer has drawn `count` more frames than `after`; false on a timeout.
bool waitForFrames(const ViewerProcess& viewer, long after, long count, double seconds = generousSeconds);

// Waits up to `seconds` for the process to end; true when it has.
bool waitForExit(ViewerProcess& viewer, double seconds);

// Ends a viewer that is still running, and waits until the X server has taken its window away, so
// that the next viewer's window is not mistaken for it.
void killViewer(ViewerProcess& viewer);

std::string viewerBinary();
std::string frameProbeLibrary();
std::string sampleModelDir();
std::string screenshotDir();

// The X display the tests run on. Xvfb refuses connections for a moment while it resets after its
// last client leaves, so this waits for it; throws, naming the display, when none opens in time.
// Errors about windows that went away while they were being looked at are ignored from then on:
// ended viewers' windows vanish whenever the server gets to it.
Display* openTestDisplay();

// The viewer's window, once it is mapped; 0 when none appears within `seconds` or the process ends.
Window waitForViewerWindow(Display* display, ViewerProcess& viewer, double seconds = generousSeconds);

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowGeometry& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};
std::string describe(const WindowGeometry& geometry);

// Waits until the window has the wanted place and size; `seen` is what it last had.
bool waitForGeometry(Display* display, Window window, const WindowGeometry& wanted, WindowGeometry& seen,
                     double seconds = generousSeconds);

Screenshot grabScreen(Display* display);
// Kept as NAME.png under the screenshot folder, to be looked at.
void savePng(const Screenshot& shot, const std::string& name);

// Real input through XTest, delivered to whatever lies under the pointer or has the focus. Each
// returns once the X server has delivered the events, so a frame that starts afterwards has them.
void typeKey(Display* display, const char* keysymName, bool shift = false);
void movePointer(Display* display, int x, int y);
void pressButton(Display* display, unsigned button, bool down);
void drag(Display* display, unsigned button, int x0, int y0, int x1, int y1, int steps);
