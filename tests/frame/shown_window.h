// The test window's pixels as the X server shows them, kept apart from the test code because the
// X headers' macros clash with it.
#pragma once

#include <vector>

#include "gl_probe.h"

// Fills `pixels` with width x height RGB values, rows from the lower left; false when the server
// gives no image.
bool grabShownWindow(std::vector<Rgb>& pixels, int width, int height);
