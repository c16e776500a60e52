/*
 * Reads pixels, stencil values, matrices and errors back from the current OpenGL context, leaving
 * the read buffer and pack alignment changed.
 */
#include "gl_probe.h"

#include <cstdio>

Rgb readPixel(GLenum buffer, int x, int y)
{
    // Stays black if the read fails, since OpenGL then writes nothing.
    unsigned char rgb[3] = {0, 0, 0};
    glReadBuffer(buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

int readStencil(GLenum buffer, int x, int y)
{
    GLubyte value = 0;
    glReadBuffer(buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
    return value;
}

std::array<float, 16> currentMatrix(GLenum which)
{
    // Column-major: a translation sits in elements 12 to 14.
    std::array<float, 16> m{};
    glGetFloatv(which, m.data());
    return m;
}

std::string drainGlErrors()
{
    std::string errors;
    // Each call returns and clears one error, so GL_INVALID_OPERATION alone gives "0x0502 ".
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04x ", e);
        errors += text;
    }
    return errors;
}

std::string describe(const Rgb& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}
