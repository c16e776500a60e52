// The sample model as the viewer meets it: every file loads within the reader's limits, the casting
// solids are closed and wound outward, the lit side of every triangle is its shadow side, the stern's
// side panels lie just inside the hull, the seat nets sit on their frames, the bitmaps are keyed where
// they should be, and the generator writes the same bytes every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "mesh/mesh_loader.h"
#include "mesh/mesh_store.h"
#include "platform/bitmap_reader.h"
#include "scene/seat_net.h"
#include "shadow/shadow_mesh.h"

namespace {

namespace fs = std::filesystem;

const fs::path modelDir = SAMPLE_MODEL_DIR;

// The solids: everything but the two hull skins and the seat net, which are open surfaces.
bool isSolid(int part) { return part != parts::outerHull && part != parts::innerHull && part != parts::seatNet; }

constexpr int maxTrianglesPerPart = 4000;
constexpr int maxTriangles = 12000;

struct V {
    double x, y, z;
};
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V vertexOf(const MeshModel& m, int face, int corner)
{
    const Vec3f& v = m.vertices[m.faces[face].corner[corner].vertexIndex];
    return {v.x, v.y, v.z};
}
V faceNormal(const MeshModel& m, int face)
{
    const V a = vertexOf(m, face, 0);
    return cross(vertexOf(m, face, 1) - a, vertexOf(m, face, 2) - a);
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SampleModel : public testing::Test {
protected:
    // Through the viewer's own start-up load, from the model's folder as the working directory.
    static void SetUpTestSuite()
    {
        const fs::path previous = fs::current_path();
        fs::current_path(modelDir);
        load = loadAllParts();
        fs::current_path(previous);
        buildShadowMeshes();
    }

    static MeshLoad load;
};

MeshLoad SampleModel::load;

TEST_F(SampleModel, EveryPartLoadsWithinTheLimitsAndTheTriangleBudget)
{
    ASSERT_EQ(load.outcome, MeshLoad::loaded) << currentMeshFileName << ": " << load.reason;
    int total = 0;
    for (int part = 0; part < partCount; ++part) {
        SCOPED_TRACE(meshFileNames[part]);
        const MeshModel& m = meshModels[part];
        EXPECT_GT(m.faceCount, 0);
        EXPECT_LE(m.faceCount, maxTrianglesPerPart);
        total += m.faceCount;
        for (int n = 0; n < m.normalCount; ++n) {
            const Vec3f& v = m.normals[n];
            ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0, 1e-5) << "normal " << n;
        }
    }
    EXPECT_LE(total, maxTriangles);
}

TEST_F(SampleModel, SolidsAreClosedAndWoundOutward)
{
    for (int part = 0; part < partCount; ++part) {
        if (!isSolid(part))
            continue;
        SCOPED_TRACE(meshFileNames[part]);
        const MeshModel& m = meshModels[part];
        const ShadowMesh& shadow = shadowMeshes[part];
        int unlinked = 0;
        for (uint32_t t = 0; t < shadow.planeCount; ++t)
            for (uint32_t link : shadow.planes[t].neighbour)
                unlinked += link == 0;
        EXPECT_EQ(unlinked, 0) << "edges with no triangle across them";

        // Closed and consistently wound: every edge is run once each way.
        std::map<std::pair<int, int>, int> runs;
        double volume = 0;
        for (int f = 0; f < m.faceCount; ++f) {
            for (int k = 0; k < 3; ++k)
                ++runs[{m.faces[f].corner[k].vertexIndex, m.faces[f].corner[(k + 1) % 3].vertexIndex}];
            volume += dot(vertexOf(m, f, 0), cross(vertexOf(m, f, 1), vertexOf(m, f, 2))) / 6;
        }
        int unpaired = 0;
        for (const auto& [edge, count] : runs)
            unpaired += count != 1 || runs.count({edge.second, edge.first}) == 0 || runs.at({edge.second, edge.first}) != 1;
        EXPECT_EQ(unpaired, 0) << "edges not run exactly once in each direction";
        EXPECT_GT(volume, 0.0);
    }
}

// The viewer lights a triangle with its stored normals and casts its shadow from its winding; the two
// must name the same side. The open surfaces face their known way: the skins away from and towards
// the boat's middle, the seat net up.
TEST_F(SampleModel, NormalsPointToTheSideTheTrianglesAreWoundTowards)
{
    for (int part = 0; part < partCount; ++part) {
        SCOPED_TRACE(meshFileNames[part]);
        const MeshModel& m = meshModels[part];
        // The skins are judged from a point inside the boat level with each face, kept back from the
        // ends so that the faces of the stems are judged from behind them.
        V centre{0, 0, 0};
        float lowestZ = 1e9f, highestZ = -1e9f;
        for (int i = 0; i < m.vertexCount; ++i) {
            centre = {centre.x + m.vertices[i].x / m.vertexCount, centre.y + m.vertices[i].y / m.vertexCount, 0};
            lowestZ = std::min(lowestZ, m.vertices[i].z);
            highestZ = std::max(highestZ, m.vertices[i].z);
        }
        int disagreeing = 0, facingWrongWay = 0;
        for (int f = 0; f < m.faceCount; ++f) {
            const V wound = faceNormal(m, f);
            for (const FaceCorner& corner : m.faces[f].corner) {
                const Vec3f& n = m.normals[corner.normalIndex];
                disagreeing += dot(wound, {n.x, n.y, n.z}) <= 0;
            }
            const V p = vertexOf(m, f, 0);
            const V outward = p - V{centre.x, centre.y, std::clamp(p.z, lowestZ + 15.0, highestZ - 15.0)};
            if (part == parts::outerHull)
                facingWrongWay += dot(wound, outward) <= 0;
            else if (part == parts::innerHull)
                facingWrongWay += dot(wound, outward) >= 0;
            else if (part == parts::seatNet)
                facingWrongWay += wound.y <= 0;
        }
        EXPECT_EQ(disagreeing, 0) << "corners whose normal points against their triangle's winding";
        EXPECT_EQ(facingWrongWay, 0);
    }
}

TEST_F(SampleModel, InnerHullSpansExactlyTheBirchTexturesLength)
{
    const MeshModel& m = meshModels[parts::innerHull];
    float lowest = m.vertices[0].z, highest = m.vertices[0].z;
    for (int i = 0; i < m.vertexCount; ++i) {
        lowest = std::min(lowest, m.vertices[i].z);
        highest = std::max(highest, m.vertices[i].z);
    }
    EXPECT_EQ(lowest, -70.6378f);
    EXPECT_EQ(highest, 79.8602f);
}

// Distance along the ray from `from` in direction `along` to the nearest triangle of the part, or -1.
double nearestHit(const MeshModel& m, V from, V along)
{
    double nearest = -1;
    for (int f = 0; f < m.faceCount; ++f) {
        const V a = vertexOf(m, f, 0), e1 = vertexOf(m, f, 1) - a, e2 = vertexOf(m, f, 2) - a;
        const V p = cross(along, e2);
        const double det = dot(e1, p);
        if (std::fabs(det) < 1e-12)
            continue;
        const V s = from - a;
        const double u = dot(s, p) / det;
        const V q = cross(s, e1);
        const double v = dot(along, q) / det;
        const double t = dot(e2, q) / det;
        if (u >= 0 && v >= 0 && u + v <= 1 && t > 0 && (nearest < 0 || t < nearest))
            nearest = t;
    }
    return nearest;
}

// The two panels near the stern are drawn from outlines fixed in the viewer, 0.05 outside them
// along x. Every rung of each strip, at its ends and its middle, must have the planking just beyond it:
// not behind it (the panel would be buried in the wall) and not far off (it would float).
TEST_F(SampleModel, SidePanelsLieJustInsideTheInnerHull)
{
    constexpr double drawnOutside = 0.05;
    constexpr double farthestGap = 0.75;
    const MeshModel& hull = meshModels[parts::innerHull];
    for (int panel = 0; panel < 2; ++panel) {
        const double side = panel == 0 ? -1.0 : 1.0;
        const Vec3f(&first)[6] = sidePanelOutlines[2 * panel];
        const Vec3f(&second)[6] = sidePanelOutlines[2 * panel + 1];
        for (int i = 0; i < 6; ++i) {
            for (double along : {0.0, 0.5, 1.0}) {
                const V p{first[i].x + along * (second[i].x - first[i].x) + side * drawnOutside,
                          first[i].y + along * (second[i].y - first[i].y),
                          first[i].z + along * (second[i].z - first[i].z)};
                const double gap = nearestHit(hull, p, {side, 0, 0});
                EXPECT_GT(gap, 0.0) << "panel " << panel << " point " << i << " at " << along << " lies in the wall";
                EXPECT_LT(gap, farthestGap) << "panel " << panel << " point " << i << " at " << along;
            }
        }
    }
}

// The viewer draws the two nets as quads on the net part's vertices 0-3 and 4-7, and casts their
// shadow from its faces; both must be the same two flat quads, lying on top of a seat frame.
TEST_F(SampleModel, SeatNetsAreTwoFlatQuadsOnTheSeatFrames)
{
    const MeshModel& net = meshModels[parts::seatNet];
    const MeshModel& seats = meshModels[parts::seats];
    ASSERT_GE(net.vertexCount, 8);
    std::set<int> used;
    for (int f = 0; f < net.faceCount; ++f)
        for (const FaceCorner& corner : net.faces[f].corner)
            used.insert(corner.vertexIndex);
    EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The nets are lit with normals 0-7 taken by vertex number, whatever the faces name.
    ASSERT_GE(net.normalCount, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_GT(net.normals[i].y, 0.99f) << "normal " << i;
    for (int quad = 0; quad < 2; ++quad) {
        SCOPED_TRACE(quad);
        V corner[4];
        for (int k = 0; k < 4; ++k) {
            const Vec3f& v = net.vertices[4 * quad + k];
            corner[k] = {v.x, v.y, v.z};
        }
        // Perimeter order, convex: every turn the same way round, all in one plane.
        const V normal = cross(corner[1] - corner[0], corner[2] - corner[0]);
        for (int k = 0; k < 4; ++k) {
            const V turn = cross(corner[(k + 1) % 4] - corner[k], corner[(k + 2) % 4] - corner[(k + 1) % 4]);
            EXPECT_GT(dot(turn, normal), 0.0) << "corner " << k;
            EXPECT_NEAR(dot(corner[k] - corner[0], normal), 0.0, 1e-3 * dot(normal, normal));
        }
        // On the frame: straight below each corner as the viewer draws it, 0.1 higher than stored, the
        // frame's top lies just under the net.
        for (const V& c : corner) {
            const double drop = nearestHit(seats, {c.x, c.y + 0.1, c.z}, {0, -1, 0});
            EXPECT_GT(drop, 0.0) << "nothing under the net at " << c.x << " " << c.z;
            EXPECT_LT(drop, 0.15);
        }
    }
}

struct BitmapCase {
    const char* name;
    bool keyed;
    double fewestHoles, mostHoles;  // share of the pixels inside the opaque rim that are holes
};

const BitmapCase bitmapCases[] = {
    {"birch.bmp", false, 0, 0},   {"spruce.bmp", false, 0, 0},   {"kkk.bmp", true, 0.15, 0.6},
    {"leather.bmp", false, 0, 0}, {"theseat.bmp", true, 0.2, 0.6},
};

uint32_t little32(const std::string& b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
           static_cast<unsigned char>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// 24-bit, bottom-up, uncompressed, power-of-two width. In the keyed ones a pixel is a hole only when
// it is black: none is lost to one stray zero component, the rim is solid and the inside has holes.
TEST(SampleBitmaps, AreBottomUpTwentyFourBitAndKeyedWhereIntended)
{
    for (const BitmapCase& c : bitmapCases) {
        SCOPED_TRACE(c.name);
        const std::string file = readAll(modelDir / c.name);
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(file.substr(0, 2), "BM");
        EXPECT_EQ(little32(file, 28) & 0xffff, 24u);
        EXPECT_EQ(little32(file, 30), 0u);
        EXPECT_GT(static_cast<int32_t>(little32(file, 22)), 0) << "rows must run bottom-up";

        std::string problem;
        BitmapImage* image = readBitmapFile((modelDir / c.name).c_str(), LONG_MAX, problem);
        ASSERT_NE(image, nullptr) << problem;
        const int w = image->width, h = image->height;
        EXPECT_EQ(w & (w - 1), 0) << "width " << w;
        EXPECT_EQ(h & (h - 1), 0) << "height " << h;
        int strayZeros = 0, rimHoles = 0, holes = 0, inside = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = image->pixels + 3 * (static_cast<size_t>(y) * w + x);
                const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
                const bool anyZero = p[0] == 0 || p[1] == 0 || p[2] == 0;
                strayZeros += anyZero && !black;
                const bool rim = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                rimHoles += rim && anyZero;
                if (!rim) {
                    ++inside;
                    holes += anyZero;
                }
            }
        }
        freeBitmapImage(image);
        if (!c.keyed)
            continue;
        EXPECT_EQ(strayZeros, 0);
        EXPECT_EQ(rimHoles, 0);
        EXPECT_GE(holes, c.fewestHoles * inside);
        EXPECT_LE(holes, c.mostHoles * inside);
    }
}

TEST(SampleModelGenerator, WritesTheSameBytesOnEveryRun)
{
    std::string pattern = (fs::temp_directory_path() / "modelgen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path scratch = pattern;
    for (const char* run : {"first", "second"}) {
        const std::string command = std::string(MODELGEN_BINARY) + " " + (scratch / run).string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::set<std::string> names(std::begin(meshFileNames), std::end(meshFileNames));
    for (const BitmapCase& c : bitmapCases)
        names.insert(c.name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string first = readAll(scratch / "first" / name);
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(first == readAll(scratch / "second" / name));
        EXPECT_TRUE(first == readAll(modelDir / name)) << "the build's model differs from a fresh run";
    }
    fs::remove_all(scratch);
}

}  // namespace
