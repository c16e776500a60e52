// The shadow pass: the light brought into model space, the state it hands back, the silhouette edges
// it extrudes, and the pixels it darkens in a small scene drawn by the whole frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixture_scene.h"
#include "mesh/mesh_store.h"
#include "scene/frame.h"
#include "shadow/shadow_mesh.h"
#include "shadow/shadow_pass.h"

namespace {

// Checks the shadow pass at three depths: the light position it works from, the edges it extrudes
// from a hand-made mesh, and the pixels of whole frames. The tests work through the program's
// global state (viewState, the shadow meshes, nearPlaneRect, the GL state), so the scene is reset
// before and after each one. Scene tests add geometry first and then rebuild the shadow meshes,
// because the volumes are drawn from those. The silhouette test hooks shadowStripRecorder instead
// and compares what castShadowVolume hands it. The pixel tests draw a frame with and without
// volumes and use the stencil buffer to tell which pixels may differ.
class ShadowPass : public testing::Test {
protected:
    void SetUp() override
    {
        setUpFixtureScene();
        resetScene();
        // Errors left over from setting up are dropped here, so that a test which drains them
        // later sees just its own.
        drainGlErrors();
    }
    void TearDown() override
    {
        // Also runs after an ASSERT has ended a test early. A recorder left in place would go on
        // collecting strips in the tests that follow.
        shadowStripRecorder = nullptr;
        resetScene();
    }
};

TEST_F(ShadowPass, BringsTheLightIntoModelSpace)
{
    const double degree = std::acos(-1.0) / 180.0;
    struct Case {
        const char* view;
        float yaw, pitch, zoom;
        Vec4f expected;
    };
    // The zoom comes off the distance first (2000 - 13 = 1987), then pitch is undone, then yaw.
    // With both at 90, undoing pitch moves the light to (0, 2000, 0), on the yaw axis, where yaw
    // no longer moves it. The other order would end at (-2000, 0, 0).
    const Case cases[] = {
        {"yaw, pitch and zoom 0", 0, 0, 0, {0, 0, 2000, 1}},
        {"the start-up yaw of 40", 40, 0, 0,
         {static_cast<float>(-2000 * std::sin(40 * degree)), 0, static_cast<float>(2000 * std::cos(40 * degree)), 1}},
        {"yaw 90", 90, 0, 0, {-2000, 0, 0, 1}},
        {"pitch 90", 0, 90, 0, {0, 2000, 0, 1}},
        {"zoom 13", 0, 0, 13, {0, 0, 1987, 1}},
        // Together, which shows the order in which they are undone.
        {"yaw 90 and pitch 90", 90, 90, 0, {0, 2000, 0, 1}},
        {"yaw 90 and zoom 13", 90, 0, 13, {-1987, 0, 0, 1}},
    };
    // Float rotations of a point 2000 units away.
    const float tolerance = 2e-3f;
    for (const Case& c : cases) {
        viewState.yaw = c.yaw;
        viewState.pitch = c.pitch;
        viewState.zoom = c.zoom;
        loadFrameModelview();
        const auto before = currentMatrix(GL_MODELVIEW_MATRIX);
        const Vec4f light = lightInModelSpace();
        const std::string seen =
            std::string(c.view) + ": expected " + describe(c.expected) + ", got " + describe(light);
        // Neighbouring floats just below 2000 lie about 0.00012 apart, so the tolerance leaves
        // room for some sixteen such steps of rounding, far less than any wrong angle or order
        // would cause.
        EXPECT_NEAR(light.x, c.expected.x, tolerance) << seen;
        EXPECT_NEAR(light.y, c.expected.y, tolerance) << seen;
        EXPECT_NEAR(light.z, c.expected.z, tolerance) << seen;
        EXPECT_EQ(light.w, 1.0f) << seen;
        // Compared exactly: finding the light must leave the matrix as it was, not merely close to
        // it.
        EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), before) << c.view << ": the modelview matrix changed";
    }
}

