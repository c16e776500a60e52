// The colour key: a pixel with any empty component becomes fully transparent, every other one fully
// opaque; and the two ways the RGBA buffer can fail to come.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "address_space.h"
#include "scene/textures.h"

namespace {

// One colour and the alpha the key must give it: 0 as soon as one component is 0, otherwise 255.
// So {0, 0, 9} pairs with 0 although its blue is set, and {1, 1, 1} with 255.
struct KeyCase {
    unsigned char rgb[3];
    unsigned char alpha;
};

TEST(ExpandToRgba, AlphaFromTheColourKeepsTheColour)
{
    const KeyCase cases[] = {
        {{0, 0, 0}, 0},       {{1, 1, 1}, 255},     {{255, 255, 255}, 255}, {{255, 255, 0}, 0},
        {{0, 128, 255}, 0},   {{255, 0, 255}, 0},   {{200, 1, 30}, 255},    {{0, 0, 9}, 0},
    };
    const uint32_t count = sizeof cases / sizeof cases[0];
    std::vector<unsigned char> rgb;
    for (const KeyCase& c : cases)
        rgb.insert(rgb.end(), c.rgb, c.rgb + 3);
    // The global only points into the vector, so it is set after the last insert: growing the
    // vector may move its storage. The vector must also outlive the call.
    imagePixels = rgb.data();

    // Two rows of four: the loop must run over width x height, not one of them.
    unsigned char* rgba = expandToRgba(4, 2);
    ASSERT_NE(rgba, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        const KeyCase& c = cases[i];
        // Source pixels are 3 bytes apart and results 4, so pixel 5 comes from byte 15 and lands
        // at byte 20.
        const unsigned char* out = rgba + 4 * i;
        EXPECT_EQ(out[0], c.rgb[0]) << "pixel " << i;
        EXPECT_EQ(out[1], c.rgb[1]) << "pixel " << i;
        EXPECT_EQ(out[2], c.rgb[2]) << "pixel " << i;
        EXPECT_EQ(out[3], c.alpha) << "pixel " << i << " (" << int(c.rgb[0]) << ", " << int(c.rgb[1]) << ", "
                                   << int(c.rgb[2]) << ")";
    }
    std::free(rgba);
}

TEST(ExpandToRgba, BufferHoldsFourBytesAPixel)
{
    const struct {
        uint32_t width, height;
    } sizes[] = {{1, 1}, {3, 5}, {64, 64}};
    for (const auto& size : sizes) {
        const size_t pixels = size_t{size.width} * size.height;
        const std::vector<unsigned char> rgb(pixels * 3, 7);
        imagePixels = rgb.data();
        unsigned char* rgba = expandToRgba(size.width, size.height);
        ASSERT_NE(rgba, nullptr);
        // The allocator may round a request up, hence "at least". The 64 x 64 case needs 16384
        // bytes, far more than rounding could add to a three-byte-a-pixel buffer of 12288.
        EXPECT_GE(malloc_usable_size(rgba), pixels * 4) << size.width << " x " << size.height;
        for (size_t i = 0; i < pixels; ++i)
            ASSERT_EQ(rgba[4 * i + 3], 255) << size.width << " x " << size.height << ", pixel " << i;
        std::free(rgba);
    }
}

TEST(ExpandToRgba, PixelCountBeyond32BitsIsRefused)
{
    imagePixels = nullptr;
    testing::internal::CaptureStdout();
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits. With a null source, the refusal has to
    // come before the first pixel is read.
    unsigned char* rgba = expandToRgba(65536, 65536);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rgba, nullptr);
    EXPECT_EQ(out, "failure to malloc");
}

TEST(ExpandToRgba, FailedAllocationIsReported)
{
    if (!addressSpaceCanBeCapped)
        GTEST_SKIP() << "needs a build without AddressSanitizer";
    const unsigned char pixel[3] = {1, 2, 3};
    imagePixels = pixel;
    // 1.6 GB against a cap of 64 MB above what the process holds.
    testing::internal::CaptureStdout();
    rlimit previous{};
    const bool capped = capAddressSpaceAbove(64 << 20, previous);
    unsigned char* rgba = expandToRgba(20000, 20000);
    restoreAddressSpace(previous);
    const std::string out = testing::internal::GetCapturedStdout();

    // Checked only now because a failed ASSERT returns at once, which must not leave the cap or
    // the output capture in force.
    ASSERT_TRUE(capped);
    EXPECT_EQ(rgba, nullptr);
    EXPECT_EQ(out, "failure to malloc");
    std::free(rgba);
}

}  // namespace
