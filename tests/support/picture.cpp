/*
 * Makes test pictures in memory and writes them out as bitmap or PNG files. The bitmap writers
 * build the whole file in one string, headers first, then palette and pixels, and hand it over in
 * a single write. Pictures run from the top row down in red, green, blue, so the 24-bit writer
 * reorders both rows and channels; the PNG writer passes the pixels on unchanged.
 */
#include "picture.h"

#include <stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

// Channels are single bytes, so red wraps past x = 245 and green past y = 155; colours start to
// repeat in larger pictures.
Picture gradient(int width, int height)
{
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.rgb.insert(p.rgb.end(), {static_cast<unsigned char>(10 + x), static_cast<unsigned char>(100 + y), 200});
    return p;
}

Picture plainPicture(int width, int height, int red, int green, int blue)
{
    Picture p{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        p.rgb.insert(p.rgb.end(), {static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                   static_cast<unsigned char>(blue)});
    return p;
}

namespace {

// Writing the low byte first by shifting gives the little-endian order of bitmap files on any
// host.
void put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// File header and 40-byte info header; the pixels follow the palette.
std::string headers(int width, int height, int bitsPerPixel, uint32_t paletteEntries, uint32_t pixelBytes)
{
    // The offset is 54 without a palette and 62 with two entries.
    const uint32_t offset = 14 + 40 + 4 * paletteEntries;
    std::string out = "BM";
    put32(out, offset + pixelBytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    // A negative height marks top-down rows; the cast keeps its two's complement bits, so -3 is
    // stored as 0xfffffffd.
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

void writeBitmap(const std::string& path, const Picture& picture, RowOrder order)
{
    // Rows are padded to whole 4-byte words and hold blue, green, red.
    const int rowBytes = (picture.width * 3 + 3) & ~3;
    const bool topDown = order == RowOrder::TopDown;
    std::string out = headers(picture.width, topDown ? -picture.height : picture.height, 24, 0,
                              static_cast<uint32_t>(rowBytes * picture.height));
    for (int stored = 0; stored < picture.height; ++stored) {
        // For 3 bottom-up rows, stored row 0 is picture row 2.
        const int y = topDown ? stored : picture.height - 1 - stored;
        std::string row(static_cast<size_t>(rowBytes), '\0');
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = static_cast<char>(picture.at(x, y)[2 - c]);
        out += row;
    }
    writeBytes(path, out);
}

void writeOneBitBitmap(const std::string& path, int width, int height)
{
    // Bits are rounded up to bytes, then to 4-byte words: 10 pixels need 2 bytes and take 4.
    const int rowBytes = ((width + 7) / 8 + 3) & ~3;
    const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(height);
    std::string out = headers(width, height, 1, 2, pixelBytes);
    // Entry 0 is white and entry 1 black, so the zero bits appended below all select white.
    put32(out, 0x00ffffff);
    put32(out, 0);
    out.append(pixelBytes, '\0');
    writeBytes(path, out);
}

void writePng(const std::string& path, const Picture& picture)
{
    // The last argument is the row stride: rows follow each other without padding.
    if (!stbi_write_png(path.c_str(), picture.width, picture.height, 3, picture.rgb.data(), picture.width * 3))
        throw std::runtime_error("cannot write " + path);
}
