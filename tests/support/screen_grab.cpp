/*
 * Copies a window's pixels from the X server into a picture and reports whether the current OpenGL
 * window is on screen. Grabbing the current window first waits for drawing to finish, then uses
 * the general grab, which scales each pixel's colour fields to bytes. The grabs throw on failure,
 * while the state query returns its defaults, so it can be polled.
 */
#include "screen_grab.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace {

// Shifts the mask down to bit 0 and scales the field to 0..255. Mask 0xf800 becomes 0x1f with
// shift 11, so a field of 31 gives 255 and 16 gives 131. An empty mask gives 0 and avoids dividing
// by zero.
int channel(unsigned long pixel, unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return mask ? static_cast<int>(((pixel >> shift) & mask) * 255 / mask) : 0;
}

}  // namespace

Picture grabWindow(Display* display, unsigned long window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        throw std::runtime_error("the X server knows no window " + std::to_string(window));
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("the X server gave no image of window " + std::to_string(window));
    Picture shot{attributes.width, attributes.height, {}};
    shot.rgb.reserve(static_cast<size_t>(shot.width) * shot.height * 3);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            shot.rgb.insert(shot.rgb.end(), {static_cast<unsigned char>(channel(p, image->red_mask)),
                                             static_cast<unsigned char>(channel(p, image->green_mask)),
                                             static_cast<unsigned char>(channel(p, image->blue_mask))});
        }
    // The image is owned here and must be freed once its pixels are copied.
    XDestroyImage(image);
    return shot;
}

GlWindowState currentGlWindowState()
{
    GlWindowState state;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    XWindowAttributes attributes;
    // Without a current window the state stays not viewable and 0 x 0.
    if (display && window && XGetWindowAttributes(display, window, &attributes)) {
        state.viewable = attributes.map_state == IsViewable;
        state.width = attributes.width;
        state.height = attributes.height;
    }
    return state;
}

Picture grabCurrentGlWindow()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (!display || !window)
        throw std::runtime_error("no current OpenGL window to grab");
    // Everything drawn and swapped has reached the server before it is asked for the image.
    glFinish();
    // XSync waits until the server has handled the requests sent so far; False keeps queued events
    // for GLUT.
    XSync(display, False);
    return grabWindow(display, window);
}
