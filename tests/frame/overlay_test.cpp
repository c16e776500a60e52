// The frames-per-second figure and the overlay text: the counter under a clock the test sets, the
// text's pixels and lines, the state it hands back, and its darkening by the shadow pass.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixture_scene.h"
#include "mesh/mesh_store.h"
#include "scene/frame.h"
#include "scene/overlay.h"

namespace {

// Checks the frames-per-second figure and its text at three levels: the counter's arithmetic, the
// glyphs and pixels drawn, and the text within a whole frame. The fixture puts testClock in place
// of the program's clock, so time moves only when a test sets this variable, and startCounter sets
// the counter's globals to a known point. Pixel tests draw on plain grey and compare sets of pixel
// positions; the last test draws one scene without and with shadow meshes and compares the text's
// pixels.
double testNow = 0.0;

double testClock()
{
    return testNow;
}

class Overlay : public testing::Test {
protected:
    void SetUp() override
    {
        setUpFixtureScene();
        resetScene();
        // The program's clock has to be saved before it is replaced, since TearDown puts it back
        // for the tests that follow.
        wallClock = fpsClock;
        fpsClock = testClock;
        startCounter(0.0, 0, 0);
    }
    void TearDown() override
    {
        fpsClock = wallClock;
        resetScene();
    }
    // A last update of 0 makes the next call at a time near t0 look long overdue, so that call
    // updates the figure at once; a last update of t0 starts a fresh interval.
    static void startCounter(double lastUpdate, int counted, int shown)
    {
        fpsLastUpdate = lastUpdate;
        fpsFrameCount = counted;
        fpsValue = shown;
    }
    double (*wallClock)() = nullptr;
};

constexpr double t0 = 1.7e9;  // an update time on the wall clock's scale

struct Call {
    double at;
    int shown;  // the figure expected after the call
};

// n calls spread evenly after `from`, the last one at `to`.
std::vector<Call> calls(double from, double to, int n, int shown)
{
    std::vector<Call> spread;
    for (int k = 1; k <= n; ++k)
        spread.push_back({from + (to - from) * k / n, shown});
    return spread;
}

std::vector<Call> operator+(std::vector<Call> a, const std::vector<Call>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Calls add up until at least a second has passed since the last update; then the figure becomes
// their number, not a rate: 75 calls in 1.5 s show 75, not 50. A pause keeps the frames counted
// before it, so 30 calls, then one 10 s later, show 31. With the clock set back the last update
// stays at t0, so 1 + 8 + 1 calls show 10 at t0 + 1.
TEST_F(Overlay, CounterTakesTheFramesOfEachIntervalOfASecond)
{
    struct Case {
        const char* name;
        double lastUpdate;
        int shown;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"the first call of the run", 0.0, 0, {{t0 + 0.25, 1}}},
        {"75 calls in 1.5 s", t0, 60, calls(t0, t0 + 0.9, 74, 60) + std::vector<Call>{{t0 + 1.5, 75}}},
        {"off 0.4 s after an update with 30 counted, on 10 s later", t0, 60,
         calls(t0, t0 + 0.4, 30, 60) + std::vector<Call>{{t0 + 10.4, 31}, {t0 + 10.5, 31}, {t0 + 11.4, 2}}},
        {"on again within the same second", t0, 60,
         calls(t0, t0 + 0.4, 30, 60) + std::vector<Call>{{t0 + 0.7, 60}} + calls(t0 + 0.7, t0 + 0.95, 10, 60) +
             std::vector<Call>{{t0 + 1.0, 42}}},
        {"the clock set back", t0, 60,
         std::vector<Call>{{t0 - 5.0, 60}} + calls(t0 - 5.0, t0 + 0.99, 8, 60) + std::vector<Call>{{t0 + 1.0, 10}}},
    };
    for (const Case& c : cases) {
        startCounter(c.lastUpdate, 0, c.shown);
        for (size_t i = 0; i < c.calls.size(); ++i) {
            testNow = c.calls[i].at;
            drawFpsCounter();
            const std::string expected = std::to_string(c.calls[i].shown) + "        fps";
            // Stops at the first wrong figure, because later figures in a case build on the same
            // running count.
            ASSERT_EQ(std::string(fpsText), expected) << c.name << ", call " << i + 1 << " at +"
                                                      << c.calls[i].at - t0 << " s";
        }
    }
    // Two digits, eight blanks and the three letters of the unit make 13.
    EXPECT_EQ(std::strlen(fpsText), 13u) << "the figure 42 with its blanks and unit";
}

TEST_F(Overlay, FirstCallDrawsTheFigureAtTheLowerLeft)
{
    testNow = t0;
    const auto items = captureFeedback(drawFpsCounter);
    ASSERT_STREQ(fpsText, "1        fps");
    // Each of the 12 characters as a glyph, first the black copy one pixel right and down, then the white.
    ASSERT_EQ(countTokens(items, GL_BITMAP_TOKEN), 24);
    // With 24 items in all, the text is the only thing sent, so item 12 is the first glyph of the
    // second, white pass.
    ASSERT_EQ(items.size(), 24u);
    const FeedbackVertex& black = items[0].vertices[0];
    const FeedbackVertex& white = items[12].vertices[0];
    auto at = [](const FeedbackVertex& v, float x, float y) {
        return std::fabs(v.x - x) < 1e-3f && std::fabs(v.y - y) < 1e-3f;
    };
    EXPECT_TRUE(at(black, 16, 74) && black.r == 0 && black.g == 0 && black.b == 0)
        << "first black glyph at (" << black.x << ", " << black.y << ") in (" << black.r << ", " << black.g << ", "
        << black.b << ")";
    EXPECT_TRUE(at(white, 15, 75) && white.r == 1 && white.g == 1 && white.b == 1)
        << "first white glyph at (" << white.x << ", " << white.y << ") in (" << white.r << ", " << white.g << ", "
        << white.b << ")";
}

using Pixels = std::set<std::pair<int, int>>;

// Matches the colour exactly, in rows from fromY up to but not including toY. The set orders pairs
// by x first, so its first element lies in the leftmost column found; the lowest row takes a
// search of its own.
Pixels pixelsOf(const WindowImage& image, const Rgb& colour, int fromY = 0, int toY = testWindowHeight)
{
    Pixels found;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < testWindowWidth; ++x)
            if (image.at(x, y) == colour)
                found.insert({x, y});
    return found;
}

