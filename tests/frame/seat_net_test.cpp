// The seat net and its side panels: where their corners lie and which texture coordinates they take,
// the holes of the net's texture, and the state the net hands back to the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fixture_scene.h"
#include "mesh/mesh_store.h"
#include "scene/frame.h"
#include "scene/seat_net.h"

namespace {

// Tests in this class write straight into the shared meshModels, so the scene is reset both before
// and after each one. Without the second reset, a net left behind here would still be in the scene
// for whatever test runs next.
class SeatNet : public testing::Test {
protected:
    void SetUp() override
    {
        setUpFixtureScene();
        resetScene();
    }
    void TearDown() override { resetScene(); }
};

constexpr int netPart = parts::seatNet;
constexpr int panelTexturePart = parts::sidePanelTextureSlot;

// What displayFrame sets up before it calls drawSeatNet: the net's textured row with list 3, after
// the rib ends' row has switched coordinate generation on.
void enterAsTheFrameDoes()
{
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glCallList(2);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, meshModels[netPart].texture);
    glCallList(3);
    // Draining here also means that a later drainGlErrors reports only what drawSeatNet itself
    // raised.
    drainGlErrors();  // list 3's exponent of 200 is rejected on purpose
}

using ::describe;

struct Corner {
    Vec3f position;
    float s, t;
};

// The using-declaration above keeps the global describe overloads visible. Without it, this
// overload would hide them from ordinary lookup inside the namespace.
std::string describe(const Corner& c)
{
    return describe(c.position) + " at (" + std::to_string(c.s) + ", " + std::to_string(c.t) + ")";
}

