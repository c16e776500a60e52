/*
 * Reads the current GLX drawable back through the X server, so a GLX context must be current on
 * the calling thread.
 */
#include "shown_window.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Moves the mask down to bit 0 and the pixel with it, then scales so a full field gives 255: 16
// under a five-bit mask gives 16 * 255 / 31 = 131. An empty mask gives 0.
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

bool grabShownWindow(std::vector<Rgb>& pixels, int width, int height)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (!display || !window)
        return false;
    glFinish();
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    pixels.assign(static_cast<size_t>(width) * height, Rgb{});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // X counts rows from the top, so y = 0 takes image row height - 1.
            const unsigned long p = XGetPixel(image, x, height - 1 - y);
            pixels[static_cast<size_t>(y) * width + x] = {channel(p, image->red_mask), channel(p, image->green_mask),
                                                          channel(p, image->blue_mask)};
        }
    }
    XDestroyImage(image);
    return true;
}
