/*
 * Writes small bitmap files and reads OpenGL textures back, so that a test can compare a texture
 * with a picture it knows. The top-down and one-bit writers build the whole file in a string,
 * headers first, then palette and pixels, and write it in one go; the bottom-up writer leaves the
 * layout to stb. Reading a texture needs a current OpenGL context. The folder class changes the
 * working directory of the whole process, so relative paths resolve inside it while it lives.
 */
#include "bitmap_fixtures.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "gl_probe.h"

// The byte casts wrap past 255: red reaches 0 at x = 246 and green at y = 156, so pixels stay
// distinct and free of zero channels only below those sizes.
Picture gradient(int width, int height)
{
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.rgb.insert(p.rgb.end(), {static_cast<unsigned char>(10 + x), static_cast<unsigned char>(100 + y), 200});
    return p;
}

void writeBottomUpBitmap(const std::string& path, const Picture& picture)
{
    if (!stbi_write_bmp(path.c_str(), picture.width, picture.height, 3, picture.rgb.data()))
        throw std::runtime_error("cannot write " + path);
}

namespace {

void put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& out, uint32_t v)
{
    // Low half first keeps the whole value little-endian: 0x00ffffff becomes ff ff ff 00.
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// File header and 40-byte info header; the pixels follow the palette.
std::string headers(int width, int height, int bitsPerPixel, uint32_t paletteEntries, uint32_t pixelBytes)
{
    // Palette entries take four bytes each, so two of them put the pixels at 14 + 40 + 8 = 62.
    const uint32_t offset = 14 + 40 + 4 * paletteEntries;
    std::string out = "BM";
    put32(out, offset + pixelBytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bitsPerPixel));
    put32(out, 0);  // no compression
    put32(out, pixelBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, paletteEntries);
    put32(out, 0);
    return out;
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

void writeTopDownBitmap(const std::string& path, const Picture& picture)
{
    // Rows are padded to a multiple of four bytes: 5 pixels need 15 bytes and take 16.
    const int rowBytes = (picture.width * 3 + 3) & ~3;
    // The negative height, stored as two's complement, is what marks the rows as top-down.
    std::string out = headers(picture.width, -picture.height, 24, 0, static_cast<uint32_t>(rowBytes * picture.height));
    for (int y = 0; y < picture.height; ++y) {
        std::string row(static_cast<size_t>(rowBytes), '\0');
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = static_cast<char>(picture.rgb[3 * (y * picture.width + x) + (2 - c)]);
        out += row;
    }
    writeBytes(path, out);
}

void writeOneBitBitmap(const std::string& path, int width, int height)
{
    // Bits round up to bytes, then bytes to a multiple of four: 9 pixels need 2 bytes and take 4.
    const int rowBytes = ((width + 7) / 8 + 3) & ~3;
    const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(height);
    std::string out = headers(width, height, 1, 2, pixelBytes);
    // Entry 0 is white and entry 1 black, so the zero bits appended below all select white.
    put32(out, 0x00ffffff);
    put32(out, 0);
    out.append(pixelBytes, '\0');
    writeBytes(path, out);
}

TextureImage readTexture(GLuint name)
{
    glBindTexture(GL_TEXTURE_2D, name);
    TextureImage image{};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &image.internalFormat);
    // glGetTexImage writes straight into this buffer, so it must have its full size first.
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

void expectTextureHolds(GLuint name, const Picture& picture, bool storedBottomUp, bool keyed)
{
    const TextureImage texture = readTexture(name);
    // A size mismatch returns here, before the loops could index past either pixel buffer.
    ASSERT_EQ(texture.width, picture.width);
    ASSERT_EQ(texture.height, picture.height);
    for (int t = 0; t < picture.height; ++t) {
        // In a bottom-up file of height 3, t = 0 holds picture row 2.
        const int pictureRow = storedBottomUp ? picture.height - 1 - t : t;
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* in = &picture.rgb[3 * (pictureRow * picture.width + x)];
            const unsigned char* out = &texture.rgba[4 * (t * picture.width + x)];
            // A single zero channel is enough to make a keyed texel transparent, not just pure
            // black.
            const int alpha = !keyed || (in[0] && in[1] && in[2]) ? 255 : 0;
            const Rgb expected{in[0], in[1], in[2]};
            const Rgb observed{out[0], out[1], out[2]};
            EXPECT_EQ(observed, expected) << "texel (" << x << ", " << t << "): expected " << describe(expected)
                                          << ", observed " << describe(observed);
            EXPECT_EQ(out[3], alpha) << "alpha of texel (" << x << ", " << t << ")";
        }
    }
}

WorkingFolder::WorkingFolder()
{
    previous_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "boatview-setup-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    std::filesystem::current_path(folder_);
}

namespace {

// An atexit handler takes no arguments, so the path waits here; a second registration replaces the
// first folder.
std::string folderToRemoveAtExit;

void removeFolderAtExit()
{
    std::error_code ignored;
    std::filesystem::remove_all(folderToRemoveAtExit, ignored);
}

}  // namespace

void WorkingFolder::removeAtExit() const
{
    folderToRemoveAtExit = folder_;
    std::atexit(removeFolderAtExit);
}

WorkingFolder::~WorkingFolder()
{
    // Leave the folder before deleting it, so the process is not left in a removed directory.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
