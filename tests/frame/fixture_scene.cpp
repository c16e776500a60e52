/*
 * Gives the frame tests a small scene with known results and ways to see what was drawn. The scene
 * lives in globals the renderer also uses: meshModels, shadowMeshes, viewState and the two
 * toggles. A test needs a current OpenGL context, the one-time set-up and a reset; then it adds
 * shapes to parts, rebuilds the shadow meshes if shadows matter, and draws. Results come back as
 * feedback items or as images whose row 0 is the bottom one.
 */
#include "fixture_scene.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/reshape.h"
#include "mesh/mesh_store.h"
#include "picture.h"
#include "scene/scene_setup.h"
#include "screen_grab.h"
#include "shadow/shadow_mesh.h"
#include "working_folder.h"

namespace {

// With every texel alike, it makes no difference which texel is sampled or how neighbours are
// blended.
Picture plainOf(const Rgb& colour)
{
    return plainPicture(4, 4, colour[0], colour[1], colour[2]);
}

}  // namespace

void setUpFixtureScene()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a set-up that fails part-way is not tried again by the next test.
    // Later calls return above without a reset, which is why tests call resetScene themselves.
    done = true;
    {
        WorkingFolder folder;
        writeBitmap("birch.bmp", plainOf(birchTexel));
        writeBitmap("spruce.bmp", plainOf(spruceTexel));
        writeBitmap("kkk.bmp", plainOf({0, 0, 0}));
        writeBitmap("leather.bmp", plainOf(leatherTexel));
        // The seat net's: black, so transparent, in its left column, opaque white in its right.
        Picture seatNet = plainPicture(2, 2, opaqueTexel[0], opaqueTexel[1], opaqueTexel[2]);
        // Blackens the first pixel of each row: with 2 pixels of 3 bytes, row 1 starts at byte 6,
        // so bytes 6 to 8 become 0.
        for (int y = 0; y < seatNet.height; ++y)
            std::fill_n(&seatNet.rgb[static_cast<size_t>(y) * seatNet.width * 3], 3, 0);
        writeBitmap("theseat.bmp", seatNet);
        for (int part = 0; part < MaxParts; ++part)
            std::memset(&meshModels[part], 0, sizeof(MeshModel));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        initScene();
    }
    // Set-up leaves no error: list 3's exponent of 200 is rejected only when the list is called.
    EXPECT_EQ(drainGlErrors(), "");
    resetScene();
}

