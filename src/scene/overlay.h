// The frames-per-second text: a counter that takes the number of frames drawn in each interval of
// at least a second, and text drawn in window pixels, white over a black copy.
#pragma once

extern int fpsFrameCount;
extern int fpsValue;
extern double fpsLastUpdate;
extern char fpsText[32];

// The clock the counter reads; tests set their own.
extern double (*fpsClock)();

// Counts this frame and draws the figure at the lower left.
void drawFpsCounter();

// Draws text with its first glyph's origin at (x, y), in pixels from the window's lower-left corner;
// a line end starts a new line 18 pixels lower. Hands back the matrices it found, the depth test and
// lighting on, and the colour white.
void drawOverlayText(int x, int y, const char* text);
