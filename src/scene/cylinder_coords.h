// Texture coordinates for the ribs and the inner hull, wrapped round an axis along the boat.
#pragma once

#include "common/common.h"

// The inner hull's centre line, parallel to z, and its two ends along it: s goes round this axis and
// t runs from one end to the other. The model generator builds the hull on the same lines.
constexpr double innerHullAxisX = -0.371732;
constexpr double innerHullAxisY = 6.51334;
constexpr double innerHullSternZ = -70.6378;
constexpr double innerHullBowZ = 79.8602;

// s from the direction of a vertex as seen from the axis, t from its place along z.
Vec2f cylinderTexCoord(const Vec3f& vertex);

// Fills texCoords of meshModels[part] from its vertices, once, at start-up.
void computeCylinderTexCoords(int part);
