// The scene set-up, run once on small fixture parts and bitmaps: the material lists, the lights, the
// lasting state, which texture lands in which part, and the texture coordinates.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "picture.h"
#include "texture_readback.h"
#include "working_folder.h"
#include "gl_probe.h"
#include "mesh/mesh_store.h"
#include "scene/cylinder_coords.h"
#include "scene/scene_setup.h"
#include "shadow/shadow_mesh.h"
#include "mesh/parts.h"

namespace {

// An empty rgb in the picture stands for a gradient of the given size; pictureOf fills it in.
struct TextureFile {
    const char* name;
    int part;
    bool keyed;
    Picture picture;
};

// Each file its own size and colours. leather.bmp is 5 wide: it comes after the first keyed file,
// whose alignment of 1 it must be uploaded under.
const TextureFile textureFiles[] = {
    {"birch.bmp", parts::innerHull, false, {4, 2, {200, 100, 50, 201, 101, 51, 202, 102, 52, 203, 103, 53,
                                                   210, 110, 60, 211, 111, 61, 212, 112, 62, 213, 113, 63}}},
    {"spruce.bmp", parts::ribs, false, {8, 1, {}}},
    {"kkk.bmp", parts::sidePanelTextureSlot, true, {3, 2, {0, 0, 0, 9, 9, 9, 255, 0, 255, 1, 1, 1, 40, 50, 60, 255, 255, 0}}},
    {"leather.bmp", parts::tumpLine, false, {5, 3, {}}},
    {"theseat.bmp", parts::seatNet, true, {2, 2, {0, 128, 255, 70, 80, 90, 100, 100, 100, 0, 0, 0}}},
};

Picture pictureOf(const TextureFile& file)
{
    // Called both to write the file and to check the texture, so the two sides cannot drift apart.
    return file.picture.rgb.empty() ? gradient(file.picture.width, file.picture.height) : file.picture;
}

// Three vertices off the cylinder axis, one face: enough for coordinates and a shadow mesh.
void loadFixturePart(int part)
{
    MeshModel& m = meshModels[part];
    // The zeroed texture name and coordinates are what later tests expect of parts the set-up
    // leaves alone.
    std::memset(&m, 0, sizeof m);
    // Shifts the whole triangle along x, so the parts' vertices differ while their edges, and with
    // them the face normal, stay the same. Part 2 gets (2, 0, -10), (6, 3, 20) and (2, 9, 50).
    const float p = static_cast<float>(part);
    m.vertexCount = 3;
    m.vertices[0] = {p, 0, -10};
    m.vertices[1] = {p + 4, 3, 20};
    m.vertices[2] = {p, 9, 50};
    m.faceCount = 1;
    for (int k = 0; k < 3; ++k)
        m.faces[0].corner[k].vertexIndex = k;
}

// The channels differ from each other and from the black clear colour the set-up must leave, so a
// clear or swapped channels would show. The two variables below are filled once, right after
// initScene, because later tests raise errors of their own.
const Rgb unclearedBack{128, 64, 192};
std::string errorsOfInitScene;
Rgb backPixelAfterInitScene;

// SetUpTestSuite runs once, before the first test, and all tests then share one GL state. A test
// must therefore set up whatever it depends on and leave alone what LastingState and Lights read.
class SceneSetup : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Must come before initScene, which derives texture coordinates and shadow meshes from
        // these vertices.
        for (int part = 0; part < MaxParts; ++part)
            loadFixturePart(part);
        // Must exist before the bitmaps are written, as their names are relative to the working
        // directory, and must last until initScene has read them. It goes when this function
        // returns; the tests look only at the textures already in GL.
        WorkingFolder folder;
        for (const TextureFile& file : textureFiles)
            writeBitmap(file.name, pictureOf(file));

        // Unlike what the set-up must leave, so that each check of it can fail.
        glDrawBuffer(GL_BACK);
        glClearColor(unclearedBack[0] / 255.0f, unclearedBack[1] / 255.0f, unclearedBack[2] / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearDepth(0.5);
        glClearStencil(5);
        glDepthFunc(GL_ALWAYS);
        glShadeModel(GL_FLAT);
        glCullFace(GL_FRONT);
        // Only after the clear above, which had to reach the back buffer. LastingState expects
        // GL_BACK, so the set-up has to select it itself.
        glDrawBuffer(GL_FRONT);
        // Leaves no error from the lines above to be counted against initScene.
        drainGlErrors();

        initScene();

        errorsOfInitScene = drainGlErrors();
        backPixelAfterInitScene = readPixel(GL_BACK, 5, 5);
    }
};

// With bothFaces false the list may touch the front only, and the back must keep the sentinel
// values.
struct MaterialRow {
    GLuint list;
    bool bothFaces;
    GLfloat diffuse[4];
    GLfloat specular[4];
    GLfloat shininess;  // 200 is rejected: the exponent in force stays
};

