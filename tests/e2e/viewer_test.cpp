// The viewer on the sample model, used as a person would: look at the first frame, drag, zoom,
// switch the overlays, quit. Every screenshot is kept under the build's screenshots/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "viewer_session.h"

namespace {

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right < left ? 0 : right - left + 1; }
    int height() const { return bottom < top ? 0 : bottom - top + 1; }
};

bool isLit(const unsigned char* p) { return p[0] > 12 || p[1] > 12 || p[2] > 12; }

long litPixels(const Screenshot& shot, Box* box = nullptr)
{
    long count = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (isLit(shot.at(x, y))) {
                ++count;
                if (box) {
                    box->left = std::min(box->left, x);
                    box->right = std::max(box->right, x);
                    box->top = std::min(box->top, y);
                    box->bottom = std::max(box->bottom, y);
                }
            }
    return count;
}

// Pixels that differ by more than a shade of rounding between two shots, within a region.
long changedPixels(const Screenshot& a, const Screenshot& b, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    if (x1 < 0)
        x1 = a.width;
    if (y1 < 0)
        y1 = a.height;
    long count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.at(x, y)[c] - b.at(x, y)[c]) > 24) {
                    ++count;
                    break;
                }
    return count;
}

long whitePixels(const Screenshot& shot, int x0, int y0, int x1, int y1)
{
    long count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = shot.at(x, y);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                ++count;
        }
    return count;
}

class Viewer : public testing::Test {
protected:
    void SetUp() override
    {
        display = openTestDisplay();
        screenWidth = DisplayWidth(display, DefaultScreen(display));
        screenHeight = DisplayHeight(display, DefaultScreen(display));
    }

    void TearDown() override
    {
        killViewer(viewer);
        if (display)
            XCloseDisplay(display);
    }

    void start(const std::string& name)
    {
        dir = freshWorkDir(name);
        copyFiles(sampleModelDir(), dir);
        viewer = startViewer(dir, {}, frameProbe(dir));
        const Window window = waitForViewerWindow(display, viewer);
        ASSERT_NE(window, 0u) << readFile(dir + "/stderr.txt");
        // The shots measure the model against the whole screen, and the window reaches full screen
        // only some time after it opens.
        const WindowGeometry screen{0, 0, screenWidth, screenHeight};
        WindowGeometry seen;
        ASSERT_TRUE(waitForGeometry(display, window, screen, seen)) << "the window is " << describe(seen);
        const long atFullScreen = framesDrawn(viewer);
        ASSERT_TRUE(waitForFrames(viewer, atFullScreen, 5))
            << "the viewer has drawn " << framesDrawn(viewer) - atFullScreen << " frames at full screen, not 5";
        // The pointer rests in a corner, so it hides nothing of the model.
        movePointer(display, screenWidth - 1, 0);
    }

    // A shot of what the viewer shows once it has drawn a few frames since the last input was
    // delivered: the first of them may have started before the viewer read the input.
    Screenshot settledShot(const std::string& name)
    {
        const long delivered = framesDrawn(viewer);
        EXPECT_TRUE(waitForFrames(viewer, delivered, 4))
            << "frames: " << delivered << " when the input was delivered, " << framesDrawn(viewer) << " now";
        Screenshot shot = grabScreen(display);
        savePng(shot, name);
        return shot;
    }

    Display* display = nullptr;
    int screenWidth = 0, screenHeight = 0;
    std::string dir;
    ViewerProcess viewer;
};

TEST_F(Viewer, FirstFrameShowsTheCanoeWithItsShadows)
{
    start("viewer-first-frame");
    Screenshot shot = settledShot("first-frame");
    Box box;
    const long lit = litPixels(shot, &box);
    const long screen = static_cast<long>(screenWidth) * screenHeight;
    // The canoe lies across the middle of the screen, well inside it, seen from the side 200 units
    // away: long and low.
    EXPECT_GT(lit, screen / 100) << "lit pixels " << lit << " of " << screen;
    EXPECT_GT(box.width(), screenWidth / 5);
    EXPECT_GT(box.width(), 3 * box.height());
    EXPECT_GT(box.left, 0);
    EXPECT_LT(box.right, screenWidth - 1);
    EXPECT_GT(box.top, 0);
    EXPECT_LT(box.bottom, screenHeight - 1);
    // The light sits just behind the viewer, so from the side the shadows are thin: the gear's on
    // the hull below it. They are there, and only where the model is.
    const long shadowed = shadowedPixels(viewer);
    std::printf("lit %ld, shadowed %ld\n", lit, shadowed);
    EXPECT_GT(shadowed, 0);
    EXPECT_LT(shadowed, lit / 10);
    EXPECT_EQ(readFile(dir + "/stdout.txt"), "");
    EXPECT_EQ(readFile(dir + "/stderr.txt"), "");
}

