// The viewer's entry: loads the fourteen parts, opens the full-screen window, prepares the scene once
// and hands control to GLUT's main loop.
#include <GL/glut.h>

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
