// Every file of the BMP Suite through the bitmap reader and the colour key, as the textures take
// them. Under the sanitizer build a row the decoder writes or reads short shows here; in every build
// each good file of a variant we support must decode, and each refusal must say why in one line.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "bmpsuite.h"
#include "platform/bitmap_reader.h"
#include "scene/textures.h"

namespace {

TEST(BmpSuiteReader, EveryFileDecodesWholeOrIsRefusedWithAReason)
{
    if (!bmpSuitePresent())
        GTEST_SKIP() << "no BMP Suite at " << BMPSUITE_DIR << " (set BOATVIEW_BMPSUITE_DIR to its folder)";
    const std::vector<SuiteFile> files = bmpSuiteFiles();
    ASSERT_FALSE(files.empty());
    for (const SuiteFile& file : files) {
        SCOPED_TRACE(file.name);
        std::string problem;
        BitmapImage* image = readBitmapFile(file.path.c_str(), LONG_MAX, problem);
        if (file.folder == "g") {
            const RefusedVariant* refused = refusedGoodVariant(file.name);
            EXPECT_EQ(image == nullptr, refused != nullptr) << problem;
            if (refused && !image) {
                if (refused->problem)
                    EXPECT_EQ(problem, refused->problem);
                else
                    EXPECT_TRUE(isDecoderReason(problem)) << problem;
            }
        }
        if (!image) {
            EXPECT_TRUE(isShortPrintableLine(problem));
            continue;
        }
        ASSERT_GT(image->width, 0);
        ASSERT_GT(image->height, 0);
        imagePixels = image->pixels;
        unsigned char* rgba = expandToRgba(static_cast<uint32_t>(image->width), static_cast<uint32_t>(image->height));
        ASSERT_NE(rgba, nullptr);
        // The key copies every colour byte, so the last pixel's must come through unchanged.
        const size_t last = static_cast<size_t>(image->width) * image->height - 1;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(rgba[4 * last + c], image->pixels[3 * last + c]);
        std::free(rgba);
        freeBitmapImage(image);
    }
}

}  // namespace
