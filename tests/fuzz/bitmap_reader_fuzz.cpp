// Feeds arbitrary bytes to the bitmap reader as a file, then keys the image as the keyed textures
// are. The reader opens files by name, so the bytes go into an in-memory file that it opens through
// /proc, and the same fopen path reads them.
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/bitmap_reader.h"
#include "scene/textures.h"

namespace {

int memoryFile = -1;
std::string memoryFileName;

void requireWithin(bool holds)
{
    if (!holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    memoryFile = memfd_create("bitmap", 0);
    requireWithin(memoryFile >= 0);
    memoryFileName = "/proc/self/fd/" + std::to_string(memoryFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    requireWithin(ftruncate(memoryFile, 0) == 0);
    requireWithin(pwrite(memoryFile, data, size, 0) == static_cast<ssize_t>(size));

    std::string problem;
    BitmapImage* image = readBitmapFile(memoryFileName.c_str(), LONG_MAX, problem);
    if (!image) {
        requireWithin(!problem.empty());
        return 0;
    }
    requireWithin(image->width > 0 && image->height > 0 && image->pixels);

    // Every pixel the contract promises is read once, so the sanitizers see any row that is short.
    imagePixels = image->pixels;
    unsigned char* rgba = expandToRgba(static_cast<uint32_t>(image->width), static_cast<uint32_t>(image->height));
    requireWithin(rgba != nullptr);
    const size_t pixelCount = static_cast<size_t>(image->width) * image->height;
    for (size_t i = 0; i < pixelCount; ++i)
        requireWithin(rgba[4 * i + 3] == 0 || rgba[4 * i + 3] == 255);
    std::free(rgba);
    freeBitmapImage(image);
    return 0;
}
