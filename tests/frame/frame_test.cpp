// The frame: what each part sends to OpenGL, the texture each textured part shows and the texture
// coordinates it gets, the normal lines and the frames-per-second text, and the toggles for them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "fixture_scene.h"
#include "mesh/mesh_store.h"
#include "scene/frame.h"
#include "scene/overlay.h"

namespace {

class Frame : public testing::Test {
protected:
    void SetUp() override
    {
        setUpFixtureScene();
        resetScene();
    }
    void TearDown() override { resetScene(); }
};

// The vertices of every polygon OpenGL was sent that lie at a window position.
std::vector<FeedbackVertex> polygonVerticesAt(const std::vector<FeedbackItem>& items, const Vec3f& window)
{
    std::vector<FeedbackVertex> found;
    for (const FeedbackItem& item : items)
        if (item.token == GL_POLYGON_TOKEN)
            for (const FeedbackVertex& v : item.vertices)
                if (std::fabs(v.x - window.x) < 0.01f && std::fabs(v.y - window.y) < 0.01f)
                    found.push_back(v);
    return found;
}

std::vector<FeedbackItem> lines(const std::vector<FeedbackItem>& items)
{
    std::vector<FeedbackItem> found;
    for (const FeedbackItem& item : items)
        if (item.token == GL_LINE_TOKEN || item.token == GL_LINE_RESET_TOKEN)
            found.push_back(item);
    return found;
}

// A triangle in the upper left of the view, on vertices 8 to 10, clear of the seat net's corners
// (vertices 0 to 7) and of the side panels at the centre.
const Vec3f upperLeft[3] = {{-150, 60, 0}, {-100, 60, 0}, {-125, 100, 0}};

void addUpperLeftTriangle(int part, Vec3f normal)
{
    MeshModel& m = meshModels[part];
    m.vertexCount = 11;
    m.normalCount = 1;
    m.normals[0] = normal;
    m.faceCount = 1;
    for (int k = 0; k < 3; ++k) {
        m.vertices[8 + k] = upperLeft[k];
        m.faces[0].corner[k] = {8 + k, 0, 0};
    }
}

TEST_F(Frame, APartEmitsOneTriangleForEachFaceAndNothingWithoutFaces)
{
    for (int part : {parts::outerHull, parts::innerHull, parts::ribEnds, parts::cups}) {
        SCOPED_TRACE("part " + std::to_string(part));
        addUpperLeftTriangle(part, {0, 0, 1});
        loadFrameModelview();
        EXPECT_EQ(captureFeedback([&] { drawMeshModel(part); }).size(), 1u) << "with one face";
        // The face's data stays in the arrays; only the count says there is none.
        meshModels[part].faceCount = 0;
        EXPECT_EQ(captureFeedback([&] { drawMeshModel(part); }).size(), 0u) << "with no faces";
    }
}

TEST_F(Frame, TexturedPartsGetStoredOrGeneratedCoordinates)
{
    const Vec3f corners[3] = {{-40, -30, 0}, {40, -30, 0}, {0, 35, 0}};
    const Vec2f stored[3] = {{0.125f, 0.25f}, {0.5f, 0.75f}, {0.875f, 0.375f}};
    struct Case {
        int part;
        bool generated;  // s and t from the model's x and y; else the stored coordinates
    };
    for (const Case c : {Case{4, false}, Case{6, false}, Case{7, true}, Case{9, true}}) {
        SCOPED_TRACE("part " + std::to_string(c.part));
        resetScene();
        MeshModel& m = meshModels[c.part];
        m.vertexCount = 3;
        m.normalCount = 1;
        m.normals[0] = {0, 0, 1};
        m.faceCount = 1;
        for (int k = 0; k < 3; ++k) {
            m.vertices[k] = corners[k];
            m.texCoords[k] = stored[k];
            m.faces[0].corner[k] = {k, 0, 0};
        }
        const auto items = captureFeedback(displayFrame);
        for (int k = 0; k < 3; ++k) {
            const Vec2f expected = c.generated ? Vec2f{corners[k].x, corners[k].y} : stored[k];
            const auto found = polygonVerticesAt(items, windowOfModelPoint(corners[k]));
            ASSERT_FALSE(found.empty()) << "no vertex drawn at corner " << k;
            for (const FeedbackVertex& v : found)
                EXPECT_TRUE(v.s == expected.s && v.t == expected.t)
                    << "corner " << k << ": expected (" << expected.s << ", " << expected.t << "), got (" << v.s
                    << ", " << v.t << ")";
        }
    }
}

TEST_F(Frame, EachTexturedPartShowsItsOwnTexture)
{
    // A square facing the viewer, alone in the part; the colour at its centre.
    auto colourOfSquareIn = [](int part) {
        resetScene();
        addQuad(part, {-40, -40, 0}, {40, -40, 0}, {40, 40, 0}, {-40, 40, 0}, {0, 0, 1});
        displayFrame();
        return readShownWindow().at(testWindowWidth / 2 + 20, testWindowHeight / 2 + 20);
    };
    // With a white lit colour (the light is straight ahead, so the highlight saturates), a textured
    // pixel is its texel; a plain part keeps its material's colour.
    const Rgb plainGunwale = colourOfSquareIn(parts::gunwale);
    struct Case {
        int part;
        Rgb expected;
        const char* what;
    };
    const Case cases[] = {
        {parts::innerHull, birchTexel, "birch"},
        {parts::seats, plainGunwale, "no texture after the inner hull's, like the gunwale with the same material"},
        {parts::ribs, spruceTexel, "spruce"},
        {parts::ribEnds, spruceTexel, "spruce, the texture of the ribs"},
        {parts::tumpLine, leatherTexel, "leather"},
    };
    for (const Case& c : cases) {
        const Rgb seen = colourOfSquareIn(c.part);
        bool close = true;
        for (int i = 0; i < 3; ++i)
            close = close && std::abs(seen[i] - c.expected[i]) <= 2;
        EXPECT_TRUE(close) << "part " << c.part << " should show " << c.what << ": expected " << describe(c.expected)
                           << ", got " << describe(seen);
    }
}

TEST_F(Frame, SeatNetFacesAreNotDrawnButGetNormalLines)
{
    const Vec3f normal = {2, 0, 0};
    const Vec3f lineEnd = {upperLeft[0].x + 5 * normal.x, upperLeft[0].y, upperLeft[0].z};
    for (int part : {parts::seats, parts::seatNet}) {
        SCOPED_TRACE("the triangle in part " + std::to_string(part));
        resetScene();
        addUpperLeftTriangle(part, normal);
        showNormals = 1;
        const auto items = captureFeedback(displayFrame);

        const bool drawn = !polygonVerticesAt(items, windowOfModelPoint(upperLeft[1])).empty();
        EXPECT_EQ(drawn, part != parts::seatNet) << "the triangle drawn as a face";
        const auto normalLines = lines(items);
        ASSERT_EQ(normalLines.size(), 1u);
        const Vec3f from = windowOfModelPoint(upperLeft[0]), to = windowOfModelPoint(lineEnd);
        const FeedbackVertex& a = normalLines[0].vertices[0];
        const FeedbackVertex& b = normalLines[0].vertices[1];
        EXPECT_TRUE(std::fabs(a.x - from.x) < 0.01f && std::fabs(a.y - from.y) < 0.01f &&
                    std::fabs(b.x - to.x) < 0.01f && std::fabs(b.y - to.y) < 0.01f)
            << "expected a line from " << describe(from) << " to " << describe(to) << ", got one from (" << a.x
            << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
    }
}

// Model points and normals moved so that, under the view (yaw, pitch, zoom), they lie where they lay
// in eye space under the view of the front.
void moveIntoView(float yaw, float pitch, float zoom)
{
    const double degree = std::acos(-1.0) / 180.0;
    const double cy = std::cos(-yaw * degree), sy = std::sin(-yaw * degree);
    const double cp = std::cos(-pitch * degree), sp = std::sin(-pitch * degree);
    auto undo = [&](Vec3f& v, double shift) {
        const double x = v.x, y = v.y, z = v.z - shift;
        const double y1 = cp * y - sp * z, z1 = sp * y + cp * z;  // about x by -pitch
        v = {static_cast<float>(cy * x + sy * z1), static_cast<float>(y1), static_cast<float>(-sy * x + cy * z1)};
    };
    for (int part = 0; part < partCount; ++part) {
        MeshModel& m = meshModels[part];
        for (int i = 0; i < m.vertexCount; ++i)
            undo(m.vertices[i], zoom);
        for (int i = 0; i < m.normalCount; ++i)
            undo(m.normals[i], 0.0);
    }
}

TEST_F(Frame, TurningTheViewTurnsTheModelButNeitherTheLightNorTheShadows)
{
    addFloor(floorPart);
    addBox(boxPart, shadowBoxCentre, shadowBoxHalf);
    rebuildShadowMeshes();
    displayFrame();
    const WindowImage front = readShownWindow();
    const Vec3f shadow = windowOfModelPoint(shadowOnFloor(shadowBoxCentre));
    EXPECT_LT(front.at(shadow)[1], front.at(testWindowWidth / 2, testWindowHeight / 2)[1] * 0.7)
        << "the front view shows the box's shadow";

    // The same scene in eye space, reached through a turned and zoomed view: light 0 stays with the
    // viewer, and the shadow pass brings it into the model by undoing this very view.
    const float yaw = 30.0f, pitch = 20.0f, zoom = 10.0f;
    moveIntoView(yaw, pitch, zoom);
    rebuildShadowMeshes();
    viewState.yaw = yaw;
    viewState.pitch = pitch;
    viewState.zoom = zoom;
    displayFrame();
    const WindowImage turned = readShownWindow();

    int different = 0;
    for (int y = 0; y < testWindowHeight; ++y)
        for (int x = 0; x < testWindowWidth; ++x) {
            const Rgb a = front.at(x, y), b = turned.at(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(a[c] - b[c]) > 1) {
                    if (++different <= 5)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << "): front view " << describe(a)
                                      << ", turned view " << describe(b);
                    break;
                }
        }
    // Float rounding of the moved corners may flip a pixel on an edge, no more.
    EXPECT_LE(different, 20) << "pixels that differ by more than one step";
}

TEST_F(Frame, EndsWithMaterialOneAndTheViewInForce)
{
    viewState.yaw = 30.0f;
    viewState.pitch = 20.0f;
    viewState.zoom = 10.0f;
    loadFrameModelview();
    const auto modelview = currentMatrix(GL_MODELVIEW_MATRIX);
    glLoadIdentity();
    displayFrame();
    EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), modelview) << "the camera, then zoom, pitch and yaw";
    const std::vector<float> expectedDiffuse = {0.01f, 0.35f, 0.11f, 1}, expectedSpecular = {0.2f, 0.2f, 0.2f, 1};
    std::vector<float> diffuse(4), specular(4);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse.data());
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular.data());
    EXPECT_EQ(diffuse, expectedDiffuse) << "material list 1's diffuse";
    EXPECT_EQ(specular, expectedSpecular) << "material list 1's specular";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "2D texturing";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S)) << "s generation";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T)) << "t generation";
}

