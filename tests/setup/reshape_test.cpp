// The reshape callback: the viewport, the projection with its 90-degree horizontal angle, the
// near-plane rectangle, and the modelview matrix it leaves; window sides of 0 included.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <array>
#include <cmath>

#include "app/reshape.h"
#include "gl_probe.h"

namespace {

// A window size and what the callback must derive from it. A side of 0 counts as 1, so 640 x 0
// gives a 640 x 1 viewport and an aspect of 640. The top is the right edge divided by the aspect,
// and the vertical angle, in degrees, is twice the arctangent of that top.
struct WindowCase {
    int width, height;
    int viewportWidth, viewportHeight;
    float aspect;
    double top;
    double verticalAngle;
};

// Half the width of the near plane at distance 1, the tangent of half the horizontal angle. It
// differs from 1 by about 4e-8, more than expectClose tolerates, so a plain 1.0 would not do here.
constexpr double right = 1.0000000432051044;

const WindowCase windowCases[] = {
    {1920, 1080, 1920, 1080, 1.77777779f, 0.5625000201, 58.71550722},
    {1024, 768, 1024, 768, 1.33333337f, 0.7500000101, 73.73979400},
    {800, 600, 800, 600, 1.33333337f, 0.7500000101, 73.73979400},
    {1000, 1000, 1000, 1000, 1.0f, right, 90.0},
    {1080, 1920, 1080, 1920, 0.5625f, 1.777777855, 121.2844917},
    {640, 0, 640, 1, 640.0f, 0.001562500068, 0.1790491681},
    {0, 480, 1, 480, 0.00208333344f, 479.9999957, 179.7612630},
};

// To about nine significant digits.
void expectClose(double observed, double expected, const char* what)
{
    // The tolerance scales with the expected value, and fabs keeps it positive for the left and
    // bottom edges, which are negative.
    EXPECT_NEAR(observed, expected, 1e-9 * std::fabs(expected)) << what;
}

std::array<float, 16> perspective(double verticalAngle, double aspect)
{
    glMatrixMode(GL_PROJECTION);
    // The reference matrix is built on a pushed copy and read before the pop, so the projection
    // left by the callback survives. The matrix mode does not: it stays GL_PROJECTION.
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(verticalAngle, aspect, 1.0, 2500.0);
    const std::array<float, 16> m = currentMatrix(GL_PROJECTION_MATRIX);
    glPopMatrix();
    return m;
}

// Leaves a different matrix mode and non-identity matrices, which the callback must replace.
void disturbMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(5, 6, 7);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30, 1, 1, 0);
    glMatrixMode(GL_TEXTURE);
}

TEST(Projection, ForEachWindowShape)
{
    for (const WindowCase& c : windowCases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Projection p = projectionFor(c.width, c.height);
        // Exact comparison works because nine significant digits are enough to identify a float.
        EXPECT_EQ(p.aspect, c.aspect);
        expectClose(p.nearPlane.right, right, "right");
        expectClose(p.nearPlane.top, c.top, "top");
        expectClose(p.verticalAngle, c.verticalAngle, "vertical angle");
        EXPECT_EQ(p.nearPlane.left, -p.nearPlane.right);
        EXPECT_EQ(p.nearPlane.bottom, -p.nearPlane.top);
        EXPECT_EQ(p.nearPlane.near, 1.0);
    }
}

TEST(ReshapeWindow, SetsViewportProjectionAndNearPlane)
{
    for (const WindowCase& c : windowCases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        disturbMatrices();
        // Cleared so that the rectangle of the previous case cannot satisfy the checks below.
        nearPlaneRect = {};

        reshapeWindow(c.width, c.height);

        GLint viewport[4] = {-1, -1, -1, -1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], c.viewportWidth);
        EXPECT_EQ(viewport[3], c.viewportHeight);

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        const std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), identity);

        const std::array<float, 16> observed = currentMatrix(GL_PROJECTION_MATRIX);
        const std::array<float, 16> expected = perspective(c.verticalAngle, c.aspect);
        // The floor of 1 leaves room for rounding where the expected element is 0. Large elements
        // get a relative tolerance: for 640 x 0 the vertical scale is about 640, which allows
        // 6.4e-4.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(observed[i], expected[i], 1e-6 * std::fmax(1.0, std::fabs(expected[i])))
                << "projection element " << i;

        expectClose(nearPlaneRect.right, right, "right");
        expectClose(nearPlaneRect.left, -right, "left");
        expectClose(nearPlaneRect.top, c.top, "top");
        expectClose(nearPlaneRect.bottom, -c.top, "bottom");
        EXPECT_EQ(nearPlaneRect.near, 1.0);

        EXPECT_EQ(drainGlErrors(), "");
    }
}

struct ReshapeState {
    std::array<GLint, 4> viewport;
    std::array<float, 16> projection;
    std::array<float, 16> modelview;
    std::array<double, 5> nearPlane;

    bool operator==(const ReshapeState& o) const
    {
        return viewport == o.viewport && projection == o.projection && modelview == o.modelview &&
               nearPlane == o.nearPlane;
    }
};

ReshapeState stateAfter(int calls, int width, int height)
{
    // Both runs start from the same other window size, so nothing left by an earlier run can pass
    // for the result of this one.
    reshapeWindow(333, 77);
    disturbMatrices();
    for (int i = 0; i < calls; ++i)
        reshapeWindow(width, height);
    ReshapeState s{};
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    s.projection = currentMatrix(GL_PROJECTION_MATRIX);
    s.modelview = currentMatrix(GL_MODELVIEW_MATRIX);
    s.nearPlane = {nearPlaneRect.left, nearPlaneRect.right, nearPlaneRect.bottom, nearPlaneRect.top, nearPlaneRect.near};
    return s;
}

TEST(ReshapeWindow, TwiceIsOnce)
{
    // The states are compared exactly, as the same arguments should give the same bits. A callback
    // that multiplied onto the old matrix instead of replacing it would differ after its second
    // call.
    EXPECT_TRUE(stateAfter(2, 1024, 768) == stateAfter(1, 1024, 768));
}

}  // namespace