void resetScene()
{
    // The parts must be empty before the shadow meshes are rebuilt from them, or the last test's
    // shapes would still cast shadows.
    for (int part = 0; part < MaxParts; ++part)
        emptyPart(part);
    rebuildShadowMeshes();
    viewState.yaw = 0.0f;
    viewState.pitch = 0.0f;
    viewState.zoom = 0.0f;
    // Off is 1 for this toggle but -1 for the normals: the figure is drawn only at -1, the normal
    // lines only at 1.
    showFps = 1;
    showNormals = -1;
    reshapeWindow(testWindowWidth, testWindowHeight);

    // What a frame expects to start from, whatever a test's own drawing left.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear obeys the colour and depth masks, so both must be open before the clear below, or
    // old values would survive it.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void emptyPart(int part)
{
    // Set-up runs only once, so a texture name wiped here would not come back for later tests.
    const GLuint texture = meshModels[part].texture;
    std::memset(&meshModels[part], 0, sizeof(MeshModel));
    meshModels[part].texture = texture;
}

namespace {

int addVertex(MeshModel& m, Vec3f v)
{
    m.vertices[m.vertexCount] = v;
    return m.vertexCount++;
}

int addNormal(MeshModel& m, Vec3f n)
{
    m.normals[m.normalCount] = n;
    return m.normalCount++;
}

// The three corners share one normal, so the face has no shading across it from differing normals.
void addFace(MeshModel& m, int v0, int v1, int v2, int normal)
{
    MeshFace& f = m.faces[m.faceCount++];
    const int v[3] = {v0, v1, v2};
    for (int k = 0; k < 3; ++k)
        f.corner[k] = {v[k], 0, normal};
}

}  // namespace

// Splits the quad along a-c, keeping the winding in both halves. In an empty part the faces are
// (0, 1, 2) and (0, 2, 3); otherwise the indices continue from what is there.
void addQuad(int part, Vec3f a, Vec3f b, Vec3f c, Vec3f d, Vec3f normal)
{
    MeshModel& m = meshModels[part];
    const int n = addNormal(m, normal);
    const int ia = addVertex(m, a), ib = addVertex(m, b), ic = addVertex(m, c), id = addVertex(m, d);
    addFace(m, ia, ib, ic, n);
    addFace(m, ia, ic, id, n);
}

void addBox(int part, Vec3f centre, float half)
{
    MeshModel& m = meshModels[part];
    int corner[8];
    // The bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is binary
    // 101, so +x, -y, +z. The faces reuse these eight vertices, which is what makes edges shared
    // by index.
    for (int i = 0; i < 8; ++i)
        corner[i] = addVertex(m, {centre.x + ((i & 1) ? half : -half), centre.y + ((i & 2) ? half : -half),
                                  centre.z + ((i & 4) ? half : -half)});
    // Each side: its outward normal and its corners counter-clockwise seen from outside.
    struct Side {
        Vec3f normal;
        int c[4];
    };
    const Side sides[6] = {
        {{-1, 0, 0}, {0, 4, 6, 2}}, {{1, 0, 0}, {1, 3, 7, 5}}, {{0, -1, 0}, {0, 1, 5, 4}},
        {{0, 1, 0}, {2, 6, 7, 3}},  {{0, 0, -1}, {0, 2, 3, 1}}, {{0, 0, 1}, {4, 5, 7, 6}},
    };
    for (const Side& s : sides) {
        const int n = addNormal(m, s.normal);
        addFace(m, corner[s.c[0]], corner[s.c[1]], corner[s.c[2]], n);
        addFace(m, corner[s.c[0]], corner[s.c[2]], corner[s.c[3]], n);
    }
}

void addFloor(int part)
{
    // Half the edge length: the floor runs from -600 to 600, 1200 units across.
    const float side = 600.0f;
    addQuad(part, {-side, -side, floorZ}, {side, -side, floorZ}, {side, side, floorZ}, {-side, side, floorZ},
            {0.0f, 0.0f, 1.0f});
}

Vec3f shadowOnFloor(Vec3f p)
{
    const Vec4f& l = lightPosition;
    // Follows the ray from the light, where t is 0, through p, where t is 1, down to the floor.
    // With a light at z 150 and p at z 50, t is -200 / -100 = 2: the shadow lies twice as far from
    // the light as p. p must not be level with the light.
    const float t = (floorZ - l.z) / (p.z - l.z);
    return {l.x + (p.x - l.x) * t, l.y + (p.y - l.y) * t, floorZ};
}

void rebuildShadowMeshes()
{
    // The neighbour search needs every link at 0 when it starts.
    for (int part = 0; part < MaxParts; ++part)
        std::memset(&shadowMeshes[part], 0, sizeof(ShadowMesh));
    buildShadowMeshes();
}

void loadFrameModelview()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // OpenGL applies the last call first: yaw, pitch, zoom, then the camera's distance. A test
    // compares this matrix with the frame's for exact equality, so keep the order and the separate
    // calls.
    glTranslated(0.0, 0.0, -200.0);
    glTranslatef(0.0f, 0.0f, viewState.zoom);
    glRotatef(viewState.pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(viewState.yaw, 0.0f, 1.0f, 0.0f);
}

Vec3f windowOfModelPoint(Vec3f p)
{
    glMatrixMode(GL_MODELVIEW);
    // The push and pop keep the caller's modelview matrix, though the matrix mode stays
    // GL_MODELVIEW. Projection and viewport are taken as they stand.
    glPushMatrix();
    loadFrameModelview();
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPopMatrix();
    GLdouble x = 0, y = 0, z = 0;
    gluProject(p.x, p.y, p.z, model, projection, viewport, &x, &y, &z);
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

std::vector<FeedbackItem> captureFeedback(const std::function<void()>& draw)
{
    static GLfloat buffer[1 << 20];
    // The buffer has to be named before feedback mode is entered; OpenGL refuses it afterwards.
    // Nothing drawn in that mode reaches the frame buffer.
    glFeedbackBuffer(sizeof buffer / sizeof buffer[0], GL_3D_COLOR_TEXTURE, buffer);
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, negative on overflow; the loop
    // below then does nothing and the list is empty.
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflowed";

    std::vector<FeedbackItem> items;
    // Three floats of position, four of colour and four of texture coordinates, the same layout as
    // FeedbackVertex, which is filled by a plain copy.
    const int vertexFloats = 11;
    auto readVertex = [&](int at) {
        FeedbackVertex v;
        std::memcpy(&v, buffer + at, sizeof v);
        return v;
    };
    // A triangle takes 35 floats: token, count 3, then 33 for its vertices. Clipping can raise the
    // count or drop the polygon altogether.
    for (int at = 0; at < used;) {
        FeedbackItem item;
        item.token = static_cast<GLenum>(buffer[at++]);
        int count = 0;
        switch (item.token) {
        case GL_POLYGON_TOKEN:
            count = static_cast<int>(buffer[at++]);
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            count = 2;
            break;
        case GL_PASS_THROUGH_TOKEN:
            // Skips the marker's single value; read as a token, it would put all later items out
            // of step.
            ++at;
            break;
        default:  // points, bitmaps, pixel rectangles: one vertex
            count = 1;
            break;
        }
        for (int i = 0; i < count; ++i, at += vertexFloats)
            item.vertices.push_back(readVertex(at));
        items.push_back(item);
    }
    return items;
}

int countTokens(const std::vector<FeedbackItem>& items, GLenum token)
{
    int n = 0;
    for (const FeedbackItem& item : items)
        n += item.token == token;
    return n;
}

WindowImage readShownWindow()
{
    WindowImage shown;
    const Picture grabbed = grabCurrentGlWindow();
    if (grabbed.width != testWindowWidth || grabbed.height != testWindowHeight)
        ADD_FAILURE() << "the test window is " << grabbed.width << " x " << grabbed.height << ", not "
                      << testWindowWidth << " x " << testWindowHeight;
    // Sized for the test window whatever was grabbed, so lookups stay in range; pixels the grab
    // lacks remain black.
    shown.pixels.assign(static_cast<size_t>(testWindowWidth) * testWindowHeight, Rgb{});
    for (int y = 0; y < std::min(grabbed.height, testWindowHeight); ++y)
        for (int x = 0; x < std::min(grabbed.width, testWindowWidth); ++x) {
            // The grab has its top row first, so the row is flipped: at height 300, y 0 reads row
            // 299.
            const unsigned char* p = grabbed.at(x, grabbed.height - 1 - y);
            shown.pixels[static_cast<size_t>(y) * testWindowWidth + x] = {p[0], p[1], p[2]};
        }
    return shown;
}

WindowImage readBuffer(GLenum buffer)
{
    std::vector<unsigned char> rgb(testWindowWidth * testWindowHeight * 3);
    glReadBuffer(buffer);
    // The default alignment of 4 can pad rows: 5 pixels are 15 bytes but would take 16, running
    // past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, testWindowWidth, testWindowHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    WindowImage image;
    for (size_t i = 0; i < rgb.size(); i += 3)
        image.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    return image;
}

std::string describe(const Vec3f& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

std::string describe(const Vec4f& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ", " +
           std::to_string(v.w) + ")";
}

std::string differences(const WindowImage& expected, const WindowImage& seen)
{
    std::string text;
    int count = 0;
    // The count rises only for differing pixels, and past five they are counted but not listed:
    // seven give five lines and a total.
    for (int y = 0; y < testWindowHeight; ++y)
        for (int x = 0; x < testWindowWidth; ++x)
            if (expected.at(x, y) != seen.at(x, y) && ++count <= 5)
                text += "(" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
                        describe(expected.at(x, y)) + ", got " + describe(seen.at(x, y)) + "\n";
    if (count > 5)
        text += std::to_string(count) + " pixels differ in all\n";
    return text;
}

void savePng(const WindowImage& image, const char* path)
{
    Picture picture{testWindowWidth, testWindowHeight, {}};
    // Runs from the last row down because the image starts at the bottom and the PNG at the top.
    for (int y = testWindowHeight - 1; y >= 0; --y)
        for (int x = 0; x < testWindowWidth; ++x)
            for (int c : image.at(x, y))
                picture.rgb.push_back(static_cast<unsigned char>(c));
    writePng(path, picture);
}
