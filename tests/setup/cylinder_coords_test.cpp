// Cylindrical texture coordinates: s from the direction seen from the axis, in whole degrees, t from z.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "mesh/mesh_store.h"
#include "scene/cylinder_coords.h"
#include "mesh/parts.h"

namespace {

constexpr float axisX = -0.371732f;
constexpr float axisY = 6.51334f;

// Divided in double and rounded to float once, since the test compares s exactly. 0 degrees gives
// 0.5, 44 gives 134/180 and 89 gives 179/180.
float sForWholeDegrees(int n) { return static_cast<float>((n + 90.0) / 180.0); }

struct DirectionCase {
    const char* what;
    Vec3f vertex;
    float s;
};

TEST(CylinderTexCoord, SFromTheDirection)
{
    // Left and right, above and below expect the same s: only the steepness counts. Fractions of a
    // degree are dropped: 0.000732 across and about 93.5 up is 89.9996 degrees, which must give
    // 89. With no x offset there is no slope to divide out, and 89 is still expected; on the axis
    // itself, 0.
    const DirectionCase cases[] = {
        {"level with the axis, to the right", {5.0f, axisY, 0}, sForWholeDegrees(0)},
        {"level with the axis, to the left", {-30.0f, axisY, 0}, sForWholeDegrees(0)},
        // These lie exactly 1 from the axis in x and in y; 45 degrees comes out a shade under.
        {"45 degrees below left", {-1.371732f, 5.51334f, 0}, sForWholeDegrees(44)},
        {"45 degrees below right", {0.628268f, 5.51334f, 0}, sForWholeDegrees(44)},
        {"nearly straight above", {-0.371f, 100.0f, 0}, sForWholeDegrees(89)},
        {"nearly straight below", {-0.372f, -50.0f, 0}, sForWholeDegrees(89)},
        {"x equal to the axis x, above", {axisX, 20.0f, 0}, sForWholeDegrees(89)},
        {"x equal to the axis x, below", {axisX, -20.0f, 0}, sForWholeDegrees(89)},
        {"on the axis itself", {axisX, axisY, 0}, sForWholeDegrees(0)},
        {"on the axis, any z", {axisX, axisY, 55.0f}, sForWholeDegrees(0)},
    };
    for (const DirectionCase& c : cases) {
        const Vec2f st = cylinderTexCoord(c.vertex);
        EXPECT_EQ(st.s, c.s) << c.what << ": expected s " << c.s * 180 << "/180, got " << st.s * 180 << "/180";
    }
}

TEST(CylinderTexCoord, TFromZUnclamped)
{
    // t runs from 0 at z = -70.6378 to 1 at z = 79.8602, a span of 150.498, so z = 0 gives 70.6378
    // / 150.498 = 0.46936. The last two rows lie outside the span and must not be cut to 0 or 1.
    const struct {
        float z;
        float t;
    } cases[] = {
        {-70.6378f, 0.0f},
        {79.8602f, 1.0f},
        {0.0f, 0.4693604f},
        {100.0f, 1.133821f},
        {-100.0f, -0.1951002f},
    };
    for (const auto& c : cases) {
        const Vec2f st = cylinderTexCoord({3.0f, 2.0f, c.z});
        EXPECT_NEAR(st.t, c.t, 1e-7) << "at z = " << c.z;
    }
}

// No coordinate computed from the vertices of fillPart comes near this: their z of 0 to 30 gives t
// between 0.47 and 0.67.
constexpr float untouched = -7.0f;

void fillPart(int part, int vertexCount)
{
    MeshModel& m = meshModels[part];
    std::memset(&m, 0, sizeof m);
    m.vertexCount = vertexCount;
    for (int v = 0; v < vertexCount; ++v)
        m.vertices[v] = {static_cast<float>(v), static_cast<float>(-v), static_cast<float>(10 * v)};
    // Marks every slot, not just the first vertexCount, so that a write past the part's last
    // vertex shows.
    for (int v = 0; v < MaxMeshElements; ++v)
        m.texCoords[v] = {untouched, untouched};
}

TEST(ComputeCylinderTexCoords, WritesOnlyTheGivenPartsVertices)
{
    for (int part = 0; part < MaxParts; ++part)
        fillPart(part, 4);
    // An empty part: computing its coordinates must write nothing, not even slot 0.
    fillPart(parts::innerHull, 0);

    computeCylinderTexCoords(parts::ribs);
    computeCylinderTexCoords(parts::innerHull);

    for (int part = 0; part < MaxParts; ++part) {
        const MeshModel& m = meshModels[part];
        const int written = part == parts::ribs ? m.vertexCount : 0;
        for (int v = 0; v < written; ++v) {
            const Vec2f expected = cylinderTexCoord(m.vertices[v]);
            EXPECT_EQ(m.texCoords[v].s, expected.s) << "part " << part << " vertex " << v;
            EXPECT_EQ(m.texCoords[v].t, expected.t) << "part " << part << " vertex " << v;
        }
        // For the ribs this looks at slots 4 to 7, just past their vertices; for the other parts
        // at slots 0 to 7.
        for (int v = written; v < 8; ++v) {
            EXPECT_EQ(m.texCoords[v].s, untouched) << "part " << part << " vertex " << v;
            EXPECT_EQ(m.texCoords[v].t, untouched) << "part " << part << " vertex " << v;
        }
    }
}

}  // namespace
