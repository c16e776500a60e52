// What the X server shows, as a picture: the tests' one way to photograph the screen or a window;
// and whether the test window is shown yet.
// The X headers stay out of this header, since their macros clash with test code.
#pragma once

#include "picture.h"

typedef struct _XDisplay Display;

// The window's pixels as the server holds them; of the root window, the whole screen. Throws when
// the server gives no image.
Picture grabWindow(Display* display, unsigned long window);

// The window of the current OpenGL context as the X server has it now.
struct GlWindowState {
    bool viewable = false;  // mapped, and so are its ancestors
    int width = 0;
    int height = 0;
};
GlWindowState currentGlWindowState();

// The window of the current OpenGL context once OpenGL has finished drawing into it: how to see a
// frame after its buffer swap, since reading GL_FRONT under Xvfb gives black. Throws when there is
// no current window or the server gives no image.
Picture grabCurrentGlWindow();
