// The canoe's lines: the shape of the inner and outer skins, from which the hulls are meshed and on
// which the ribs, gunwales, keel strip, seats and gear are placed.
//
// Sections are taken across z. At a station the half-width from the centre line x = axisX is a function
// of height between the section's bottom and top. Near each end the stems bound the sections: the
// stem line runs forward from the sheer in a recurve, reaches its farthest point low down, and sweeps
// back into the keel in a long forefoot. The two side panels the viewer draws near the stern, from
// outlines fixed in its code, set how full the hull must stay there: the stern is fuller than the bow.
#pragma once

#include <vector>

#include "geometry.h"
#include "scene/cylinder_coords.h"

namespace hull {

// The inner skin's centre line and its two extreme ends: the axis and the ends the viewer maps the
// birch texture on.
constexpr double axisX = innerHullAxisX;
constexpr double sternZ = innerHullSternZ;
constexpr double bowZ = innerHullBowZ;
constexpr double middleZ = (sternZ + bowZ) / 2;
constexpr double halfLength = (bowZ - sternZ) / 2;

// The skin's thickness between the inner and the outer hull.
constexpr double shell = 0.3;

// Girth segments on each side of a meshed section. The ribs follow the same points, so their facets
// run parallel to the planking's and never dip into them.
constexpr int girthSegments = 10;

enum class Skin { inner, outer };

struct SectionPoint {
    double halfWidth;
    double y;
};

// Distance from z to the nearer end of the inner skin.
double endDistance(double z);

// Height of the inner skin's top edge (the sheer) at z, where the gunwales sit, and its half-width.
double sheerHeight(double z);
double sheerHalfWidth(double z);

// The outer skin's profile on the centre line, from the stern's stem head down the stem, along the
// keel and up the bow's stem to its head: where the keel strip and stem bands run.
std::vector<Vec3> outerCentreLine();

// Half-width of the skin at height y in the section at z; 0 outside the section.
double halfWidth(Skin skin, double y, double z);

// The section at z from its top (index 0) to the bottom on the centre line (index `segments`),
// spaced closer where it turns. Near the ends its top lies on the stem, with half-width 0.
std::vector<SectionPoint> halfSection(Skin skin, double z, int segments);

// The pointed end of a skin whose end station lies at z (for the outer skin, `shell` beyond the inner's).
Vec3 endPoint(double z);

// The z of every section the skin is meshed on, from stern to bow: close together near the ends,
// where the hull turns fastest, and on the stations where stem meets sheer and forefoot meets keel.
std::vector<double> stations(Skin skin);

// Where a stem's top meets the sheer, as a distance from the inner skin's end.
double stemTopDistance();

// Height of the inner skin's bottom surface below the point (x, z).
double floorHeight(double x, double z);

// A point on the inner skin's surface: side -1 for the -x half, +1 for the +x half, `fraction` of the
// way down the section's girth from the top (0) to the centre line (1).
Vec3 innerPoint(double z, int side, double fraction);

}  // namespace hull
