/*
 * Reads level 0 of a texture back from OpenGL and compares it with a picture held in memory. The
 * check goes through the reader, compares sizes first, then walks the texels while mapping each
 * texture row to the picture row it should hold. Both functions need a current context and leave
 * the texture bound.
 */
#include "texture_readback.h"

#include <gtest/gtest.h>

#include "gl_probe.h"

TextureImage readTexture(GLuint name)
{
    glBindTexture(GL_TEXTURE_2D, name);
    TextureImage image{};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &image.internalFormat);
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    // Tight rows match the buffer size above and the 4 * (t * width + x) indexing, whatever pack
    // alignment was set before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

void expectTextureHolds(GLuint name, const Picture& picture, bool storedBottomUp, bool keyed)
{
    const TextureImage texture = readTexture(name);
    ASSERT_EQ(texture.width, picture.width);
    ASSERT_EQ(texture.height, picture.height);
    for (int t = 0; t < picture.height; ++t) {
        // With height 3 and a bottom-up file, t = 0 holds picture row 2.
        const int pictureRow = storedBottomUp ? picture.height - 1 - t : t;
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* in = picture.at(x, pictureRow);
            const unsigned char* out = &texture.rgba[4 * (t * picture.width + x)];
            // One zero channel is enough for transparency: a keyed (255, 255, 0) expects alpha 0,
            // while (1, 1, 1) expects 255.
            const int alpha = !keyed || (in[0] && in[1] && in[2]) ? 255 : 0;
            const Rgb expected{in[0], in[1], in[2]};
            const Rgb observed{out[0], out[1], out[2]};
            EXPECT_EQ(observed, expected) << "texel (" << x << ", " << t << "): expected " << describe(expected)
                                          << ", observed " << describe(observed);
            EXPECT_EQ(out[3], alpha) << "alpha of texel (" << x << ", " << t << ")";
        }
    }
}