Pixels shifted(const Pixels& pixels, int dx, int dy)
{
    Pixels moved;
    for (const auto& [x, y] : pixels)
        moved.insert({x + dx, y + dy});
    return moved;
}

const Rgb white = {255, 255, 255}, black = {0, 0, 0}, grey = {128, 128, 128};

// The text drawn alone on a grey window, read from the back buffer.
WindowImage drawnOnGrey(int x, int y, const char* text)
{
    glClearColor(grey[0] / 255.0f, grey[1] / 255.0f, grey[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawOverlayText(x, y, text);
    return readBuffer(GL_BACK);
}

TEST_F(Overlay, TextIsWhiteOverABlackCopyOnePixelRightAndDown)
{
    const int x = 40, y = 100;
    const WindowImage image = drawnOnGrey(x, y, "H");
    const Pixels whites = pixelsOf(image, white), blacks = pixelsOf(image, black);
    ASSERT_FALSE(whites.empty());
    // The three sets cannot overlap, so their sizes add up to the whole window only if no pixel
    // has a fourth colour, such as a blended edge.
    EXPECT_EQ(pixelsOf(image, grey).size() + whites.size() + blacks.size(), size_t(testWindowWidth * testWindowHeight))
        << "pixels that are neither grey, white nor black";

    // "H" stands on the baseline, its stem a pixel or two right of the glyph's origin.
    EXPECT_TRUE(whites.begin()->first >= x && whites.begin()->first <= x + 2)
        << "leftmost white column " << whites.begin()->first << " for the origin at x " << x;
    int lowest = testWindowHeight;
    for (const auto& p : whites)
        lowest = std::min(lowest, p.second);
    EXPECT_EQ(lowest, y) << "lowest white row";

    // The black copy shows wherever the white one does not cover it.
    Pixels expectedBlacks;
    for (const auto& p : shifted(whites, 1, -1))
        if (!whites.count(p))
            expectedBlacks.insert(p);
    EXPECT_EQ(blacks, expectedBlacks);
}

TEST_F(Overlay, ALineEndStartsTheNextLine18PixelsLowerAtTheSameX)
{
    const int x = 40, y = 100;
    const WindowImage image = drawnOnGrey(x, y, "H\nH");
    // Helvetica 18's glyphs are less than 18 pixels high, so the lines' pixels do not mix.
    const int split = y - 18 + 14;
    const Pixels firstLine = pixelsOf(image, white, split, testWindowHeight);
    const Pixels secondLine = pixelsOf(image, white, 0, split);
    ASSERT_FALSE(firstLine.empty());
    EXPECT_TRUE(secondLine == shifted(firstLine, 0, -18))
        << "the second line is not the first moved 18 pixels down: its leftmost white column is "
        << (secondLine.empty() ? -1 : secondLine.begin()->first) << ", the first line's " << firstLine.begin()->first;
    EXPECT_TRUE(pixelsOf(image, black, 0, split) == shifted(pixelsOf(image, black, split, testWindowHeight), 0, -18))
        << "the black copy of the second line is not that of the first moved 18 pixels down";
}

// Handing back means two things here. The matrices and their stack depths must be as they were
// before the call, but the depth test, lighting and the colour end at fixed values: both switches
// on and white, even though the test turned them off and set another colour first. An empty text
// must leave the same state.
TEST_F(Overlay, TextHandsBackTheMatricesDepthTestLightingAndWhite)
{
    for (const char* text : {"", "H\nH"}) {
        SCOPED_TRACE(std::string("text \"") + text + "\"");
        resetScene();
        loadFrameModelview();
        // An extra turn gives a matrix that a plain reload of the frame's view would not restore.
        glRotatef(30.0f, 1.0f, 2.0f, 3.0f);
        const auto modelview = currentMatrix(GL_MODELVIEW_MATRIX);
        const auto projection = currentMatrix(GL_PROJECTION_MATRIX);
        GLint modelviewDepth = 0, projectionDepth = 0;
        // The depths show a push left without its pop, which equal matrices on top of the stacks
        // could hide.
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
        const WindowImage before = readBuffer(GL_BACK);
        // Clears errors raised earlier, so the check after the call sees only its own.
        drainGlErrors();

        drawOverlayText(15, 75, text);
        EXPECT_EQ(drainGlErrors(), "");
        const WindowImage after = readBuffer(GL_BACK);
        if (*text == '\0')
            EXPECT_EQ(differences(before, after), "") << "an empty text draws nothing";
        else
            EXPECT_NE(differences(before, after), "") << "the text is drawn";

        GLint mode = 0, depth = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW) << "matrix mode";
        EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), modelview);
        EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), projection);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, modelviewDepth) << "modelview stack depth";
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, projectionDepth) << "projection stack depth";
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "depth test";
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << "lighting";
        std::vector<float> colour(4);
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        EXPECT_EQ(colour, (std::vector<float>{1, 1, 1, 1})) << "current colour";
    }
}

