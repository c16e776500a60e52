#include "scene/textures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/common.h"
#include "platform/bitmap_reader.h"

const unsigned char* imagePixels = nullptr;

namespace {

BitmapImage* readOrFail(const std::string& fileName)
{
    // The limit belongs to the driver, so it is asked of the context; a texture beyond it would be
    // refused by OpenGL in silence and the part drawn bare.
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    std::string problem;
    BitmapImage* image = readBitmapFile(fileName.c_str(), largestSide, problem);
    if (!image)
        failOnFile(fileName, problem);
    return image;
}

// The environment and generation mode belong to the texture unit, not to the texture, so they hold
// for every later draw. The object planes stay OpenGL's own: s = x and t = y in model units.
void setTextureParameters()
{
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
}

}  // namespace

GLuint loadTexture(std::string fileName)
{
    BitmapImage* image = readOrFail(fileName);
    glEnable(GL_TEXTURE_2D);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);

    // The reader's rows have no padding. Under an alignment that the row length is no multiple of,
    // OpenGL would read past them, so such a file goes up byte-aligned and the alignment is put back.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    const bool rowsMisaligned = (static_cast<int64_t>(image->width) * 3) % alignment != 0;
    if (rowsMisaligned)
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 image->pixels);
    if (rowsMisaligned)
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    setTextureParameters();
    // OpenGL keeps its own copy from the upload on.
    freeBitmapImage(image);
    return name;
}

GLuint loadKeyedTexture(std::string fileName)
{
    BitmapImage* image = readOrFail(fileName);
    imagePixels = image->pixels;
    unsigned char* rgba = expandToRgba(static_cast<uint32_t>(image->width), static_cast<uint32_t>(image->height));
    if (!rgba)
        failOnFile(fileName, "no memory to key its pixels");
    // Nothing reads the RGB pixels once they are keyed; holding them for the whole run would keep a
    // large picture resident twice over, beside OpenGL's own copy.
    const GLsizei width = image->width, height = image->height;
    imagePixels = nullptr;
    freeBitmapImage(image);

    glEnable(GL_TEXTURE_2D);
    GLuint name = 0;
    glGenTextures(1, &name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    setTextureParameters();
    std::free(rgba);
    return name;
}

unsigned char* expandToRgba(uint32_t width, uint32_t height)
{
    const uint64_t pixelCount = static_cast<uint64_t>(width) * height;
    unsigned char* rgba = nullptr;
    // The pixel count must fit the 32-bit loop below; beyond it there is nothing sensible to allocate.
    if (pixelCount <= UINT32_MAX)
        rgba = static_cast<unsigned char*>(std::malloc(pixelCount * 4));
    if (!rgba) {
        std::fputs("failure to malloc", stdout);
        std::fflush(stdout);
        return nullptr;
    }
    const uint32_t count = static_cast<uint32_t>(pixelCount);
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* in = imagePixels + 3 * static_cast<size_t>(i);
        unsigned char* out = rgba + 4 * static_cast<size_t>(i);
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = (in[0] != 0 && in[1] != 0 && in[2] != 0) ? 255 : 0;
    }
    return rgba;
}
