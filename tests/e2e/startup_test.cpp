// Start-up as a user meets it: the window that opens when every file is there, and the messages and
// exit status when a mesh file is missing or unusable.
#include <gtest/gtest.h>

#include <filesystem>

#include "tiny_model.h"
#include "viewer_session.h"

namespace {

// Holds one X connection and the viewer started last. TearDown runs after a failed assertion too,
// so that viewer is ended with its test; display is still null there if openTestDisplay threw.
class Startup : public testing::Test {
protected:
    void SetUp() override { display = openTestDisplay(); }
    void TearDown() override
    {
        killViewer(viewer);
        if (display)
            XCloseDisplay(display);
    }

    Display* display = nullptr;
    ViewerProcess viewer;
};

TEST_F(Startup, OpensAFullScreenWindowAndSaysNothing)
{
    std::string dir = freshWorkDir("startup-all-files");
    writeTinyModel(dir);  // every mesh file ends without a line end: the stream must be reset between files
    viewer = startViewer(dir);
    Window window = waitForViewerWindow(display, viewer);
    ASSERT_NE(window, 0u) << "no window; stderr: " << readFile(dir + "/stderr.txt");
    // The window opens at its first size and becomes full screen a moment later, once the viewer's
    // event loop runs: on a first run, with Mesa's caches cold, that moment can be a second or more.
    const WindowGeometry screen{0, 0, DisplayWidth(display, DefaultScreen(display)),
                                DisplayHeight(display, DefaultScreen(display))};
    WindowGeometry seen;
    EXPECT_TRUE(waitForGeometry(display, window, screen, seen))
        << "the window is " << describe(seen) << ", not " << describe(screen);
    EXPECT_FALSE(waitForExit(viewer, 0.0));
    EXPECT_EQ(readFile(dir + "/stdout.txt"), "");
}

TEST_F(Startup, MissingMeshFileStopsBeforeAnyWindow)
{
    for (const char* missing : {"finouthull.shad", "fixfinbowsternline.shad", "fixfincups.shad"}) {
        SCOPED_TRACE(missing);
        std::string dir = freshWorkDir(std::string("startup-missing-") + missing);
        writeTinyModel(dir);
        std::filesystem::remove(dir + "/" + missing);
        viewer = startViewer(dir);
        EXPECT_EQ(waitForViewerWindow(display, viewer), 0u);
        ASSERT_TRUE(waitForExit(viewer, generousSeconds));
        EXPECT_EQ(viewer.status, 1);
        EXPECT_EQ(readFile(dir + "/stdout.txt"), "typo. try again\n\n");
        EXPECT_EQ(readFile(dir + "/stderr.txt"), "boatview: " + std::string(missing) + ": No such file or directory\n");
    }
}

TEST_F(Startup, UnusableMeshFileIsNamedOnStandardError)
{
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"fixfincups.shad", "v 25000 n 1 f 1", "boatview: fixfincups.shad: vertex count 25000 exceeds 20000\n"},
        {"fingun.shad", "v 3 n 1 f 1 0 0 0 1 0 0 0 1 0 0 0 1 1 1 1 2 2 1 4 4 1",
         "boatview: fingun.shad: face 1: vertex number 4 is outside 1..3\n"},
        {"finbump.shad", "v 3 n 1 f 1 0 0 0 1 0 0 0 1",
         "boatview: finbump.shad: ends after 14 of the 27 tokens its counts call for\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string dir = freshWorkDir(std::string("startup-bad-") + c.file);
        writeTinyModel(dir);
        writeTextFile(dir + "/" + c.file, c.text);
        viewer = startViewer(dir);
        EXPECT_EQ(waitForViewerWindow(display, viewer), 0u);
        ASSERT_TRUE(waitForExit(viewer, generousSeconds));
        EXPECT_EQ(viewer.status, 1);
        EXPECT_EQ(readFile(dir + "/stdout.txt"), "");
        EXPECT_EQ(readFile(dir + "/stderr.txt"), c.message);
    }
}

}  // namespace
