/*
 * Turns GLUT's input events into changes to the shared viewState and the display toggles, then
 * asks for a redraw so that the next frame shows them. The keyboard callbacks drop the pointer
 * position and pass the key on. A button press has to come before a drag, because it stores the
 * anchor that the drag measures from.
 */
#include "app/input.h"

#include <GL/glut.h>

#include <cstdlib>

#include "common/common.h"

namespace {

constexpr int escapeKey = 27;
// "z" stops once the model is 113 units nearer: the test is made before the step.
constexpr float nearestZoomToStepFrom = 112.0f;
constexpr double pixelsPerDegree = 8.0;

}  // namespace

void handleKey(int key)
{
    switch (key) {
    case escapeKey:
        std::exit(0);
    case 'z':
        if (viewState.zoom <= nearestZoomToStepFrom) {
            viewState.zoom += 1.0f;
            glutPostRedisplay();
        }
        break;
    case 'Z':
        viewState.zoom -= 1.0f;
        glutPostRedisplay();
        break;
    case 'c':
        // Negation switches between 1 and -1 only; a toggle set to 0 would stay there.
        showFps = -showFps;
        glutPostRedisplay();
        break;
    case 'n':
        showNormals = -showNormals;
        glutPostRedisplay();
        break;
    default:
        break;
    }
}

void handleSpecialKey(int key)
{
    switch (key) {
    case GLUT_KEY_LEFT:
    case GLUT_KEY_UP:
    case GLUT_KEY_RIGHT:
    case GLUT_KEY_DOWN:
        glutPostRedisplay();
        break;
    default:
        break;
    }
}

void onKeyboard(unsigned char key, int, int)
{
    handleKey(key);
}

void onSpecialKey(int key, int, int)
{
    handleSpecialKey(key);
}

// Any button sets the anchor, since a drag with any button held turns the model.
void onMouseButton(int button, int state, int x, int y)
{
    if (state == GLUT_DOWN) {
        viewState.lastX = static_cast<float>(x);
        viewState.lastY = static_cast<float>(y);
        glutPostRedisplay();
    } else if (state == GLUT_UP && button == GLUT_MIDDLE_BUTTON) {
        glutPostRedisplay();
    }
}

void onMouseDrag(int x, int y)
{
    // Eight pixels turn the model one degree: a drag from x = 100 to 140 adds 5 to the yaw.
    viewState.yaw = static_cast<float>(viewState.yaw + (static_cast<float>(x) - viewState.lastX) / pixelsPerDegree);
    viewState.pitch = static_cast<float>(viewState.pitch + (static_cast<float>(y) - viewState.lastY) / pixelsPerDegree);
    // The anchor follows the pointer, so the next event adds only the movement since this one.
    viewState.lastY = static_cast<float>(y);
    viewState.lastX = static_cast<float>(x);
    glutPostRedisplay();
}

void onIdle()
{
    glutPostRedisplay();
}
