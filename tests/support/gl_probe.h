// Small helpers for tests that read OpenGL back.
#pragma once

#include <GL/gl.h>

#include <array>
#include <string>

// The size of the test window's drawable.
constexpr int testWindowWidth = 320;
constexpr int testWindowHeight = 240;

using Rgb = std::array<int, 3>;

// Reads one pixel of the given buffer, in window coordinates from the lower left.
Rgb readPixel(GLenum buffer, int x, int y);
int readStencil(GLenum buffer, int x, int y);

std::array<float, 16> currentMatrix(GLenum which);

// The pending OpenGL errors, as text; empty when there are none.
std::string drainGlErrors();

std::string describe(const Rgb& colour);