// Under this projection and viewport a window position is the model position plus 100 in x and y,
// and the depth runs from 0 at z = 100 to 1 at z = -100, so feedback gives model positions back.
void projectModelToWindowOneToOne()
{
    // The viewport must stay 200 by 200 to match the 200-unit span of glOrtho. Model x = -30
    // becomes -0.3 after projection and lands at window x = 70. The modelview matrix is selected
    // last so that later transforms do not touch the projection.
    glViewport(0, 0, 200, 200);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Flattens the feedback polygons into corners and undoes the window mapping. For example, z =
// -67.23 gives depth 0.83615, and 100 - 200 * 0.83615 is -67.23 again. Points and lines are
// skipped, and a vertex shared by several polygons appears once for each of them.
std::vector<Corner> drawnCorners(const std::vector<FeedbackItem>& items)
{
    std::vector<Corner> corners;
    for (const FeedbackItem& item : items)
        if (item.token == GL_POLYGON_TOKEN)
            for (const FeedbackVertex& v : item.vertices)
                corners.push_back({{v.x - 100.0f, v.y - 100.0f, 100.0f - 200.0f * v.z}, v.s, v.t});
    return corners;
}

// Looks corners up by position, not by drawing order. Each corner drawn at the expected place must
// carry the expected texture coordinates, and at least one must exist there.
void expectDrawn(const std::vector<Corner>& drawn, const Corner& expected, const char* what)
{
    // The position tolerance has to stay well below the 0.05 and 0.1 offsets under test, or a
    // corner that was never moved would still match.
    const float positionTolerance = 1e-3f, coordinateTolerance = 1e-5f;
    int found = 0;
    for (const Corner& c : drawn) {
        if (std::fabs(c.position.x - expected.position.x) > positionTolerance ||
            std::fabs(c.position.y - expected.position.y) > positionTolerance ||
            std::fabs(c.position.z - expected.position.z) > positionTolerance)
            continue;
        // Counted before the texture check, so a corner with wrong coordinates is reported as such
        // and not as missing.
        ++found;
        EXPECT_TRUE(std::fabs(c.s - expected.s) < coordinateTolerance &&
                    std::fabs(c.t - expected.t) < coordinateTolerance)
            << what << ": expected " << describe(expected) << ", got " << describe(c);
    }
    EXPECT_GT(found, 0) << what << ": no corner drawn at " << describe(expected.position);
}

TEST_F(SeatNet, QuadsLieAboveTheNetAndPanelsOutsideTheirOutlines)
{
    MeshModel& net = meshModels[netPart];
    // All eight positions differ and lie far from the panels' z of about -61 to -68, so a match by
    // position identifies exactly one net vertex.
    const Vec3f vertices[8] = {{10, 20, 5},   {10, 40, 5},   {30, 40, 5},   {30, 20, 5},
                               {-30, -40, -5}, {-10, -40, -5}, {-10, -20, -5}, {-30, -20, -5}};
    net.vertexCount = 8;
    net.normalCount = 8;
    for (int i = 0; i < 8; ++i) {
        net.vertices[i] = vertices[i];
        net.normals[i] = {0, 1, 0};
    }
    projectModelToWindowOneToOne();
    enterAsTheFrameDoes();
    const auto drawn = drawnCorners(captureFeedback(drawSeatNet));

    // The two quads take their texture corners in different orders.
    const float st[8][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // With these vertex orders both quads end up with s growing along x and t along y: vertex 1 at
    // (10, 40) takes (0, 1), while vertex 5 at (-10, -40) takes (1, 0).
    for (int i = 0; i < 8; ++i) {
        const Vec3f lifted = {vertices[i].x, vertices[i].y + 0.1f, vertices[i].z};
        expectDrawn(drawn, {lifted, st[i][0], st[i][1]}, ("net vertex " + std::to_string(i)).c_str());
    }

    // The top and bottom points of every outline and one between, moved 0.05 outward along x; t is
    // the height between the outline's bottom (0) and top (1) points.
    const float t0 = (1.20717f + 3.12458f) / (4.12292f + 3.12458f);
    // The two inner heights come to about 0.5977 for t0 and 0.4001 for t3.
    const float t3 = (-1.50466f + 4.37434f) / (2.79798f + 4.37434f);
    // Outward means towards negative x for outlines 0 and 1 and towards positive x for 2 and 3.
    // The s values are not ordered by outline number: 0 and 3 take s = 0, 1 and 2 take s = 1.
    const struct {
        const char* what;
        Corner corner;
    } panelCorners[] = {
        {"outline 0, top", {{-2.22254f - 0.05f, 4.12292f, -67.23f}, 0, 1}},
        {"outline 0, point 2", {{-2.13462f - 0.05f, 1.20717f, -67.847f}, 0, t0}},
        {"outline 0, bottom", {{-1.58353f - 0.05f, -3.12458f, -68.33f}, 0, 0}},
        {"outline 1, top", {{-4.11038f - 0.05f, 2.79798f, -61.0456f}, 1, 1}},
        {"outline 1, bottom", {{-2.88678f - 0.05f, -4.37434f, -61.6428f}, 1, 0}},
        {"outline 2, top", {{1.8508f + 0.05f, 4.12292f, -67.23f}, 1, 1}},
        {"outline 2, bottom", {{1.21181f + 0.05f, -3.12458f, -68.33f}, 1, 0}},
        {"outline 3, top", {{3.64686f + 0.05f, 2.79798f, -61.0456f}, 0, 1}},
        {"outline 3, point 3", {{3.1967f + 0.05f, -1.50466f, -61.404f}, 0, t3}},
        {"outline 3, bottom", {{2.51504f + 0.05f, -4.37434f, -61.6428f}, 0, 0}},
    };
    for (const auto& p : panelCorners)
        expectDrawn(drawn, p.corner, p.what);
}

TEST_F(SeatNet, HandsBackPartZerosTextureAndMaterialFour)
{
    enterAsTheFrameDoes();
    drawSeatNet();
    EXPECT_EQ(drainGlErrors(), "");

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_NE(meshModels[panelTexturePart].texture, meshModels[netPart].texture) << "the fixture needs two textures";
    EXPECT_EQ(static_cast<GLuint>(bound), meshModels[panelTexturePart].texture) << "the bound texture";
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << "alpha test";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "2D texturing";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S)) << "s generation";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T)) << "t generation";

    // List 4 on both faces: white diffuse, black specular, exponent 100.
    struct Expected {
        GLenum face, what;
        std::vector<float> values;
    };
    const Expected material[] = {
        {GL_FRONT, GL_DIFFUSE, {1, 1, 1, 1}}, {GL_FRONT, GL_SPECULAR, {0, 0, 0, 1}}, {GL_FRONT, GL_SHININESS, {100}},
        {GL_BACK, GL_DIFFUSE, {1, 1, 1, 1}},  {GL_BACK, GL_SPECULAR, {0, 0, 0, 1}},  {GL_BACK, GL_SHININESS, {100}},
    };
    for (const Expected& m : material) {
        std::vector<float> seen(4, -1.0f);
        glGetMaterialfv(m.face, m.what, seen.data());
        seen.resize(m.values.size());
        EXPECT_EQ(seen, m.values) << (m.face == GL_FRONT ? "front " : "back ") << "material 0x" << std::hex << m.what;
    }
}

