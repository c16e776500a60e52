#include "scene/overlay.h"

#include <GL/glut.h>

#include <cstdio>

#include "common/common.h"
#include "platform/clock.h"

int fpsFrameCount = 0;
int fpsValue = 0;
double fpsLastUpdate = 0.0;
char fpsText[32];

double (*fpsClock)() = currentSeconds;

namespace {

constexpr double updateInterval = 1.0;
constexpr int textX = 15;
constexpr int textY = 75;
constexpr int lineStep = 18;
void* const font = GLUT_BITMAP_HELVETICA_18;

// A line end moves the raster position back to the start column, one line lower. It is not passed
// to the font: freeglut gives it a blank glyph five pixels wide, which would start every further
// line that much to the right.
void drawLines(int x, int y, const char* text)
{
    glRasterPos2i(x, y);
    int line = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            ++line;
            glRasterPos2i(x, y - lineStep * line);
            continue;
        }
        glutBitmapCharacter(font, static_cast<unsigned char>(*c));
    }
}

}  // namespace

// The figure is the count of frames in the last interval, not a rate, and frames are counted only
// while it is shown. The first call always completes an interval, since the last update starts at 0.
void drawFpsCounter()
{
    ++fpsFrameCount;
    const double now = fpsClock();
    if (now - fpsLastUpdate >= updateInterval) {
        fpsLastUpdate = now;
        fpsValue = fpsFrameCount;
        fpsFrameCount = 0;
    }
    std::snprintf(fpsText, sizeof fpsText, "%i        fps", fpsValue);
    drawOverlayText(textX, textY, fpsText);
}

void drawOverlayText(int x, int y, const char* text)
{
    glGetFloatv(GL_MODELVIEW_MATRIX, savedModelview);
    glDisable(GL_DEPTH_TEST);

    // One unit a pixel, from the lower-left corner, in the viewport the reshape set to the window.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, glutGet(GLUT_WINDOW_WIDTH), 0.0, glutGet(GLUT_WINDOW_HEIGHT), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);

    // The raster position takes the current colour, so the colour comes first.
    glColor3ub(0, 0, 0);
    drawLines(x + 1, y - 1, text);
    glColor3ub(255, 255, 255);
    drawLines(x, y, text);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glLoadMatrixf(savedModelview);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
}
