// The viewer's entry: loads the fourteen parts, opens the full-screen window, prepares the scene once
// and hands control to GLUT's main loop.
#include <GL/glut.h>
#include <malloc.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/input.h"
#include "app/reshape.h"
#include "mesh/mesh_reader.h"
#include "mesh/mesh_store.h"
#include "scene/frame.h"
#include "scene/scene_setup.h"

namespace {

// The user is told on standard output as the program always has; standard error names the file.
[[noreturn]] void failToOpen(int error)
{
    std::cerr << "boatview: " << currentMeshFileName << ": " << std::strerror(error) << std::endl;
    std::cout << "typo. try again" << std::endl << std::endl;
    std::exit(1);
}

void loadAllParts()
{
    for (int part = 0; part < partCount; ++part) {
        currentMeshFileName = meshFileNames[part];
        errno = 0;
        meshFileStream.open(currentMeshFileName.c_str());
        int openError = errno != 0 ? errno : ENOENT;
        if (meshFileStream.fail())
            failToOpen(openError);
        // A directory opens for reading here but not elsewhere; it is no more a mesh than a missing file.
        std::error_code ignored;
        if (std::filesystem::is_directory(currentMeshFileName, ignored))
            failToOpen(EISDIR);
        std::string problem = loadMeshModel(meshFileStream, part);
        if (!problem.empty())
            failOnFile(currentMeshFileName, problem);
        // A file whose last token ends at its very end leaves the end-of-file flag set; the next open
        // must start from a clean stream.
        meshFileStream.close();
        meshFileStream.clear();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Mesa takes a new 512 KiB vertex buffer each time a frame's vertices fill one, and llvmpipe frees
    // its scene memory (blocks of up to 1 MiB) after every frame. The C library's own thresholds
    // (128 KiB, raised only as the program frees larger blocks) give that memory back to the kernel
    // after each of the first few hundred frames, which then fault it in again: some 500 page faults
    // a frame and up to a fifth of the frame rate. Below 4 MiB, four times the largest block a frame
    // asks for, a block comes from the heap and is reused; from there up it gets a mapping of its own,
    // as a full-HD window's pixel buffer (about 8 MB) does, which goes back to the kernel when a
    // resize frees it. 1 GiB, far above anything this program frees, means the heap is in effect
    // never trimmed. The cost is memory kept rather than given back: on the sample model about 1 MiB
    // more resident in a window of fixed size, and after thousands of resizes some 10-15 MiB more
    // than with every block over 128 KiB mapped on its own.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);

    loadAllParts();

    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(0, 0);
    glutCreateWindow(argv[0]);
    glutFullScreen();
    glutSetCursor(GLUT_CURSOR_CROSSHAIR);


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