struct Buffers {
    WindowImage colour;
    std::vector<GLubyte> stencil;
    std::vector<GLfloat> depth;
    // Rows run from the bottom of the window upwards, as glReadPixels delivers them.
    size_t index(int x, int y) const { return static_cast<size_t>(y) * testWindowWidth + x; }
};

Buffers drawFrame()
{
    displayFrame();
    Buffers b;
    b.colour = readShownWindow();
    b.stencil.resize(testWindowWidth * testWindowHeight);
    b.depth.resize(testWindowWidth * testWindowHeight);
    // With the default alignment of 4, rows of single stencil bytes could be padded and run past
    // the end of the vector when the width is not a multiple of 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, b.stencil.data());
    glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_DEPTH_COMPONENT, GL_FLOAT, b.depth.data());
    return b;
}

TEST_F(SeatNet, ItsHolesLeaveNeitherColourNorDepth)
{
    // The floor and the box's shadow on it, with the net's first quad in between: its left half (s
    // below 0.5) over the shadow is a hole, its right half over the lit floor is opaque.
    addFloor(floorPart);
    addBox(boxPart, shadowBoxCentre, shadowBoxHalf);
    rebuildShadowMeshes();
    const float netZ = -20.0f, left = -260.0f, right = -60.0f, bottom = -150.0f, top = 50.0f;
    const Buffers withoutNet = drawFrame();

    MeshModel& net = meshModels[netPart];
    const Vec3f quad[4] = {{left, bottom, netZ}, {left, top, netZ}, {right, top, netZ}, {right, bottom, netZ}};
    net.vertexCount = 8;
    net.normalCount = 8;
    for (int i = 0; i < 4; ++i) {
        net.vertices[i] = quad[i];
        net.normals[i] = {0, 0, 1};
    }
    const Buffers withNet = drawFrame();

    const Vec3f lowerLeft = windowOfModelPoint({left, bottom, netZ});
    const Vec3f upperRight = windowOfModelPoint({right, top, netZ});
    const float middle = windowOfModelPoint({(left + right) / 2, 0, netZ}).x;
    int holePixels = 0, shadowedHolePixels = 0, netPixels = 0, problems = 0;
    for (int y = std::max(0, int(lowerLeft.y) + 2); y < std::min(testWindowHeight, int(upperRight.y) - 2); ++y) {
        for (int x = std::max(0, int(lowerLeft.x) + 2); x < std::min(testWindowWidth, int(upperRight.x) - 2); ++x) {
            const size_t i = withNet.index(x, y);
            const Rgb before = withoutNet.colour.at(x, y), after = withNet.colour.at(x, y);
            std::string problem;
            if (x < middle - 2) {
                ++holePixels;
                shadowedHolePixels += withoutNet.stencil[i] != 0;
                if (after != before || withNet.stencil[i] != withoutNet.stencil[i] ||
                    withNet.depth[i] != withoutNet.depth[i])
                    problem = "through the hole: expected " + describe(before) + ", stencil " +
                              std::to_string(withoutNet.stencil[i]) + ", depth " + std::to_string(withoutNet.depth[i]) +
                              "; got " + describe(after) + ", stencil " + std::to_string(withNet.stencil[i]) +
                              ", depth " + std::to_string(withNet.depth[i]);
            } else if (x > middle + 2) {
                ++netPixels;
                if (after == before)
                    problem = "on the net: still the floor's " + describe(before);
            }
            if (!problem.empty() && ++problems <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << problem;
        }
    }
    EXPECT_EQ(problems, 0);
    EXPECT_GT(shadowedHolePixels, 100) << "shadowed pixels seen through the hole, of " << holePixels;
    EXPECT_GT(netPixels, 100) << "pixels of the net's opaque half";
}

}  // namespace
