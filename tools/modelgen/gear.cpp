// The gear: painters at both ends, the tump line over the gunwale, the axe on the floor with its
// lanyard, and two mugs on the stern seat.
#include <cmath>

#include "canoe_layout.h"
#include "canoe_parts.h"

namespace {

// Rings of `sides` points round each point of a path, `halfWidth` along the frame's first axis and
// `halfThickness` along its second. The frame is carried along the path without twisting.
std::vector<std::vector<Vec3>> ringsAlong(const std::vector<Vec3>& path, bool loop, int sides,
                                          double (*halfWidth)(double), double (*halfThickness)(double),
                                          Vec3 firstAxisHint)
{
    const size_t n = path.size();
    std::vector<std::vector<Vec3>> rings;
    Vec3 first = firstAxisHint;
    double travelled = 0, total = 0;
    for (size_t i = 1; i < n; ++i)
        total += length(path[i] - path[i - 1]);
    for (size_t i = 0; i < n; ++i) {
        const Vec3 ahead = loop ? path[(i + 1) % n] : path[std::min(i + 1, n - 1)];
        const Vec3 behind = loop ? path[(i + n - 1) % n] : path[i > 0 ? i - 1 : 0];
        const Vec3 along = normalize(ahead - behind);
        first = normalize(first - dot(first, along) * along);
        const Vec3 second = cross(along, first);
        if (i > 0)
            travelled += length(path[i] - path[i - 1]);
        const double at = total > 0 ? travelled / total : 0;
        std::vector<Vec3> ring;
        for (int k = 0; k < sides; ++k) {
            const double angle = 2 * M_PI * (k + 0.5) / sides;
            ring.push_back(path[i] + halfWidth(at) * std::cos(angle) * first + halfThickness(at) * std::sin(angle) * second);
        }
        rings.push_back(ring);
    }
    return rings;
}

void addSmoothTube(Mesh& mesh, const std::vector<std::vector<Vec3>>& rings, bool loop)
{
    Piece tube(mesh);
    tube.tube(rings, std::vector<char>(rings[0].size(), 0), loop);
    tube.orientOutward();
}

// --- Painters -------------------------------------------------------------------------------------

constexpr double ropeRadius = 0.28;
double ropeHalf(double) { return ropeRadius; }

// Tied at the deck's tip, run back along the deck, hanging straight down off its after edge, and
// coiled loosely on the floor, a turn and a half.
void addPainter(Mesh& mesh, int end)
{
    const double endZ = end < 0 ? hull::sternZ : hull::bowZ;
    auto zAt = [&](double d) { return endZ - end * d; };
    const double head = hull::stemTopDistance();
    auto deckTop = [&](double d) { return hull::sheerHeight(zAt(d)) + layout::deckTopAboveSheer; };
    auto onDeck = [&](double d, double x) { return Vec3{hull::axisX + x, deckTop(d) + ropeRadius, zAt(d)}; };
    auto onFloor = [&](double d, double x) {
        const double z = zAt(d);
        return Vec3{hull::axisX + x, hull::floorHeight(hull::axisX + x, z) + layout::ribThickness + ropeRadius, z};
    };
    const double edge = layout::deckLength + 0.25;  // the bevel's middle
    const double floorAtDrop = onFloor(edge + 1.3, 0.3).y;
    // Bends no tighter than a few rope thicknesses, so the rope never folds into itself.
    std::vector<Vec3> controls{onDeck(head + 0.4, 0.0),
                               onDeck(0.5 * (head + 0.4 + edge - 0.9), 0.1),
                               onDeck(edge - 0.9, 0.2),
                               {hull::axisX + 0.25, deckTop(edge) + 0.05, zAt(edge + 0.2)},
                               {hull::axisX + 0.3, deckTop(edge) - 1.4, zAt(edge + 1.0)},
                               {hull::axisX + 0.3, floorAtDrop + 2.5, zAt(edge + 1.3)},
                               onFloor(edge + 2.4, 0.3),
                               onFloor(edge + 4.5, 0.5),
                               onFloor(edge + 6.5, 0.7)};
    const double coilD = edge + 9.5, coilX = 0.7, coilRadius = 2.6;
    for (int k = 1; k <= 9; ++k) {
        const double angle = -M_PI / 2 + 2 * M_PI * k / 6.0;
        const double r = coilRadius - 0.4 * k / 6.0;
        controls.push_back(onFloor(coilD + r * std::sin(angle), coilX + r * std::cos(angle)));
    }
    const std::vector<Vec3> path = evenPath(smoothPath(controls, 16), 1.4, 0.4);
    addSmoothTube(mesh, ringsAlong(path, false, 6, ropeHalf, ropeHalf, {1, 0, 0}), false);
}

// --- Tump line ------------------------------------------------------------------------------------

// Between two ribs a little forward of the middle, on the -x side that faces the viewer at the start.
constexpr double tumpZ = hull::middleZ + 1.5 * layout::ribSpacing;
constexpr double strapThickness = 0.15;
constexpr double headbandWidth = 2.4;
constexpr double tieWidth = 0.7;

// The tie lies on the floor and climbs the inside; the headband goes over the gunwale and down the
// canvas outside, then narrows into the other tie.
double strapHalfWidth(double at)
{
    const double band = smoothstep(0.42, 0.5, at) * (1 - smoothstep(0.9, 0.96, at));
    return 0.5 * (tieWidth + (headbandWidth - tieWidth) * band);
}
double strapHalfThickness(double) { return 0.5 * strapThickness; }

// The strap's path follows surfaces at this clearance, the ribs' thickness included inside.
constexpr double strapClear = 0.5 * strapThickness + 0.04;

std::vector<Vec3> tumpPath()
{
    const double z = tumpZ, sheer = hull::sheerHeight(z), sheerWidth = hull::sheerHalfWidth(z);
    auto inside = [&](double y) {
        return Vec3{hull::axisX - hull::halfWidth(hull::Skin::inner, y, z) + strapClear, y, z};
    };
    auto outside = [&](double y) {
        return Vec3{hull::axisX - hull::halfWidth(hull::Skin::outer, y, z) - strapClear, y, z};
    };
    auto floor = [&](double x) {
        return Vec3{hull::axisX + x, hull::floorHeight(hull::axisX + x, z) + strapClear, z};
    };
    const double railTop = sheer + 0.3 + strapClear;
    const double railIn = sheerWidth - 0.7 - strapClear, railOut = sheerWidth + hull::shell + 0.45 + strapClear;
    std::vector<Vec3> controls{floor(-1.0), floor(-4.0), floor(-6.5), inside(-2.0), inside(1.0), inside(3.5),
                               {hull::axisX - railIn, sheer - 1.2, z},
                               {hull::axisX - railIn, sheer - 0.2, z},
                               {hull::axisX - railIn - 0.25, railTop, z},
                               {hull::axisX - railOut + 0.25, railTop, z},
                               {hull::axisX - railOut, sheer - 0.4, z},
                               outside(sheer - 1.8), outside(2.5), outside(0.5), outside(-1.5)};
    return smoothPath(controls, 3);
}

// --- Axe ------------------------------------------------------------------------------------------

// The axe lies on its side on the floor, handle along the boat, bit towards the middle (+x). handleDir
// runs from the butt to the head; headDir from the eye to the bit; flat is the bit's face normal, up.
const Vec3 handleDir = normalize(Vec3{0.12, 0, -1});
const Vec3 flat{0, 1, 0};
const Vec3 headDir = normalize(cross(handleDir, flat));
constexpr double handleLength = 21.0;
constexpr double buttD = 36.0;  // distance of the butt from the bow's end
constexpr double axeX = -2.5;

// Half the handle's thickness where it rests on the ribs, so that it lies on them.
constexpr double handleHalfFlat = 0.34;

Vec3 buttPoint()
{
    const double z = hull::bowZ - buttD, x = hull::axisX + axeX;
    return {x, hull::floorHeight(x, z) + layout::ribThickness + handleHalfFlat, z};
}

// Along the handle from the butt (0) to the head (1): a swelled knob, a slim throat, a fuller top.
double handleHalfWidth(double at)
{
    return 0.42 + 0.16 * (1 - smoothstep(0.0, 0.08, at)) - 0.06 * std::sin(M_PI * clamp01((at - 0.1) / 0.7)) +
           0.04 * smoothstep(0.8, 0.95, at);
}
double handleHalfThickness(double at) { return handleHalfFlat * (0.85 + 0.15 * (1 - smoothstep(0.0, 0.08, at))); }

Vec3 eyeCentre() { return buttPoint() + (handleLength - 1.0) * handleDir; }

// The lanyard's hole, through the knob.
Vec3 lanyardHole() { return buttPoint() + 0.55 * handleDir; }

}  // namespace