const MaterialRow materialRows[] = {
    {1, false, {0.01f, 0.35f, 0.11f, 1}, {0.2f, 0.2f, 0.2f, 1}, 100},
    {2, true, {0.88f, 0.55f, 0, 1}, {1, 1, 1, 1}, 50},
    {3, true, {0.84f, 0.59f, 0.35f, 1}, {1, 1, 1, 1}, 200},
    {4, true, {1, 1, 1, 1}, {0, 0, 0, 1}, 100},
    {5, false, {0.19f, 0.05f, 0, 1}, {0.9f, 0.9f, 0.9f, 1}, 50},
    {6, false, {0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}, 100},
};

// Neither this colour nor the exponent below occurs in materialRows, so a value that a list fails
// to set cannot pass for one it did set.
const GLfloat sentinelColour[4] = {0.3f, 0.4f, 0.5f, 0.6f};
constexpr GLfloat sentinelShininess = 7;

void expectVector(GLenum face, GLenum what, const GLfloat* expected, const char* label)
{
    // No expected component is negative, so a query that writes nothing fails the comparison.
    GLfloat observed[4] = {-1, -1, -1, -1};
    glGetMaterialfv(face, what, observed);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(observed[i], expected[i]) << label << (face == GL_FRONT ? " front" : " back") << "[" << i << "]";
}

GLfloat shininessOf(GLenum face)
{
    GLfloat value = -1;
    glGetMaterialfv(face, GL_SHININESS, &value);
    return value;
}

TEST_F(SceneSetup, EachListSetsItsRow)
{
    for (const MaterialRow& row : materialRows) {
        SCOPED_TRACE("list " + std::to_string(row.list));
        // Reset for each row, so nothing a previous list set can satisfy this one.
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, sentinelColour);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, sentinelColour);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, sentinelShininess);
        drainGlErrors();

        glCallList(row.list);

        const bool rejected = row.shininess > 128;
        EXPECT_EQ(drainGlErrors(), rejected ? "0x0501 " : "") << "GL_INVALID_VALUE only for the exponent over 128";
        // List 1 should leave 100 in front and 7 behind, list 2 should leave 50 on both, and list
        // 3, whose 200 GL refuses, the sentinel 7 on both.
        const GLfloat keptShininess = rejected ? sentinelShininess : row.shininess;
        expectVector(GL_FRONT, GL_DIFFUSE, row.diffuse, "diffuse");
        expectVector(GL_FRONT, GL_SPECULAR, row.specular, "specular");
        EXPECT_EQ(shininessOf(GL_FRONT), keptShininess) << "front shininess";
        expectVector(GL_BACK, GL_DIFFUSE, row.bothFaces ? row.diffuse : sentinelColour, "diffuse");
        expectVector(GL_BACK, GL_SPECULAR, row.bothFaces ? row.specular : sentinelColour, "specular");
        EXPECT_EQ(shininessOf(GL_BACK), row.bothFaces ? keptShininess : sentinelShininess) << "back shininess";
    }
}

TEST_F(SceneSetup, ListThreeKeepsTheExponentInForce)
{
    glCallList(2);
    glCallList(3);
    EXPECT_EQ(shininessOf(GL_FRONT), 50) << "after list 2";
    EXPECT_EQ(shininessOf(GL_BACK), 50) << "after list 2";
    // List 6 sets the front only, so the back is not looked at after it.
    glCallList(6);
    glCallList(3);
    EXPECT_EQ(shininessOf(GL_FRONT), 100) << "after list 6";
    // Each call of list 3 leaves GL_INVALID_VALUE pending; it is cleared here so that it does not
    // reach a later check.
    drainGlErrors();
}

// Taking the array by reference keeps its length in the type: anything but four floats does not
// compile.
void expectLight(GLenum light, GLenum what, const GLfloat (&expected)[4], const char* label)
{
    GLfloat observed[4] = {-1, -1, -1, -1};
    glGetLightfv(light, what, observed);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(observed[i], expected[i]) << label << "[" << i << "]";
}

TEST_F(SceneSetup, Lights)
{
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat black[4] = {0, 0, 0, 1};
    // The fourth component 0 makes this a direction, not a place. GL transforms it by the
    // modelview matrix in force when it is set and returns the result, so reading the same numbers
    // back means that matrix left it unchanged.
    const GLfloat light1Direction[4] = {-10, 100, 0, 0};
    expectLight(GL_LIGHT0, GL_AMBIENT, white, "light 0 ambient");
    expectLight(GL_LIGHT0, GL_DIFFUSE, white, "light 0 diffuse");
    expectLight(GL_LIGHT0, GL_SPECULAR, white, "light 0 specular");
    expectLight(GL_LIGHT1, GL_AMBIENT, black, "light 1 ambient");
    expectLight(GL_LIGHT1, GL_DIFFUSE, black, "light 1 diffuse");
    expectLight(GL_LIGHT1, GL_SPECULAR, white, "light 1 specular");

    // Kept in eye space: a view set afterwards does not move it.
    glMatrixMode(GL_MODELVIEW);
    // Pushed and popped so that the trial view does not stay behind for the other tests.
    glPushMatrix();
    glTranslatef(3, -200, 7);
    glRotatef(40, 0, 1, 0);
    glRotatef(-25, 1, 0, 0);
    expectLight(GL_LIGHT1, GL_POSITION, light1Direction, "light 1 position");
    glPopMatrix();
}