TEST_F(Overlay, TextIsDarkenedWhereItLiesOverAShadow)
{
    // The box's shadow covers the start of the figure's text at the lower left, not its end.
    addFloor(floorPart);
    addBox(boxPart, shadowBoxCentre, shadowBoxHalf);
    showFps = -1;
    testNow = t0;

    startCounter(0.0, 0, 0);
    displayFrame();  // no shadow meshes yet: the text as drawn
    const Pixels text = pixelsOf(readShownWindow(), white);

    rebuildShadowMeshes();
    startCounter(0.0, 0, 0);
    displayFrame();
    const WindowImage shadowed = readShownWindow();
    std::vector<GLubyte> stencil(testWindowWidth * testWindowHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());

    int inShadow = 0, outside = 0, problems = 0;
    for (const auto& [x, y] : text) {
        const bool shaded = stencil[y * testWindowWidth + x] != 0;
        (shaded ? inShadow : outside) += 1;
        const Rgb seen = shadowed.at(x, y);
        bool ok = true;
        for (int c : seen)
            ok = ok && (shaded ? std::abs(c - 153) <= 1 : c == 255);
        if (!ok && ++problems <= 5)
            ADD_FAILURE() << "text pixel (" << x << ", " << y << ") " << (shaded ? "in" : "outside")
                          << " the shadow: expected " << (shaded ? "0.6 of white" : "white") << ", got "
                          << describe(seen);
    }
    EXPECT_EQ(problems, 0);
    EXPECT_GT(inShadow, 5) << "text pixels in the shadow";
    EXPECT_GT(outside, 5) << "text pixels outside it";
}

}  // namespace