Mesh buildBowAndSternLines()
{
    Mesh mesh;
    addPainter(mesh, -1);
    addPainter(mesh, 1);
    return mesh;
}

Mesh buildTumpLine()
{
    Mesh mesh;
    // Flat side on the surfaces it lies on: the width runs along z.
    const std::vector<std::vector<Vec3>> rings =
        ringsAlong(tumpPath(), false, 4, strapHalfWidth, strapHalfThickness, {0, 0, 1});
    Piece strap(mesh);
    strap.tube(rings, std::vector<char>(4, 1), false);
    strap.orientOutward();
    return mesh;
}

Mesh buildAxeHandle()
{
    std::vector<Vec3> path;
    constexpr int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const double at = static_cast<double>(i) / steps;
        // A gentle sweep in the plane of the head.
        path.push_back(buttPoint() + (at * (handleLength + 0.4)) * handleDir + (0.25 * std::sin(M_PI * at)) * headDir);
    }
    Mesh mesh;
    addSmoothTube(mesh, ringsAlong(path, false, 10, handleHalfWidth, handleHalfThickness, headDir), false);
    return mesh;
}

Mesh buildAxeHead()
{
    // Slices from the poll to the bit: distance along headDir from the eye, height along the handle,
    // thickness across the flat.
    struct Slice {
        double at, height, thickness;
    };
    const Slice slices[] = {{-1.1, 1.5, 1.1},  {-0.95, 1.7, 1.3}, {-0.6, 1.8, 1.35}, {0.6, 1.8, 1.3},
                            {1.3, 1.75, 0.95}, {2.4, 2.2, 0.55}, {3.5, 3.0, 0.3},   {4.4, 3.8, 0.14},
                            {4.85, 4.1, 0.05}};
    constexpr int around = 12;
    std::vector<std::vector<Vec3>> rings;
    for (const Slice& s : slices) {
        std::vector<Vec3> ring;
        // The bit's edge bows outward: towards the bit, each slice falls back towards its two ends.
        for (int k = 0; k < around; ++k) {
            const double angle = 2 * M_PI * (k + 0.5) / around;
            const double c = std::cos(angle), sn = std::sin(angle);
            // A rounded oblong: nearly straight sides with soft corners.
            const double h = 0.5 * s.height * std::copysign(std::pow(std::fabs(c), 0.6), c);
            const double t = 0.5 * s.thickness * std::copysign(std::pow(std::fabs(sn), 0.6), sn);
            const double bow = s.at > 2.0 ? -0.25 * (2 * h / s.height) * (2 * h / s.height) * (s.at - 2.0) / 2.85 : 0.0;
            ring.push_back(eyeCentre() + (s.at + bow) * headDir + h * handleDir + t * flat);
        }
        rings.push_back(ring);
    }
    Mesh mesh;
    addSmoothTube(mesh, rings, false);
    return mesh;
}

