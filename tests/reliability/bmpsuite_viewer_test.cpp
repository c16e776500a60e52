// Every file of the BMP Suite as all five textures of the real viewer: a file the reader takes is
// drawn, one it refuses ends the viewer with status 1 and the reader's reason, named after the first
// texture, in one line on standard error. Never a signal or a sanitizer report.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "bmpsuite.h"
#include "platform/bitmap_reader.h"
#include "tiny_model.h"
#include "viewer_session.h"

namespace fs = std::filesystem;

namespace {

class BmpSuiteViewer : public testing::Test {
protected:
    void SetUp() override { display = openTestDisplay(); }
    void TearDown() override
    {
        killViewer(viewer);
        XCloseDisplay(display);
    }

    Display* display = nullptr;
    ViewerProcess viewer;
};

TEST_F(BmpSuiteViewer, EveryFileDrawsOrIsRefusedWithItsLine)
{
    if (!bmpSuitePresent())
        GTEST_SKIP() << "no BMP Suite at " << BMPSUITE_DIR << " (set BOATVIEW_BMPSUITE_DIR to its folder)";
    int index = 0;
    for (const SuiteFile& file : bmpSuiteFiles()) {
        SCOPED_TRACE(file.name);
        std::string problem;
        BitmapImage* image = readBitmapFile(file.path.c_str(), LONG_MAX, problem);
        const bool readable = image != nullptr;
        freeBitmapImage(image);

        std::string dir = freshWorkDir("bmpsuite-" + std::to_string(index++));
        writeTinyModel(dir);
        for (const char* texture : {"birch.bmp", "spruce.bmp", "kkk.bmp", "leather.bmp", "theseat.bmp"})
            fs::copy_file(file.path, fs::path(dir) / texture, fs::copy_options::overwrite_existing);
        viewer = startViewer(dir, {}, frameProbe(dir));
        if (readable) {
            ASSERT_NE(waitForViewerWindow(display, viewer, 30.0), 0u) << "stderr: " << readFile(dir + "/stderr.txt");
            EXPECT_TRUE(waitForFrames(viewer, framesDrawn(viewer), 3, 30.0));
            EXPECT_FALSE(waitForExit(viewer, 0.0)) << "status " << viewer.status.value_or(0);
            killViewer(viewer);
            EXPECT_EQ(readFile(dir + "/stderr.txt"), "");
        } else {
            ASSERT_TRUE(waitForExit(viewer, 60.0));
            EXPECT_EQ(viewer.status, 1);
            EXPECT_EQ(readFile(dir + "/stderr.txt"), "boatview: birch.bmp: " + problem + "\n");
        }
        EXPECT_EQ(readFile(dir + "/stdout.txt"), "");
        fs::remove_all(dir);
    }
}

}  // namespace
