// The five textures, made once during the scene set-up. Every load also leaves the texture
// environment and the coordinate generation mode that the frame draws its textured parts under.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <string>

// The RGB bytes of the image being keyed; expandToRgba reads it. Null again once the image is keyed.
extern const unsigned char* imagePixels;

// An opaque RGB texture from a bitmap file. A file that cannot be read ends the program with its
// one-line message.
GLuint loadTexture(std::string fileName);

// An RGBA texture whose texels are transparent wherever a colour component is zero.
GLuint loadKeyedTexture(std::string fileName);

// Width x height RGBA pixels from the RGB pixels at imagePixels: alpha 255 where all three components
// are above zero, else 0. Returns null, after writing "failure to malloc", when the buffer cannot be
// had. The caller owns the buffer.
unsigned char* expandToRgba(uint32_t width, uint32_t height);
