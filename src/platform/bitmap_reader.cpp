#include "platform/bitmap_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/file_kind.h"

// The decoder is built here, for bitmaps alone, so no other image format can reach the viewer.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace {

constexpr long fileHeaderSize = 14;
constexpr long os2CoreHeaderSize = 12;
constexpr long infoHeaderSize = 40;
constexpr long v3AlphaHeaderSize = 56;
constexpr long largestHeaderSize = 124;
constexpr long bitFieldMasksSize = 12;
constexpr uint32_t uncompressed = 0;
constexpr uint32_t bitFields = 3;

uint32_t littleEndian16(const unsigned char* b) { return b[0] | (b[1] << 8); }

uint32_t littleEndian32(const unsigned char* b)
{
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// The header sizes the decoder knows; it takes a file with any other for no bitmap at all.
bool decoderKnowsHeaderSize(long size)
{
    return size == os2CoreHeaderSize || size == infoHeaderSize || size == v3AlphaHeaderSize || size == 108 ||
           size == largestHeaderSize;
}

// What the checks below need of a bitmap's two headers.
struct BitmapLayout {
    long fileSize;
    long headBytes;  // of the file's first bytes, as many as the headers can take
    long pixelOffset;  // where the file says its pixels start, read without a sign as the format has it
    long headerSize;
    long headersEnd;  // past both headers and the bit-field masks that follow a 40-byte header
    bool core;        // the old OS/2 header: 16-bit sizes without a sign, never compressed
    long width;
    long height;  // as stored: negative for a file that runs top-down
    long bits;
    uint32_t compression;
};

enum class Headers { Unknown, Cut, Whole };

// Unknown for a file that is no bitmap the decoder would try, which it then names itself; Cut for one
// that ends before its headers do.
Headers readLayout(std::FILE* file, BitmapLayout& layout)
{
    unsigned char h[fileHeaderSize + largestHeaderSize + bitFieldMasksSize] = {};
    std::fseek(file, 0, SEEK_END);
    layout.fileSize = std::ftell(file);
    std::rewind(file);
    const long got = static_cast<long>(std::fread(h, 1, sizeof h, file));
    std::rewind(file);
    layout.headBytes = got;
    if (layout.fileSize < 0 || got < 2 || h[0] != 'B' || h[1] != 'M')
        return Headers::Unknown;
    if (got < fileHeaderSize + 4)
        return Headers::Cut;
    layout.pixelOffset = littleEndian32(h + 10);
    layout.headerSize = littleEndian32(h + 14);
    if (!decoderKnowsHeaderSize(layout.headerSize))
        return Headers::Unknown;
    if (got < fileHeaderSize + layout.headerSize)
        return Headers::Cut;
    layout.core = layout.headerSize == os2CoreHeaderSize;
    if (layout.core) {
        layout.width = littleEndian16(h + 18);
        layout.height = littleEndian16(h + 20);
        layout.bits = littleEndian16(h + 24);
        layout.compression = uncompressed;
    } else {
        layout.width = static_cast<int32_t>(littleEndian32(h + 18));
        layout.height = static_cast<int32_t>(littleEndian32(h + 22));
        layout.bits = littleEndian16(h + 28);
        layout.compression = littleEndian32(h + 30);
    }
    const bool masksFollow = layout.headerSize == infoHeaderSize && layout.compression == bitFields &&
                             (layout.bits == 16 || layout.bits == 32);
    layout.headersEnd = fileHeaderSize + layout.headerSize + (masksFollow ? bitFieldMasksSize : 0);
    return got < layout.headersEnd ? Headers::Cut : Headers::Whole;
}

// The decoder always hands rows back top first; to keep the file's own order it has to know which
// way the file runs.
bool storedBottomUp(const BitmapLayout& layout) { return layout.height >= 0; }

// Colour table entries as the decoder counts them from the pixel offset. For the OS/2 header it
// counts 12 bytes too many as header, so it reads four colours fewer than the file has.
long decoderTableLength(const BitmapLayout& layout)
{
    if (layout.core)
        return (layout.pixelOffset - fileHeaderSize - 24) / 3;
    return (layout.pixelOffset - layout.headersEnd) / 4;
}

long fileTableLength(const BitmapLayout& layout)
{
    return (layout.pixelOffset - layout.headersEnd) / (layout.core ? 3 : 4);
}

bool isPaletteDepth(long bits) { return bits == 1 || bits == 4 || bits == 8; }

// The decoder keeps the compression in a signed field, and reads one that comes out negative there
// as none at all.
bool decodedUncompressed(uint32_t compression) { return compression == uncompressed || compression > INT32_MAX; }

// The decoder allocates the whole picture before it reads a pixel, so a header of a few bytes could
// have it claim and fill gigabytes for a file that holds none of them. For the uncompressed kinds the
// rows that the header announces must be in the file; the last one may go without its padding. Other
// headers are left to the decoder to judge.
bool announcesMoreThanItHolds(const BitmapLayout& layout, double& announced, long& held)
{
    const double width = layout.width, height = std::labs(layout.height), bits = layout.bits;
    if ((!decodedUncompressed(layout.compression) && layout.compression != bitFields) || width <= 0 ||
        height <= 0 || bits <= 0)
        return false;
    const double rowBytes = std::floor((width * bits + 31) / 32) * 4;
    announced = (height - 1) * rowBytes + std::ceil(width * bits / 8);
    held = layout.fileSize - layout.pixelOffset;
    return announced > held;
}

// Faults of the headers alone, judged here so that every version of the decoder meets only files
// whose pixels are where it will look for them and that the caller can take. Empty when the headers
// hold together.
std::string headerFault(const BitmapLayout& layout, long largestSide)
{
    char text[160];
    if (layout.pixelOffset > layout.fileSize) {
        std::snprintf(text, sizeof text, "puts its pixels at byte %ld of a file of %ld bytes", layout.pixelOffset,
                      layout.fileSize);
        return text;
    }
    if (layout.pixelOffset < layout.headersEnd) {
        std::snprintf(text, sizeof text, "puts its pixels at byte %ld, inside its %ld bytes of headers",
                      layout.pixelOffset, layout.headersEnd);
        return text;
    }
    // The decoder negates a height that is negative, which the lowest one does not survive, and
    // takes a negative width for one of four billion.
    if (layout.width < 0 || layout.height == INT32_MIN) {
        std::snprintf(text, sizeof text, "has an impossible size (%ld x %ld)", layout.width, layout.height);
        return text;
    }
    // The decoder takes a width or height of 0 as a picture; as a texture it would be silently empty.
    if (layout.width == 0 || layout.height == 0) {
        std::snprintf(text, sizeof text, "has no pixels (%ld x %ld)", layout.width, std::labs(layout.height));
        return text;
    }
    double announced = 0;
    long held = 0;
    if (announcesMoreThanItHolds(layout, announced, held)) {
        std::snprintf(text, sizeof text, "holds %ld of the %.0f bytes of pixels its header announces", held,
                      announced);
        return text;
    }
    // Said before the decoder allocates the picture: a small file can announce gigapixels.
    if (layout.width > largestSide || std::labs(layout.height) > largestSide) {
        std::snprintf(text, sizeof text, "is %ld x %ld pixels, more than the %ld x %ld this display can texture",
                      layout.width, std::labs(layout.height), largestSide, largestSide);
        return text;
    }
    // Where the pixels carry their own colours (16 bits and more), the decoder of one release refuses
    // any bytes between headers and pixels, and that of a later one skips them twice and takes bytes
    // past them for pixels. After a 56-byte header it reads bit-field masks that the header already
    // held, and so looks for the pixels 12 bytes later.
    const bool readable = decodedUncompressed(layout.compression) || layout.compression == bitFields;
    const long decoderPixelStart =
        layout.headersEnd +
        (layout.headerSize == v3AlphaHeaderSize && layout.compression == bitFields ? bitFieldMasksSize : 0);
    if (layout.bits >= 16 && readable && layout.pixelOffset > decoderPixelStart) {
        std::snprintf(text, sizeof text, "has %ld unused bytes between its headers and its pixels",
                      layout.pixelOffset - layout.headersEnd);
        return text;
    }
    // With no colours left in the table as the decoder counts it, it would leave its palette unset and
    // start on the pixels in the wrong place.
    if (layout.core && isPaletteDepth(layout.bits) && decoderTableLength(layout) < 1) {
        std::snprintf(text, sizeof text,
                      "has an OS/2 1.x colour table shorter than boatview reads (%ld of at least 5 colours)",
                      fileTableLength(layout));
        return text;
    }
    return "";
}

// The decoder keeps a palette file's colour table in a table of 256 entries that it fills only as
// far as the file's table goes, as it counts it; a pixel that names a colour past it gets whatever
// the memory held. Such a file is checked pixel by pixel here. Returns the first colour out of the
// table, or -1.
long colourPastTable(std::FILE* file, const BitmapLayout& layout)
{
    const long bits = layout.bits, width = layout.width, height = std::labs(layout.height);
    const long offset = layout.pixelOffset;
    if (!isPaletteDepth(bits))
        return -1;
    const long tableLength = decoderTableLength(layout);
    if (tableLength >= (1L << bits))
        return -1;
    // Only the rows are read, so trailing bytes of any size cost nothing.
    const long rowBytes = (width * bits + 31) / 32 * 4;
    const long size = std::min(layout.fileSize, offset + height * rowBytes);
    std::string bytes(static_cast<size_t>(size), '\0');
    std::rewind(file);
    const bool whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::rewind(file);
    if (!whole)
        return -1;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (long row = 0; row < height; ++row)
        for (long x = 0; x < width; ++x) {
            const long bit = x * bits;
            const long at = offset + row * rowBytes + bit / 8;
            if (at >= size)
                return -1;
            const long colour = (b[at] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
            if (colour >= tableLength)
                return colour;
        }
    return -1;
}

// Names a colour the decoder could not give; for the OS/2 header that may be one the file has.
std::string colourFault(const BitmapLayout& layout, long colour)
{
    if (colour >= fileTableLength(layout))
        return "uses colour " + std::to_string(colour) + " of a colour table of " +
               std::to_string(fileTableLength(layout));
    return "uses colour " + std::to_string(colour) +
           ", among the last four of its OS/2 1.x table, which boatview does not read";
}

// The decoder reads a file that ends early as if zeros followed; a read that finds nothing left
// means the pixels the header promised are not all there.
struct FileSource {
    std::FILE* file;
    bool ranOut;
};

int readSource(void* user, char* data, int size)
{
    FileSource* source = static_cast<FileSource*>(user);
    const size_t got = std::fread(data, 1, static_cast<size_t>(size), source->file);
    if (got == 0 && size > 0)
        source->ranOut = true;
    return static_cast<int>(got);
}

void skipSource(void* user, int bytes)
{
    std::fseek(static_cast<FileSource*>(user)->file, bytes, SEEK_CUR);
}

int atEndOfSource(void* user) { return std::feof(static_cast<FileSource*>(user)->file); }

}  // namespace

BitmapImage* readBitmapFile(const char* fileName, long largestSide, std::string& problem)
{
    // A named pipe would block the open itself, and a directory opens here though it is no bitmap.
    problem = whyNotARegularFile(fileName);
    if (!problem.empty())
        return nullptr;
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        problem = std::strerror(errno);
        return nullptr;
    }
    BitmapLayout layout{};
    const Headers headers = readLayout(file, layout);
    if (headers == Headers::Cut) {
        std::fclose(file);
        problem = "ends after " + std::to_string(layout.headBytes) + " bytes, inside its headers";
        return nullptr;
    }
    const bool known = headers == Headers::Whole;
    if (known) {
        problem = headerFault(layout, largestSide);
        if (!problem.empty()) {
            std::fclose(file);
            return nullptr;
        }
    }
    stbi_set_flip_vertically_on_load(!known || storedBottomUp(layout));
    int width = 0, height = 0, components = 0;
    FileSource source{file, false};
    const stbi_io_callbacks callbacks{readSource, skipSource, atEndOfSource};
    unsigned char* pixels = stbi_load_from_callbacks(&callbacks, &source, &width, &height, &components, 3);
    const long pastTable = pixels && known ? colourPastTable(file, layout) : -1;
    std::fclose(file);
    if (!pixels) {
        problem = std::string("cannot be read as a bitmap (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    if (source.ranOut) {
        stbi_image_free(pixels);
        problem = "ends before its last pixel";
        return nullptr;
    }
    if (pastTable >= 0) {
        stbi_image_free(pixels);
        problem = colourFault(layout, pastTable);
        return nullptr;
    }
    // A file whose headers were not read here can still come out of the decoder empty.
    if (width <= 0 || height <= 0) {
        stbi_image_free(pixels);
        problem = "has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return nullptr;
    }
    return new BitmapImage{width, height, pixels};
}

void freeBitmapImage(BitmapImage* image)
{
    if (image)
        stbi_image_free(image->pixels);
    delete image;
}