TEST_F(ShadowPass, HandsBackTheFrameModelviewAndItsListedState)
{
    addFloor(floorPart);
    addBox(boxPart, shadowBoxCentre, shadowBoxHalf);
    rebuildShadowMeshes();
    viewState.yaw = 40.0f;
    viewState.pitch = -12.5f;
    viewState.zoom = 7.0f;
    // drawShadows is called directly here, not through displayFrame, so the test clears the
    // buffers and loads the modelview itself.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    loadFrameModelview();
    const auto modelview = currentMatrix(GL_MODELVIEW_MATRIX);
    const auto projection = currentMatrix(GL_PROJECTION_MATRIX);

    // Everything the pass must hand back set the other way first, where its input allows it.
    glEnable(GL_TEXTURE_2D);
    // Many of the expected values are also OpenGL's defaults, such as culling off and GL_BACK.
    // Without these opposite settings, a pass that never touched them would meet the expectations
    // too.
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glShadeModel(GL_FLAT);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drainGlErrors();

    drawShadows();
    EXPECT_EQ(drainGlErrors(), "");
    // Exact again: a matrix restored by applying inverse transforms could come back with rounding
    // in it.
    EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), modelview);
    EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), projection);

    struct Expected {
        const char* name;
        GLenum query;
        std::vector<float> values;
    };
    // All values are read as floats, which hold these small enum values exactly and give booleans
    // as 0 or 1. The last row ties in with the pixel tests: black at alpha 0.4, under the blend
    // function listed here, leaves 1 - 0.4 = 0.6 of the colour beneath.
    const Expected state[] = {
        {"matrix mode", GL_MATRIX_MODE, {GL_MODELVIEW}},
        {"lighting", GL_LIGHTING, {1}},
        {"depth writes", GL_DEPTH_WRITEMASK, {1}},
        {"colour writes", GL_COLOR_WRITEMASK, {1, 1, 1, 1}},
        {"depth test", GL_DEPTH_TEST, {1}},
        {"depth function", GL_DEPTH_FUNC, {GL_LEQUAL}},
        {"stencil test", GL_STENCIL_TEST, {0}},
        {"stencil function", GL_STENCIL_FUNC, {GL_NOTEQUAL}},
        {"stencil reference", GL_STENCIL_REF, {0}},
        {"stencil fail", GL_STENCIL_FAIL, {GL_KEEP}},
        {"stencil depth fail", GL_STENCIL_PASS_DEPTH_FAIL, {GL_KEEP}},
        {"stencil depth pass", GL_STENCIL_PASS_DEPTH_PASS, {GL_KEEP}},
        {"blending", GL_BLEND, {0}},
        {"blend source", GL_BLEND_SRC, {GL_SRC_ALPHA}},
        {"blend destination", GL_BLEND_DST, {GL_ONE_MINUS_SRC_ALPHA}},
        {"face culling", GL_CULL_FACE, {0}},
        {"culled face", GL_CULL_FACE_MODE, {GL_BACK}},
        {"front face", GL_FRONT_FACE, {GL_CCW}},
        {"2D texturing", GL_TEXTURE_2D, {0}},
        {"s generation", GL_TEXTURE_GEN_S, {0}},
        {"t generation", GL_TEXTURE_GEN_T, {0}},
        {"shading", GL_SHADE_MODEL, {GL_SMOOTH}},
        {"current colour", GL_CURRENT_COLOR, {0, 0, 0, 0.4f}},
    };
    for (const Expected& e : state) {
        // glGetFloatv writes as many values as the query has, whatever the size of the buffer. A
        // row must therefore list them all, four for the colour mask and the current colour, or
        // the call writes past the end.
        std::vector<float> seen(e.values.size());
        glGetFloatv(e.query, seen.data());
        EXPECT_EQ(seen, e.values) << e.name;
    }
    // OpenGL reports a mask of all ones clamped to a signed int; what counts is every stencil bit.
    GLint mask = 0, bits = 0;
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &mask);
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    // With 8 stencil bits this is 255, and a reported mask of 0x7fffffff still has all of those
    // bits set.
    const GLint allBits = (1 << bits) - 1;
    EXPECT_EQ(mask & allBits, allBits) << "stencil mask " << mask << " with " << bits << " stencil bits";
}

// The strips castShadowVolume draws, with the culled face and stencil step in force at each.
struct RecordedStrip {
    // In triangle strip order: the edge's first corner, that corner extruded, the second corner,
    // that one extruded.
    Vec3f v[4];
    GLint culled;
    GLint stencilStep;
};
std::vector<RecordedStrip> recordedStrips;

// Asks OpenGL for the state at the moment of the call, which is an error between glBegin and
// glEnd, so the hook has to be called outside such a pair.
void recordStrip(const Vec3f strip[4])
{
    RecordedStrip r;
    // The parameter is really a pointer, so the size has to come from the member array; sizeof
    // strip would be that of a pointer.
    std::memcpy(r.v, strip, sizeof r.v);
    glGetIntegerv(GL_CULL_FACE_MODE, &r.culled);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &r.stencilStep);
    recordedStrips.push_back(r);
}

