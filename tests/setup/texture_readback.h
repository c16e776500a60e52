// A texture read back from OpenGL, and the check that it holds a picture written to a bitmap file.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "picture.h"

// Level 0 of a texture as RGBA rows, the row at t = 0 first.
struct TextureImage {
    int width;
    int height;
    GLint internalFormat;
    std::vector<unsigned char> rgba;
};

TextureImage readTexture(GLuint name);

// Checks, texel by texel, that the texture holds the picture's rows in the order its file stored them
// (the first stored row at t = 0), with the colour key's alpha when it is keyed, else opaque.
void expectTextureHolds(GLuint name, const Picture& picture, bool storedBottomUp, bool keyed);
