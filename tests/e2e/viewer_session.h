// Drives the real viewer binary as a user would: started in a folder of its own, found on the X
// screen by its title, fed real key and mouse events through XTest, and photographed from the screen.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "picture.h"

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
};

// Starts the viewer with its working directory in `dir`; its standard output and error go to
// dir/stdout.txt and dir/stderr.txt. `environment` adds NAME=VALUE settings.
ViewerProcess startViewer(const std::string& dir, const std::vector<std::string>& args = {},
                          const std::vector<std::string>& environment = {});

// The settings that preload the frame probe: it counts frames into dir/frames.txt and writes the
// shadow mask of a frame to dir/stencil.pgm when asked.
std::vector<std::string> frameProbe(const std::string& dir);

// Asks the probed viewer for the shadow mask of its next frame and waits for it: the number of
// pixels that the shadow pass left with a non-zero stencil count, or -1 when none came.
long shadowedPixels(const ViewerProcess& viewer, double seconds);

// Frames the probed viewer has swapped so far.
long framesDrawn(const ViewerProcess& viewer);

// Waits until the probed viewer has drawn `count` more frames than `after`; false on a timeout.
bool waitForFrames(const ViewerProcess& viewer, long after, long count, double seconds);

// Waits up to `seconds` for the process to end; true when it has.
bool waitForExit(ViewerProcess& viewer, double seconds);

// Ends a viewer that is still running.
void killViewer(ViewerProcess& viewer);

std::string viewerBinary();
std::string frameProbeLibrary();
std::string sampleModelDir();
std::string screenshotDir();

Display* openTestDisplay();

// The viewer's window, once it is mapped; 0 when none appears within `seconds` or the process ends.
Window waitForViewerWindow(Display* display, ViewerProcess& viewer, double seconds);

Screenshot grabScreen(Display* display);
// Kept as NAME.png under the screenshot folder, to be looked at.
void savePng(const Screenshot& shot, const std::string& name);

// Real input through XTest, delivered to whatever lies under the pointer or has the focus.
void typeKey(Display* display, const char* keysymName, bool shift = false);
void movePointer(Display* display, int x, int y);
void pressButton(Display* display, unsigned button, bool down);
void drag(Display* display, unsigned button, int x0, int y0, int x1, int y1, int steps);

void pause(double seconds);
