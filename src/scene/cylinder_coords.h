// Texture coordinates for the ribs and the inner hull, wrapped round an axis along the boat.
#pragma once

#include "common/common.h"

// s from the direction of a vertex as seen from the axis, t from its place along z.
Vec2f cylinderTexCoord(const Vec3f& vertex);

// Fills texCoords of meshModels[part] from its vertices, once, at start-up.
void computeCylinderTexCoords(int part);