// Exact comparison, which suits the whole-number coordinates used here. A NaN coordinate never
// matches.
bool samePoint(const Vec3f& a, const Vec3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

ShadowMesh testMesh;  // far too large for the stack

TEST_F(ShadowPass, ExtrudesTheSilhouetteOfTheLitTriangles)
{
    const Vec3f points[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const float nan = std::nanf("");
    struct Triangle {
        uint32_t corner[3];
        // Entry k belongs to the edge from corner k to the next one. It holds the number of the
        // triangle across that edge, counted from 1, and 0 means there is none.
        uint32_t neighbour[3];
    };
    struct Edge {
        int from, to;  // indices into points
    };
    struct Case {
        const char* name;
        std::vector<Triangle> triangles;
        Vec4f light;
        std::vector<int> lit;
        std::vector<Edge> silhouette;  // in drawing order, the same in each pass
    };
    // A triangle is lit only when the light is strictly in front of it, so a light in its plane or
    // a NaN gives unlit and no strips. An edge is drawn when nothing lit lies across it: two lit
    // triangles drop their shared edge, while a lit one beside an unlit one keeps it. In the last
    // case the order 1, 2, 3 turns the second triangle away from the light.
    const Case cases[] = {
        {"one lit triangle", {{{0, 1, 2}, {0, 0, 0}}}, {0, 0, 2000, 1}, {1}, {{0, 1}, {1, 2}, {2, 0}}},
        {"the light in the triangle's plane", {{{0, 1, 2}, {0, 0, 0}}}, {0, 0, 0, 1}, {0}, {}},
        {"a light that is not a number", {{{0, 1, 2}, {0, 0, 0}}}, {nan, 0, 2000, 1}, {0}, {}},
        {"two lit triangles sharing the edge 1-2",
         {{{0, 1, 2}, {0, 2, 0}}, {{1, 3, 2}, {0, 0, 1}}},
         {0, 0, 2000, 1},
         {1, 1},
         {{0, 1}, {2, 0}, {1, 3}, {3, 2}}},
        {"a lit and an unlit triangle sharing the edge 1-2",
         {{{0, 1, 2}, {0, 2, 0}}, {{1, 2, 3}, {1, 0, 0}}},
         {0, 0, 2000, 1},
         {1, 0},
         {{0, 1}, {1, 2}, {2, 0}}},
    };
    shadowStripRecorder = recordStrip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one mesh serves every case, so lit flags, neighbours and planes of the case before
        // must go.
        std::memset(&testMesh, 0, sizeof testMesh);
        std::memcpy(testMesh.points, points, sizeof points);
        testMesh.planeCount = static_cast<uint32_t>(c.triangles.size());
        for (size_t i = 0; i < c.triangles.size(); ++i) {
            ShadowPlane& plane = testMesh.planes[i];
            std::memcpy(plane.corner, c.triangles[i].corner, sizeof plane.corner);
            std::memcpy(plane.neighbour, c.triangles[i].neighbour, sizeof plane.neighbour);
            // Needs the points and this plane's corners in place, hence its position after the
            // copies.
            computePlaneEquation(testMesh, plane);
        }
        recordedStrips.clear();
        castShadowVolume(testMesh, c.light);

        for (size_t i = 0; i < c.lit.size(); ++i)
            EXPECT_EQ(testMesh.planes[i].lit, c.lit[i]) << "lit flag of triangle " << i;
        const size_t perPass = c.silhouette.size();
        // Must end the test on a mismatch: the loop below indexes the silhouette modulo perPass,
        // which would divide by zero if strips turned up where none are expected.
        ASSERT_EQ(recordedStrips.size(), 2 * perPass) << "strips in both passes together";
        for (size_t i = 0; i < recordedStrips.size(); ++i) {
            const RecordedStrip& strip = recordedStrips[i];
            const bool firstPass = i < perPass;
            const Edge& edge = c.silhouette[i % perPass];
            // Front faces that pass the depth test add one and back faces take one away. A surface
            // inside a volume has just the front face before it and keeps a count of 1; behind the
            // whole volume the two cancel.
            EXPECT_EQ(strip.culled, firstPass ? GL_BACK : GL_FRONT) << "strip " << i;
            EXPECT_EQ(strip.stencilStep, firstPass ? GL_INCR : GL_DECR) << "strip " << i;
            EXPECT_TRUE(samePoint(strip.v[0], points[edge.from]) && samePoint(strip.v[2], points[edge.to]))
                << "strip " << i << ": expected the edge " << describe(points[edge.from]) << " to "
                << describe(points[edge.to]) << ", got " << describe(strip.v[0]) << " to " << describe(strip.v[2]);
        }
    }
    // The extrusion itself, for edge 0 of the lit triangle: each corner 101 times as far from the light.
    std::memset(&testMesh, 0, sizeof testMesh);
    std::memcpy(testMesh.points, points, sizeof points);
    testMesh.planeCount = 1;
    // corner[0] and the neighbours stay 0 from the memset, so this is triangle 0, 1, 2 with
    // nothing across any edge.
    testMesh.planes[0].corner[1] = 1;
    testMesh.planes[0].corner[2] = 2;
    computePlaneEquation(testMesh, testMesh.planes[0]);
    recordedStrips.clear();
    castShadowVolume(testMesh, {0, 0, 2000, 1});
    ASSERT_FALSE(recordedStrips.empty());
    // For corner (1, 0, 0) the way from the light is (1, 0, -2000). A hundred times that, added to
    // the corner, gives (101, 0, -200000).
    const Vec3f expected[4] = {{0, 0, 0}, {0, 0, -200000}, {1, 0, 0}, {101, 0, -200000}};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(samePoint(recordedStrips[0].v[k], expected[k]))
            << "vertex " << k << " of edge 0's strip: expected " << describe(expected[k]) << ", got "
            << describe(recordedStrips[0].v[k]);
}

// The whole frame drawn twice, with and without shadow volumes; the window as shown after the swap
// and the stencil buffer that the shadow pass left.
struct DrawnFrame {
    WindowImage shadowed;
    WindowImage unshadowed;
    std::vector<GLubyte> stencil;
    // Drops the fractions to find the pixel, with row 0 at the bottom as glReadPixels delivers it.
    // There is no range check, so the point must fall inside the window.
    int stencilAt(const Vec3f& window) const
    {
        return stencil[static_cast<int>(window.y) * testWindowWidth + static_cast<int>(window.x)];
    }
};

// Leaves all shadow meshes empty, so a further frame with shadows needs them rebuilt.
DrawnFrame drawWithAndWithoutShadows()
{
    DrawnFrame frame;
    rebuildShadowMeshes();
    displayFrame();
    frame.shadowed = readShownWindow();
    frame.stencil.resize(testWindowWidth * testWindowHeight);
    // The default alignment of 4 would pad rows whose width is not a multiple of 4 and overrun the
    // tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Has to come before the second displayFrame, since the counts wanted are those of the frame
    // with volumes.
    glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, frame.stencil.data());

    for (int part = 0; part < MaxParts; ++part)
        shadowMeshes[part].planeCount = 0;
    displayFrame();
    frame.unshadowed = readShownWindow();
    // On a black floor 0.6 of the colour equals the colour, and the comparison would prove
    // nothing.
    const Rgb centre = frame.unshadowed.at(testWindowWidth / 2, testWindowHeight / 2);
    EXPECT_GT(centre[1], 100) << "the lit floor at the window's centre is " << describe(centre)
                              << ", too dark for a darkening to show";
    return frame;
}