namespace {

constexpr double stringRadius = 0.08;
double stringHalf(double) { return stringRadius; }

}  // namespace

Mesh buildAxeString()
{
    // A loop through the knob's hole: up out of the hole, over the handle's side, round on the floor
    // and back in under the handle.
    const Vec3 c = lanyardHole();
    const Vec3 side = headDir, back = -handleDir, up = flat;
    const double below = handleHalfFlat + layout::ribThickness - stringRadius;
    const std::vector<Vec3> controls{c + 0.5 * up,
                                     c + 0.55 * up + 0.45 * side,
                                     c + 0.2 * up + 0.75 * side,
                                     c - below * up + 1.3 * side + 0.4 * back,
                                     c - below * up + 2.4 * side + 1.6 * back,
                                     c - below * up + 1.6 * side + 2.9 * back,
                                     c - below * up + 0.3 * side + 2.2 * back,
                                     c - below * up - 0.1 * side + 1.0 * back,
                                     c - (below - 0.05) * up};
    Mesh mesh;
    addSmoothTube(mesh, ringsAlong(smoothPath(controls, 3, true), true, 5, stringHalf, stringHalf, side), true);
    return mesh;
}

// --- Cups -----------------------------------------------------------------------------------------

namespace {

// An enamel mug, as a profile turned about its axis: out across the base, up the outside, over the
// rolled rim, down the inside and in across the inner floor. Radius and height.
struct ProfilePoint {
    double r, y;
    bool crease;
};

const ProfilePoint mugProfile[] = {
    {0.0, 0.0, false},  {1.1, 0.0, true},   {1.27, 0.05, false}, {1.33, 0.2, false}, {1.35, 1.2, false},
    {1.35, 2.2, false}, {1.41, 2.32, false}, {1.38, 2.43, false}, {1.29, 2.44, false}, {1.23, 2.34, false},
    {1.22, 2.2, false}, {1.22, 0.4, false}, {1.12, 0.2, false},  {0.9, 0.16, true},   {0.0, 0.16, false},
};

void addMug(Mesh& mesh, Vec3 base, double handleAngle)
{
    constexpr int around = 14;
    const int rows = sizeof mugProfile / sizeof mugProfile[0];
    Grid g(rows, around);
    g.wrapCols = true;
    for (int r = 0; r < rows; ++r) {
        g.creaseRow[r] = mugProfile[r].crease;
        for (int c = 0; c < around; ++c) {
            const double angle = 2 * M_PI * c / around;
            g.at(r, c) = base + Vec3{mugProfile[r].r * std::cos(angle), mugProfile[r].y, mugProfile[r].r * std::sin(angle)};
        }
    }
    Piece cup(mesh);
    cup.grid(g);
    cup.orientOutward();

    // The handle: a flat loop from high on the wall to low on it, its ends sunk into the wall.
    const Vec3 out{std::cos(handleAngle), 0, std::sin(handleAngle)};
    std::vector<Vec3> controls{base + 1.2 * out + Vec3{0, 2.0, 0}, base + 1.75 * out + Vec3{0, 2.05, 0},
                               base + 2.2 * out + Vec3{0, 1.6, 0},  base + 2.1 * out + Vec3{0, 0.95, 0},
                               base + 1.6 * out + Vec3{0, 0.6, 0},  base + 1.2 * out + Vec3{0, 0.55, 0}};
    const Vec3 tangential = cross(Vec3{0, 1, 0}, out);
    auto wide = [](double) { return 0.2; };
    auto thin = [](double) { return 0.08; };
    addSmoothTube(mesh, ringsAlong(smoothPath(controls, 2), false, 6, wide, thin, tangential), false);
}

}  // namespace

Mesh buildCups()
{
    Mesh mesh;
    // On the stern seat's net, which the viewer draws 0.05 above the frame.
    const double y = layout::seatTop + 0.06;
    addMug(mesh, {hull::axisX - 2.4, y, layout::sternSeat.middleZ - 1.0}, 0.9);
    addMug(mesh, {hull::axisX + 2.2, y, layout::sternSeat.middleZ + 1.2}, 2.6);
    return mesh;
}