double fixedClock()
{
    return 1.7e9;
}

TEST_F(Frame, NormalLinesAndTheFigureOnlyForTheirExactValues)
{
    addQuad(parts::outerHull, {-40, -40, 0}, {40, -40, 0}, {40, 40, 0}, {-40, 40, 0}, {0, 0, 1});
    addUpperLeftTriangle(parts::cups, {0, 1, 0});
    const int faces = 3;
    const auto wallClock = fpsClock;
    fpsClock = fixedClock;
    for (int value : {-2, -1, 0, 1, 2}) {
        SCOPED_TRACE("toggle value " + std::to_string(value));
        showNormals = value;
        showFps = 1;
        EXPECT_EQ(static_cast<int>(lines(captureFeedback(displayFrame)).size()), value == 1 ? faces : 0)
            << "normal lines";
        showNormals = -1;
        showFps = value;
        const int glyphs = countTokens(captureFeedback(displayFrame), GL_BITMAP_TOKEN);
        // Every character of the figure's text, first in black and then in white.
        EXPECT_EQ(glyphs, value == -1 ? 2 * static_cast<int>(std::strlen(fpsText)) : 0) << "glyphs";
        if (value == -1) {
            EXPECT_GT(glyphs, 0);
        }
    }
    fpsClock = wallClock;
}

}  // namespace
