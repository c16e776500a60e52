// The shadow meshes: neighbour links across shared edges, plane equations, and the copy of the
// loaded parts that they are built from.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "mesh/mesh_store.h"
#include "shadow/shadow_mesh.h"

namespace {

using Corners = std::array<uint32_t, 3>;
using Links = std::array<uint32_t, 3>;

// The slots are over a megabyte each: work on them in place.
ShadowMesh& meshOfTriangles(const std::vector<Corners>& triangles)
{
    // Every call reuses slot 0, so a mesh returned earlier is overwritten by the next call.
    ShadowMesh& mesh = shadowMeshes[0];
    // Clears the neighbour links as well: 0 means "no neighbour", the state linking has to start
    // from.
    std::memset(&mesh, 0, sizeof mesh);
    mesh.planeCount = static_cast<uint32_t>(triangles.size());
    for (size_t f = 0; f < triangles.size(); ++f)
        for (int k = 0; k < 3; ++k)
            mesh.planes[f].corner[k] = triangles[f][k];
    return mesh;
}

Links linksOf(const ShadowPlane& plane)
{
    return {plane.neighbour[0], plane.neighbour[1], plane.neighbour[2]};
}

bool edgeJoins(const ShadowPlane& plane, int k, uint32_t u, uint32_t w)
{
    // Edge k runs from corner k to the next one, and the modulo closes the triangle: edge 2 joins
    // corners 2 and 0. Direction is ignored, since neighbours may run a shared edge either way.
    const uint32_t p = plane.corner[k], q = plane.corner[(k + 1) % 3];
    return (p == u && q == w) || (p == w && q == u);
}

// When edge k of triangle i names j, triangle j names i on an edge that joins the same two corners.
void expectMutualLinks(const ShadowMesh& mesh)
{
    for (uint32_t i = 0; i < mesh.planeCount; ++i) {
        const ShadowPlane& plane = mesh.planes[i];
        for (int k = 0; k < 3; ++k) {
            if (plane.neighbour[k] == 0)
                continue;
            // Links hold the triangle index plus one, which keeps 0 free for "none". A link of 1
            // therefore means triangle 0.
            const ShadowPlane& other = mesh.planes[plane.neighbour[k] - 1];
            const uint32_t u = plane.corner[k], w = plane.corner[(k + 1) % 3];
            bool linksBack = false;
            // All three edges are searched because the other triangle may name this one on any of
            // them, or on two when it repeats a corner.
            for (int kj = 0; kj < 3; ++kj)
                linksBack = linksBack || (other.neighbour[kj] == i + 1 && edgeJoins(other, kj, u, w));
            EXPECT_TRUE(linksBack) << "triangle " << i << " edge " << k << " names triangle "
                                   << plane.neighbour[k] - 1 << ", which does not name it back";
        }
    }
}

// A triangle list and the links it must produce, one row per triangle and one column per edge. In
// the first case edge 1 of triangle 0 joins corners 1 and 2, as does edge 0 of triangle 1, so the
// rows are {0, 2, 0} and {1, 0, 0}.
struct LinkCase {
    const char* what;
    std::vector<Corners> triangles;
    std::vector<Links> links;
};

TEST(ShadowMeshNeighbours, LinksPerTriangleAndEdge)
{
    const LinkCase cases[] = {
        {"shared edge running opposite ways", {{0, 1, 2}, {2, 1, 3}}, {{0, 2, 0}, {1, 0, 0}}},
        {"shared edge running the same way", {{0, 1, 2}, {1, 2, 3}}, {{0, 2, 0}, {1, 0, 0}}},
        {"three on one edge: the third keeps 0",
         {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}},
         {{2, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"four on one edge pair off in index order",
         {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {1, 0, 5}},
         {{2, 0, 0}, {1, 0, 0}, {4, 0, 0}, {3, 0, 0}}},
        {"(u, w, u) first: both its u-w edges name the other", {{0, 1, 0}, {1, 0, 2}}, {{2, 2, 0}, {1, 0, 0}}},
        {"(u, w, u) second: one edge matches two of it", {{1, 0, 2}, {0, 1, 0}}, {{2, 0, 0}, {1, 1, 0}}},
        {"single triangle", {{0, 1, 2}}, {{0, 0, 0}}},
        {"corner indices 64 apart are different corners",
         {{0, 1, 2}, {64, 65, 2}, {1, 0, 64}},
         {{3, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
        {"closed tetrahedron",
         {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}},
         {{4, 3, 2}, {1, 3, 4}, {1, 4, 2}, {1, 2, 3}}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShadowMesh& mesh = meshOfTriangles(c.triangles);
        linkNeighbours(mesh);
        for (size_t f = 0; f < c.links.size(); ++f)
            EXPECT_EQ(linksOf(mesh.planes[f]), c.links[f]) << "triangle " << f;
        // Independent of the table: it also catches a one-sided link in a case whose expected rows
        // were written wrongly.
        expectMutualLinks(mesh);
    }
}

TEST(ShadowMeshNeighbours, NoFacesTouchesNothing)
{
    ShadowMesh& mesh = meshOfTriangles({});
    // With a plane count of 0 these two triangles lie beyond the end, yet edge 0 of both joins
    // corners 0 and 1. Linking that looked past the count would connect them.
    mesh.planes[0].corner[1] = 1;
    mesh.planes[1].corner[0] = 1;
    linkNeighbours(mesh);
    EXPECT_EQ(linksOf(mesh.planes[0]), (Links{0, 0, 0}));
    EXPECT_EQ(linksOf(mesh.planes[1]), (Links{0, 0, 0}));
}

// Three points in corner order and the plane a, b, c, d through them. The normal is not scaled to
// length 1, and swapping two corners flips all the signs.
struct PlaneCase {
    const char* what;
    std::array<Vec3f, 3> points;
    PlaneEquation expected;
};

TEST(ShadowMeshPlanes, EquationOfThreeCorners)
{
    const PlaneCase cases[] = {
        {"z = 2, counter-clockwise seen from above", {{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}}, {0, 0, 1, -2}},
        {"z = 2, clockwise seen from above", {{{0, 0, 2}, {0, 1, 2}, {1, 0, 2}}}, {0, 0, -1, 2}},
        // (P1 - P0) x (P2 - P0) = (3, 4, 2) x (1, 5, -2) = (-18, 8, 11); d = -(-18 + 16 + 33).
        {"slanted", {{{1, 2, 3}, {4, 6, 5}, {2, 7, 1}}}, {-18, 8, 11, -31}},
        {"two corners at one point", {{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}}, {0, 0, 0, 0}},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The corners name points 2, 0 and 1, so the three points are stored in those slots below
        // and the function meets them in the order of the table.
        ShadowMesh& mesh = meshOfTriangles({{2, 0, 1}});
        mesh.points[2] = c.points[0];
        mesh.points[0] = c.points[1];
        mesh.points[1] = c.points[2];
        ShadowPlane& plane = mesh.planes[0];
        computePlaneEquation(mesh, plane);
        // Small whole inputs give whole results that a float holds exactly, so no tolerance is
        // needed.
        EXPECT_EQ(plane.equation.a, c.expected.a);
        EXPECT_EQ(plane.equation.b, c.expected.b);
        EXPECT_EQ(plane.equation.c, c.expected.c);
        EXPECT_EQ(plane.equation.d, c.expected.d);
    }
}

// A part with `faces` triangles fanned round vertex 0 of a square, at height z.
void loadFan(int part, int faces, float z)
{
    MeshModel& m = meshModels[part];
    std::memset(&m, 0, sizeof m);
    const Vec3f square[4] = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
    // The square has four vertices, so faces may be at most 2. With 0 faces the part still gets
    // two vertices, which no triangle uses.
    m.vertexCount = 2 + faces;
    for (int v = 0; v < m.vertexCount; ++v)
        m.vertices[v] = square[v];
    m.faceCount = faces;
    // Triangle f takes corners 0, f + 1 and f + 2, so two faces give (0, 1, 2) and (0, 2, 3).
    for (int f = 0; f < faces; ++f) {
        m.faces[f].corner[0].vertexIndex = 0;
        m.faces[f].corner[1].vertexIndex = f + 1;
        m.faces[f].corner[2].vertexIndex = f + 2;
    }
}

bool allZero(const ShadowMesh& mesh)
{
    // Compares raw bytes, padding included, which works because the slot was cleared with memset
    // beforehand.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&mesh);
    for (size_t i = 0; i < sizeof mesh; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

TEST(ShadowMeshBuild, EveryPartFromTheLoadedModel)
{
    // Covers every slot, also the last one that the build must skip. The remainder gives parts 0,
    // 1 and 2 triangles in turn; part 14 gets 2, so building it by mistake would leave visible
    // data.
    for (int part = 0; part < MaxParts; ++part) {
        std::memset(&shadowMeshes[part], 0, sizeof(ShadowMesh));
        loadFan(part, part % 3, static_cast<float>(part));
    }
    buildShadowMeshes();

    for (int part = 0; part < partCount; ++part) {
        SCOPED_TRACE("part " + std::to_string(part));
        const MeshModel& model = meshModels[part];
        const ShadowMesh& mesh = shadowMeshes[part];
        // Stops here on a wrong count, before the loops below index planes by the model's face
        // count.
        ASSERT_EQ(mesh.planeCount, static_cast<uint32_t>(model.faceCount));
        for (int v = 0; v < model.vertexCount; ++v) {
            EXPECT_EQ(mesh.points[v].x, model.vertices[v].x) << "point " << v;
            EXPECT_EQ(mesh.points[v].y, model.vertices[v].y) << "point " << v;
            EXPECT_EQ(mesh.points[v].z, model.vertices[v].z) << "point " << v;
        }
        for (int f = 0; f < model.faceCount; ++f) {
            const ShadowPlane& plane = mesh.planes[f];
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(plane.corner[k], static_cast<uint32_t>(model.faces[f].corner[k].vertexIndex));
            // Every fan triangle runs counter-clockwise seen from above, in the plane z = part.
            EXPECT_EQ(plane.equation.a, 0.0f) << "triangle " << f;
            EXPECT_EQ(plane.equation.b, 0.0f) << "triangle " << f;
            EXPECT_EQ(plane.equation.c, 1.0f) << "triangle " << f;
            // With a normal of (0, 0, 1) and all points at z = part, d is minus the part number:
            // -5 for part 5.
            EXPECT_EQ(plane.equation.d, -static_cast<float>(part)) << "triangle " << f;
        }
        // The two triangles of a square share its diagonal from corner 0 to corner 2.
        const Links expected[2][2] = {{{0, 0, 0}}, {{0, 0, 2}, {1, 0, 0}}};
        // The table row is the face count minus one. A part without faces never enters the loop,
        // so that index cannot become -1. With two faces, edge 2 of the first triangle and edge 0
        // of the second are the diagonal.
        for (int f = 0; f < model.faceCount; ++f)
            EXPECT_EQ(linksOf(mesh.planes[f]), expected[model.faceCount - 1][f]) << "triangle " << f;
    }
    EXPECT_TRUE(allZero(shadowMeshes[MaxParts - 1])) << "slot 14 was written";
}

}  // namespace