// Where the stencil count is not 0 a pixel is 0.6 of its lit colour, once however many volumes
// reach it; everywhere else it is exactly the lit colour. Returns the number of darkened pixels.
int expectDarkenedWhereStencilled(const DrawnFrame& frame)
{
    int darkened = 0, mismatches = 0;
    for (int y = 0; y < testWindowHeight; ++y) {
        for (int x = 0; x < testWindowWidth; ++x) {
            const Rgb lit = frame.unshadowed.at(x, y);
            const Rgb seen = frame.shadowed.at(x, y);
            // The stencil decides which rule applies. A lit value of 200 must become 120, give or
            // take 1 for rounding; darkened twice it would be 72 and fail.
            const bool inside = frame.stencil[y * testWindowWidth + x] != 0;
            bool ok = true;
            for (int c = 0; c < 3; ++c)
                ok = ok && (inside ? std::fabs(seen[c] - 0.6 * lit[c]) <= 1.0 : seen[c] == lit[c]);
            darkened += inside;
            // The short circuit counts every bad pixel but prints just the first five, so a wholly
            // wrong frame does not flood the log.
            if (!ok && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") with stencil "
                              << int(frame.stencil[y * testWindowWidth + x]) << ": lit " << describe(lit)
                              << ", expected " << (inside ? "0.6 of it" : "the same") << ", got " << describe(seen);
        }
    }
    EXPECT_EQ(mismatches, 0);
    return darkened;
}

TEST_F(ShadowPass, DarkensWhatTheBoxShadowsOnTheFloorOnce)
{
    addFloor(floorPart);
    addBox(boxPart, shadowBoxCentre, shadowBoxHalf);
    const Vec3f shadowCentre = windowOfModelPoint(shadowOnFloor(shadowBoxCentre));
    const Vec3f farFromIt = windowOfModelPoint({150.0f, 100.0f, floorZ});
    const DrawnFrame frame = drawWithAndWithoutShadows();

    EXPECT_EQ(frame.stencilAt(shadowCentre), 1) << "inside the box's shadow";
    EXPECT_EQ(frame.stencilAt(farFromIt), 0) << "far from it";
    // The minimum keeps the check from passing on a frame where nothing was stencilled at all.
    EXPECT_GT(expectDarkenedWhereStencilled(frame), 100) << "darkened pixels";
}

TEST_F(ShadowPass, DarkensPixelsInTwoVolumesOnce)
{
    addFloor(floorPart);
    // A second box, 15 units higher, in another casting part: their shadows overlap in a band.
    const Vec3f upper = {shadowBoxCentre.x, shadowBoxCentre.y + shadowBoxHalf, shadowBoxCentre.z};
    addBox(boxPart, shadowBoxCentre, shadowBoxHalf);
    addBox(parts::bowSternLine, upper, shadowBoxHalf);
    const DrawnFrame frame = drawWithAndWithoutShadows();

    // With a half size of 15 this is 7.5. Measured from the first box's centre, the boxes span -15
    // to 15 and 0 to 30, so the probes at -7.5, 7.5 and 22.5 fall in the first alone, both, and
    // the second alone.
    const float step = shadowBoxHalf / 2;
    struct Probe {
        const char* where;
        Vec3f inBox;  // a point of the boxes whose shadow is probed
        int count;
    };
    const Probe probes[] = {
        {"the first box's shadow alone", {shadowBoxCentre.x, shadowBoxCentre.y - step, shadowBoxCentre.z}, 1},
        {"both shadows", {shadowBoxCentre.x, shadowBoxCentre.y + step, shadowBoxCentre.z}, 2},
        {"the second box's shadow alone", {upper.x, upper.y + step, upper.z}, 1},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(frame.stencilAt(windowOfModelPoint(shadowOnFloor(p.inBox))), p.count) << p.where;
    // Pixels with a count of 2 must still show 0.6 of the lit colour, not 0.36. The returned
    // number is not needed, as the probes have already shown that there are shadows.
    expectDarkenedWhereStencilled(frame);
}

TEST_F(ShadowPass, NothingDarkensWithoutACaster)
{
    struct Case {
        const char* name;
        int partOfBox;
        bool nearPlaneKnown;
    };
    const Case cases[] = {
        // The outer hull receives shadows but casts none: the box as part of it leaves no shadow.
        {"the box in the outer hull beside the floor", parts::outerHull, true},
        // Before the first reshape the darkening rectangle has no area.
        {"nearPlaneRect all zero", boxPart, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the box of the case before would still be in the scene and cast its shadow.
        resetScene();
        addFloor(floorPart);
        addBox(c.partOfBox, shadowBoxCentre, shadowBoxHalf);
        if (!c.nearPlaneKnown)
            nearPlaneRect = {};
        const Vec3f shadowCentre = windowOfModelPoint(shadowOnFloor(shadowBoxCentre));
        const DrawnFrame frame = drawWithAndWithoutShadows();
        // In the second case the volume is still counted, giving 1; it is the darkening that has
        // no area to cover. That is why the two images are compared directly below, and not by way
        // of the stencil.
        EXPECT_EQ(frame.stencilAt(shadowCentre), c.partOfBox == parts::outerHull ? 0 : 1) << "stencil count where the shadow would be";
        EXPECT_EQ(differences(frame.unshadowed, frame.shadowed), "");
    }
}

}  // namespace