TEST_F(SceneSetup, LastingState)
{
    for (GLenum capability : {GL_LIGHTING, GL_LIGHT0, GL_LIGHT1, GL_DEPTH_TEST, GL_CULL_FACE})
        EXPECT_TRUE(glIsEnabled(capability)) << "capability 0x" << std::hex << capability;
    for (GLenum capability : {GL_LIGHT2, GL_COLOR_MATERIAL, GL_NORMALIZE, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
        EXPECT_FALSE(glIsEnabled(capability)) << "capability 0x" << std::hex << capability;
    // SetUpTestSuite set the first five of these to something else, so those pass only if the
    // set-up wrote them.
    const struct {
        GLenum which;
        GLint expected;
    } values[] = {
        {GL_DEPTH_FUNC, GL_LEQUAL},       {GL_SHADE_MODEL, GL_SMOOTH},   {GL_DRAW_BUFFER, GL_BACK},
        {GL_CULL_FACE_MODE, GL_BACK},     {GL_STENCIL_CLEAR_VALUE, 0},   {GL_UNPACK_ALIGNMENT, 1},
        {GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE}, {GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE},
    };
    for (const auto& v : values) {
        GLint observed = -1;
        glGetIntegerv(v.which, &observed);
        EXPECT_EQ(observed, v.expected) << "state 0x" << std::hex << v.which;
    }
    GLfloat clearColour[4] = {-1, -1, -1, -1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(clearColour[i], 0.0f) << "clear colour[" << i << "]";
    GLfloat clearDepth = -1;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0f);

    EXPECT_EQ(backPixelAfterInitScene, unclearedBack)
        << "the set-up drew or cleared: back buffer " << describe(backPixelAfterInitScene) << ", before it "
        << describe(unclearedBack);
    // Each error takes seven characters, the code and a space, so "0x0501 0x0501 " is checked at 0
    // and at 7. Any number of GL_INVALID_VALUE errors passes, none included; another code fails.
    for (size_t i = 0; i < errorsOfInitScene.size(); i += 7)
        EXPECT_EQ(errorsOfInitScene.substr(i, 7), "0x0501 ") << "errors raised by the set-up: " << errorsOfInitScene;
}

TEST_F(SceneSetup, TexturesLandInTheirParts)
{
    std::set<GLuint> names;
    for (const TextureFile& file : textureFiles) {
        SCOPED_TRACE(file.name);
        const GLuint name = meshModels[file.part].texture;
        // Zero is never a texture name, so a part still holding its zeroed field stops the test
        // here, before the texels are read.
        ASSERT_TRUE(glIsTexture(name)) << "part " << file.part << " holds " << name;
        names.insert(name);
        expectTextureHolds(name, pictureOf(file), true, file.keyed);
    }
    // A set keeps equal names once, so two parts sharing a texture would make it smaller than the
    // five files.
    EXPECT_EQ(names.size(), 5u) << "a texture name was stored twice";
    for (int part : {parts::gunwale, parts::bowSternLine, parts::bump, parts::seats, parts::ribEnds, parts::axeHead,
                     parts::axeHandle, parts::axeString, parts::cups})
        EXPECT_EQ(meshModels[part].texture, 0u) << "part " << part;
}

TEST_F(SceneSetup, OnlyTheInnerHullAndTheRibsGetCoordinates)
{
    for (int part = 0; part < MaxParts; ++part) {
        const MeshModel& m = meshModels[part];
        // The zeros expected elsewhere come from loadFixturePart. A part mapped by mistake would
        // show, since s is at least 0.5 for any vertex.
        const bool mapped = part == parts::innerHull || part == parts::ribs;
        for (int v = 0; v < m.vertexCount; ++v) {
            const Vec2f expected = mapped ? cylinderTexCoord(m.vertices[v]) : Vec2f{0, 0};
            EXPECT_EQ(m.texCoords[v].s, expected.s) << "part " << part << " vertex " << v;
            EXPECT_EQ(m.texCoords[v].t, expected.t) << "part " << part << " vertex " << v;
        }
    }
}

TEST_F(SceneSetup, ShadowMeshesAreBuiltForEveryPart)
{
    for (int part = 0; part < partCount; ++part) {
        const ShadowMesh& mesh = shadowMeshes[part];
        // An assertion, not an expectation: planes[0] is read next and means something only if a
        // plane was built.
        ASSERT_EQ(mesh.planeCount, 1u) << "part " << part;
        // (4, 3, 30) x (0, 9, 60) = (-90, -240, 36): the normal of the fixture face.
        EXPECT_EQ(mesh.planes[0].equation.a, -90.0f) << "part " << part;
        // Exact comparison works because the fixture's coordinates are small whole numbers, and b
        // = 30 * 0 - 4 * 60 = -240 has no rounding.
        EXPECT_EQ(mesh.planes[0].equation.b, -240.0f) << "part " << part;
    }
}

}  // namespace
