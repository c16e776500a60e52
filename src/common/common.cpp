/*
 * Defines the state the subsystems share and the exit for unusable files.
 */
#include "common/common.h"

#include <cstdio>
#include <cstdlib>

ViewState viewState = {40.0f, 0.0f, 0.0f, 0.0f, 0.0f};

const Vec4f lightPosition = {0.0f, 0.0f, 2000.0f, 1.0f};

float savedModelview[16];

NearPlaneRect nearPlaneRect;

int showFps = 1;
int showNormals = -1;

void failOnFile(const std::string& fileName, const std::string& problem)
{
    // Buffered standard output goes out first, so it precedes the error line.
    std::fflush(stdout);
    std::fprintf(stderr, "boatview: %s: %s\n", fileName.c_str(), problem.c_str());
    std::exit(1);
}
