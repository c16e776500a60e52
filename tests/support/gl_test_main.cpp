// Runs the tests inside a real OpenGL context: a GLUT window with the viewer's display mode, mapped
// at its size and exposed before the first test, so that its buffers exist and the X server can
// show what is drawn into it.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "gl_probe.h"
#include "screen_grab.h"
#include "wait.h"

namespace {

bool exposed = false;

void noteExposure()
{
    exposed = true;
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests, as the build does to register them with ctest, needs no window, and the
    // build has no X display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(testWindowWidth, testWindowHeight);
    glutCreateWindow("boatview tests");
    glutDisplayFunc(noteExposure);
    GlWindowState seen;
    const bool shown = waitUntil([&] {
        glutMainLoopEvent();
        seen = currentGlWindowState();
        return exposed && seen.viewable && seen.width == testWindowWidth && seen.height == testWindowHeight;
    });
    if (!shown) {
        std::fprintf(stderr, "the test window is not shown within %.0f s: %s, %s, %d x %d (wanted %d x %d)\n",
                     generousSeconds, exposed ? "exposed" : "never exposed", seen.viewable ? "viewable" : "not viewable",
                     seen.width, seen.height, testWindowWidth, testWindowHeight);
        return 1;
    }
    return RUN_ALL_TESTS();
}
