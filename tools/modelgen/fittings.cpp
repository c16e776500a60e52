// Ribs and rib ends, the two seats and their cane nets.
#include <algorithm>
#include <cmath>

#include "canoe_layout.h"
#include "canoe_parts.h"

namespace {

// The rib's underside lies a little into the planking, so no seam shows along its edges.
constexpr double ribBedding = 0.05;
constexpr double ribBevel = 0.3;

// A point on the inner skin with its normal into the boat. `g` runs from -1 (top of the -x side)
// through 0 (the centre line) to 1 (top of the +x side).
struct SkinPoint {
    Vec3 at, normal;
};

SkinPoint skinPoint(double z, double g)
{
    constexpr double h = 1e-3;
    auto point = [](double zz, double gg) { return hull::innerPoint(zz, gg < 0 ? -1 : 1, 1.0 - std::fabs(gg)); };
    const Vec3 p = point(z, g);
    const double g0 = std::max(-1.0, g - h), g1 = std::min(1.0, g + h);
    const Vec3 alongGirth = point(z, g1) - point(z, g0);
    const Vec3 alongZ = point(z + h, g) - point(z - h, g);
    // Girth runs from -x to +x, so this cross product points into the boat.
    return {p, normalize(cross(alongZ, alongGirth))};
}

double ribZ(int i) { return hull::middleZ + (i - (layout::ribCount - 1) / 2) * layout::ribSpacing; }

void addRib(Mesh& mesh, double z)
{
    const double front = z - 0.5 * layout::ribWidth, back = z + 0.5 * layout::ribWidth;
    std::vector<std::vector<Vec3>> rings;
    for (int j = 0; j <= 2 * hull::girthSegments; ++j) {
        const double g = -1.0 + static_cast<double>(j) / hull::girthSegments;
        const SkinPoint f = skinPoint(front, g), b = skinPoint(back, g);
        const SkinPoint ft = skinPoint(front + ribBevel, g), bt = skinPoint(back - ribBevel, g);
        rings.push_back({f.at - ribBedding * f.normal, b.at - ribBedding * b.normal,
                         bt.at + layout::ribThickness * bt.normal, ft.at + layout::ribThickness * ft.normal});
    }
    Piece rib(mesh);
    rib.tube(rings, std::vector<char>(4, 1), false);
    rib.orientOutward();
}

// How far down the girth the rib ends reach from the sheer, and their size about the rib.
constexpr double ribEndGirth = 0.1;
constexpr double ribEndWidth = 2.4;
constexpr double ribEndThickness = 0.55;

}  // namespace

Mesh buildRibs()
{
    Mesh mesh;
    for (int i = 0; i < layout::ribCount; ++i)
        addRib(mesh, ribZ(i));
    return mesh;
}

Mesh buildRibEnds()
{
    Mesh mesh;
    for (int i = 0; i < layout::ribCount; ++i) {
        for (double side : {-1.0, 1.0}) {
            const SkinPoint top = skinPoint(ribZ(i), side * 1.0), low = skinPoint(ribZ(i), side * (1.0 - ribEndGirth));
            const SkinPoint mid = skinPoint(ribZ(i), side * (1.0 - 0.5 * ribEndGirth));
            const Vec3 along = 0.5 * (top.at - low.at);
            const Vec3 centre = mid.at + (0.5 * ribEndThickness - ribBedding) * mid.normal;
            addBox(mesh, centre, along, 0.5 * ribEndThickness * mid.normal, Vec3{0, 0, 0.5 * ribEndWidth});
        }
    }
    return mesh;
}

namespace layout {

SeatOpening seatOpening(const Seat& seat)
{
    const double z0 = seat.middleZ - 0.5 * seat.length, z1 = seat.middleZ + 0.5 * seat.length;
    const double narrowest = std::min(hull::halfWidth(hull::Skin::inner, seatTop, z0), hull::halfWidth(hull::Skin::inner, seatTop, z1));
    const double x = narrowest - seatBarInset;
    return {hull::axisX - x, hull::axisX + x, z0, z1};
}

}  // namespace layout

namespace {

// Seat frame timber: rails across the boat, side bars along it, hangers up to the gunwale.
constexpr double railWidth = 1.0;
constexpr double frameDepth = 0.7;
constexpr double sideBarWidth = 0.9;
constexpr double hangerWidth = 0.5;
constexpr double hangerInset = 0.35;
constexpr double gunwaleUnderside = 0.9;

void addSeat(Mesh& mesh, const layout::Seat& seat)
{
    const layout::SeatOpening o = layout::seatOpening(seat);
    const double yMid = layout::seatTop - 0.5 * frameDepth;
    for (double z : {o.z0, o.z1}) {
        // Each rail reaches the planking on both sides; a hanger rises from each of its ends.
        const double reach = hull::halfWidth(hull::Skin::inner, layout::seatTop, z) - 0.15;
        addBox(mesh, {hull::axisX, yMid, z}, {reach, 0, 0}, {0, 0.5 * frameDepth, 0}, {0, 0, 0.5 * railWidth});
        for (double side : {-1.0, 1.0}) {
            const double x = hull::axisX + side * (hull::sheerHalfWidth(z) - hangerInset);
            const double bottom = layout::seatTop - frameDepth, top = hull::sheerHeight(z) - gunwaleUnderside + 0.05;
            addBox(mesh, {x, 0.5 * (bottom + top), z}, {0.5 * hangerWidth, 0, 0}, {0, 0.5 * (top - bottom), 0},
                   {0, 0, 0.5 * hangerWidth});
        }
    }
    for (double x : {o.x0, o.x1})
        addBox(mesh, {x, yMid, seat.middleZ}, {0.5 * sideBarWidth, 0, 0}, {0, 0.5 * frameDepth, 0},
               {0, 0, 0.5 * (o.z1 - o.z0 + railWidth)});
}

}  // namespace

Mesh buildSeats()
{
    Mesh mesh;
    addSeat(mesh, layout::sternSeat);
    addSeat(mesh, layout::bowSeat);
    return mesh;
}

Mesh buildSeatNet()
{
    // The viewer gives vertices 0-3 the texture corners (0,0) (0,1) (1,1) (1,0) and vertices 4-7
    // (0,0) (1,0) (1,1) (0,1). Both nets are laid out so that s runs across the boat and t along it.
    // It lights each corner with the normal of the same number.
    Mesh mesh;
    mesh.normalsByVertex = true;
    const double y = layout::seatTop - layout::netBelowTop;
    const layout::SeatOpening s = layout::seatOpening(layout::sternSeat), b = layout::seatOpening(layout::bowSeat);
    mesh.vertices = {{s.x0, y, s.z0}, {s.x0, y, s.z1}, {s.x1, y, s.z1}, {s.x1, y, s.z0},
                     {b.x0, y, b.z0}, {b.x1, y, b.z0}, {b.x1, y, b.z1}, {b.x0, y, b.z1}};
    const Vec3 up{0, 1, 0};
    // Wound counter-clockwise seen from above, the side the viewer lights them from.
    const int faces[4][3] = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}};
    for (const auto& t : faces)
        mesh.triangles.push_back({{{t[0], up}, {t[1], up}, {t[2], up}}});
    return mesh;
}