TEST_F(Viewer, DraggingWithAnyButtonTurnsTheModel)
{
    start("viewer-drag");
    Screenshot before = settledShot("drag-0-start");
    const unsigned buttons[] = {Button1, Button2, Button3};
    const char* names[] = {"drag-1-left", "drag-2-middle", "drag-3-right"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        // 240 pixels to the right: 30 degrees about the model's vertical axis.
        drag(display, buttons[i], screenWidth / 2 - 120, screenHeight / 2, screenWidth / 2 + 120, screenHeight / 2, 12);
        movePointer(display, screenWidth - 1, 0);
        Screenshot after = settledShot(names[i]);
        EXPECT_GT(changedPixels(before, after), litPixels(before) / 10);
        before = after;
    }
    // Pressing and releasing without moving turns nothing: the press only sets the anchor.
    movePointer(display, 100, 100);
    pressButton(display, Button1, true);
    pressButton(display, Button1, false);
    movePointer(display, screenWidth - 1, 0);
    Screenshot still = settledShot("drag-4-click");
    EXPECT_EQ(changedPixels(before, still), 0);
}

TEST_F(Viewer, TiltedTowardsTheViewerItShowsTheShadowsInside)
{
    start("viewer-tilted");
    const long fromTheSide = shadowedPixels(viewer);
    // 280 pixels down tilts the top 35 degrees towards the viewer: the ribs, seats and gear inside
    // come into view with the shadows they cast on the hull.
    drag(display, Button1, screenWidth / 2, screenHeight / 2 - 140, screenWidth / 2, screenHeight / 2 + 140, 14);
    movePointer(display, screenWidth - 1, 0);
    Screenshot shot = settledShot("tilted");
    const long lit = litPixels(shot);
    const long shadowed = shadowedPixels(viewer);
    std::printf("lit %ld, shadowed %ld, from the side %ld\n", lit, shadowed, fromTheSide);
    EXPECT_GT(shadowed, 4 * fromTheSide);
    EXPECT_GT(shadowed, lit / 100);
    EXPECT_LT(shadowed, lit / 2);
}

TEST_F(Viewer, ZoomKeysMoveTheModelNearerAndFarther)
{
    start("viewer-zoom");
    Box start;
    litPixels(settledShot("zoom-0-start"), &start);
    for (int i = 0; i < 20; ++i)
        typeKey(display, "z");
    Box nearer;
    litPixels(settledShot("zoom-1-twenty-z"), &nearer);
    EXPECT_GT(nearer.width(), start.width() + start.width() / 10)
        << "width " << start.width() << " -> " << nearer.width();
    for (int i = 0; i < 40; ++i)
        typeKey(display, "z", true);
    Box farther;
    litPixels(settledShot("zoom-2-forty-shift-z"), &farther);
    EXPECT_LT(farther.width(), start.width() - start.width() / 20)
        << "width " << start.width() << " -> " << farther.width();
}

TEST_F(Viewer, OverlayKeysShowAndHideTheirDrawing)
{
    start("viewer-overlays");
    Screenshot plain = settledShot("overlay-0-start");
    // The figure's lines lie on the row 75 pixels above the bottom, from 15 pixels in.
    const int x0 = 10, x1 = 260, y0 = screenHeight - 100, y1 = screenHeight - 60;
    EXPECT_EQ(whitePixels(plain, x0, y0, x1, y1), 0);

    typeKey(display, "c");
    Screenshot counting = settledShot("overlay-1-c");
    EXPECT_GT(whitePixels(counting, x0, y0, x1, y1), 40);
    typeKey(display, "c");
    Screenshot hidden = settledShot("overlay-2-c-again");
    EXPECT_EQ(whitePixels(hidden, x0, y0, x1, y1), 0);

    typeKey(display, "n");
    Screenshot normals = settledShot("overlay-3-n");
    EXPECT_GT(changedPixels(hidden, normals), 1000);
    typeKey(display, "n");
    Screenshot noNormals = settledShot("overlay-4-n-again");
    EXPECT_EQ(changedPixels(hidden, noNormals), 0);
}

TEST_F(Viewer, EscapeQuitsWithStatusZero)
{
    start("viewer-escape");
    typeKey(display, "Escape");
    // The sanitizer tree runs its leak check on the way out, and a busy machine is slow.
    ASSERT_TRUE(waitForExit(viewer, generousSeconds)) << "still running after Escape";
    EXPECT_EQ(viewer.status, 0);
}

}  // namespace
