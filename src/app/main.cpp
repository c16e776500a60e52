// The viewer's entry: loads the fourteen parts, opens the full-screen window, prepares the scene once
// and hands control to GLUT's main loop.
#include <GL/glut.h>
#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/input.h"
#include "app/reshape.h"
#include "mesh/mesh_loader.h"
#include "mesh/mesh_store.h"
#include "scene/frame.h"
#include "scene/scene_setup.h"

namespace {

// "typo. try again" is what the user is told on standard output; standard error names the file.
[[noreturn]] void failToOpen(const std::string& reason)
{
    std::cerr << "boatview: " << currentMeshFileName << ": " << reason << std::endl;
    std::cout << "typo. try again" << std::endl << std::endl;
    std::exit(1);
}

// Without a stencil buffer every pixel would pass the darkening rectangle's test, so the whole
// picture would be drawn in shadow; the shadows are the point of the viewer.
void requireStencilBuffer()
{
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (stencilBits > 0)
        return;
    std::fputs("boatview: the display has no stencil buffer, which the shadows need\n", stderr);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    // The frame's memory stays in the heap rather than going back to the kernel, to be faulted in
    // again next frame. Mesa takes a new 512 KiB vertex buffer whenever a frame's vertices fill one,
    // and llvmpipe frees its scene blocks (up to 1 MiB) after every frame; under the C library's own
    // thresholds that costs some 500 page faults a frame, until it has raised them itself a few
    // hundred frames in. Blocks below 4 MiB, four times the largest a frame asks for, now come from
    // the heap; a window-sized buffer (8 MB at full HD) still gets a mapping of its own and goes back
    // when a resize frees it. A trim threshold of 1 GiB means the heap is in effect never trimmed.
    // The cost: about 1 MiB more resident at a fixed size, 10-15 MiB after thousands of resizes.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);

    // A closed standard output must not turn a failure's status 1 into death by a signal: with the
    // signal ignored, the write fails and the exit status stands.
    std::signal(SIGPIPE, SIG_IGN);

    const MeshLoad load = loadAllParts();
    if (load.outcome == MeshLoad::unopenable)
        failToOpen(load.reason);
    if (load.outcome == MeshLoad::unusable)
        failOnFile(currentMeshFileName, load.reason);

    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(0, 0);
    glutCreateWindow(argv[0]);
    glutFullScreen();
    glutSetCursor(GLUT_CURSOR_CROSSHAIR);
    requireStencilBuffer();

    initScene();

    glutReshapeFunc(reshapeWindow);
    glutKeyboardFunc(onKeyboard);
    glutSpecialFunc(onSpecialKey);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseDrag);
    glutIdleFunc(onIdle);
    glutDisplayFunc(displayFrame);
    glutMainLoop();
    return 0;
}
