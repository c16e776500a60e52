// The hull: both skins, the gunwales with the decks at the ends, and the keel strip.
#include <cmath>

#include "canoe_layout.h"
#include "canoe_parts.h"
#include "hull_lines.h"

namespace {

Grid skinGrid(hull::Skin skin)
{
    const std::vector<double> zs = hull::stations(skin);
    Grid g(static_cast<int>(zs.size()), 2 * hull::girthSegments + 1);
    for (int r = 0; r < g.rows; ++r) {
        const double z = zs[r];
        if (r == 0 || r == g.rows - 1) {
            for (int c = 0; c < g.cols; ++c)
                g.at(r, c) = hull::endPoint(z);
            continue;
        }
        const std::vector<hull::SectionPoint> half = hull::halfSection(skin, z, hull::girthSegments);
        for (int k = 0; k <= hull::girthSegments; ++k) {
            const hull::SectionPoint p = half[k];
            g.at(r, k) = {hull::axisX - p.halfWidth, p.y, z};
            g.at(r, 2 * hull::girthSegments - k) = {hull::axisX + p.halfWidth, p.y, z};
        }
    }
    return g;
}

}  // namespace

Mesh buildOuterHull()
{
    Mesh mesh;
    Piece(mesh).grid(skinGrid(hull::Skin::outer));
    return mesh;
}

Mesh buildInnerHull()
{
    Mesh mesh;
    // Seen from inside the boat, so wound and lit from that side.
    Piece(mesh).grid(skinGrid(hull::Skin::inner), true);
    return mesh;
}

namespace {

// The gunwale's section about the sheer: how far it reaches in over the planking and out over the
// canvas, and how far above and below the sheer.
constexpr double railInside = 0.7;
constexpr double railOutside = hull::shell + 0.45;
constexpr double railAbove = 0.3;
constexpr double railBelow = 0.9;

// The decks' tips reach a little past the stem head, over the canvas and the stem band; their tops
// are crowned up to the height the layout gives.
constexpr double deckBeyondStem = 1.0;
constexpr double deckCrown = layout::deckTopAboveSheer - railAbove;
constexpr double deckBelow = 0.5;

// The gunwales start inside the decks, where the sheer has turned enough to carry the rail.
constexpr double railStartsAt = 2.5;

// Points along one side's sheer: x, y, z and the horizontal outward normal.
struct SheerPoint {
    Vec3 at;
    Vec3 out;
};

SheerPoint sheerPoint(double z, int side)
{
    constexpr double h = 0.05;
    auto point = [&](double zz) { return Vec3{hull::axisX + side * hull::sheerHalfWidth(zz), hull::sheerHeight(zz), zz}; };
    const Vec3 along = point(z + h) - point(z - h);
    return {point(z), normalize(Vec3{along.z * side, 0, -along.x * side})};
}

std::vector<double> railStations()
{
    const double start = hull::stemTopDistance() + railStartsAt;
    std::vector<double> zs{hull::sternZ + start};
    for (double z : hull::stations(hull::Skin::inner))
        if (hull::endDistance(z) > start + 0.5)
            zs.push_back(z);
    zs.push_back(hull::bowZ - start);
    return zs;
}

void addRail(Mesh& mesh, int side)
{
    std::vector<std::vector<Vec3>> rings;
    for (double z : railStations()) {
        const SheerPoint s = sheerPoint(z, side);
        const Vec3 up{0, 1, 0};
        rings.push_back({s.at - railInside * s.out - railBelow * up, s.at + railOutside * s.out - railBelow * up,
                         s.at + railOutside * s.out + railAbove * up, s.at - railInside * s.out + railAbove * up});
    }
    Piece rail(mesh);
    rail.tube(rings, std::vector<char>(4, 1), false);
    rail.orientOutward();
}

// One deck, as rings across the boat from its tip at the stem head to its concave after edge. Each
// ring runs along the top from -x to +x and back along the underside; the last row closes the after
// edge, where top and underside meet in a bevel.
void addDeck(Mesh& mesh, int end)
{
    const double endZ = end < 0 ? hull::sternZ : hull::bowZ;
    auto zAt = [&](double d) { return endZ - end * d; };
    const double head = hull::stemTopDistance();
    constexpr int across = 8, rows = 6;
    const int cols = 2 * (across + 1);
    Grid g(rows + 2, cols);
    g.wrapCols = true;
    for (int c : {0, across, across + 1, cols - 1})
        g.creaseCol[c] = 1;
    g.creaseRow[rows] = 1;
    const Vec3 tip{hull::axisX, hull::sheerHeight(zAt(head)) - 0.1, zAt(head - deckBeyondStem)};
    for (int c = 0; c < cols; ++c)
        g.at(0, c) = tip;
    for (int r = 1; r <= rows + 1; ++r) {
        const double w = std::min(1.0, static_cast<double>(r) / rows);
        const bool closing = r == rows + 1;
        for (int j = 0; j <= across; ++j) {
            const double u = -1.0 + 2.0 * j / across;
            // The after edge is bevelled: its middle stands a little proud of the top and underside.
            const double d = head + w * (layout::deckLength + (layout::deckSideLength - layout::deckLength) * u * u - head) +
                             (closing ? 0.25 : 0.0);
            const double z = zAt(d);
            const double x = hull::axisX + u * (hull::sheerHalfWidth(z) + railOutside);
            const double sheer = hull::sheerHeight(z);
            const double top = sheer + railAbove + deckCrown * (1 - u * u), bottom = sheer - deckBelow;
            g.at(r, j) = {x, closing ? 0.5 * (top + bottom) : top, z};
            g.at(r, cols - 1 - j) = {x, closing ? 0.5 * (top + bottom) : bottom, z};
        }
    }
    Piece deck(mesh);
    deck.grid(g);
    deck.orientOutward();
}

// Rectangular section: its width across the boat and how far it sits into and out of the canvas.
constexpr double stripWidth = 0.8;
constexpr double stripInside = 0.25;
constexpr double stripOutside = 0.45;

}  // namespace

Mesh buildGunwales()
{
    Mesh mesh;
    addRail(mesh, -1);
    addRail(mesh, 1);
    addDeck(mesh, -1);
    addDeck(mesh, 1);
    return mesh;
}

Mesh buildBumpStrip()
{
    const std::vector<Vec3> line = hull::outerCentreLine();
    const Vec3 across{1, 0, 0};
    std::vector<std::vector<Vec3>> rings;
    for (size_t i = 0; i < line.size(); ++i) {
        const Vec3 along = normalize(line[std::min(i + 1, line.size() - 1)] - line[i > 0 ? i - 1 : 0]);
        const Vec3 out = normalize(cross(across, along));
        const Vec3 p = line[i], half = 0.5 * stripWidth * across;
        rings.push_back({p - half - stripInside * out, p + half - stripInside * out, p + half + stripOutside * out,
                         p - half + stripOutside * out});
    }
    Mesh mesh;
    Piece strip(mesh);
    strip.tube(rings, std::vector<char>(4, 1), false);
    strip.orientOutward();
    return mesh;
}
