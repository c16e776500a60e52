// Runs the tests inside a real OpenGL context: a GLUT window with the viewer's display mode, mapped
// before the first test so that its buffers exist.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "gl_probe.h"

namespace {

void ignoreDisplay() {}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(testWindowWidth, testWindowHeight);
    glutCreateWindow("boatview tests");
    glutDisplayFunc(ignoreDisplay);
    for (int i = 0; i < 20; ++i)
        glutMainLoopEvent();
    return RUN_ALL_TESTS();
}
