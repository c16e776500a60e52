// The shadow meshes: a copy of every part's triangles with neighbour links across shared edges and
// plane equations, built once at the end of the scene set-up. The shadow pass only rewrites `lit`.
#pragma once

#include <cstdint>

#include "common/common.h"

// a·x + b·y + c·z + d is 0 on the triangle's plane and positive on the side from which its corners run
// counter-clockwise. (a, b, c) is not normalised: its length is twice the triangle's area.
struct PlaneEquation {
    float a, b, c, d;
};

struct ShadowPlane {
    uint32_t corner[3];     // indices into the mesh's points, in face order
    uint32_t neighbour[3];  // edge k runs from corner k to corner k+1: 1 + the triangle across it, or 0
    PlaneEquation equation;
    uint8_t lit;  // faces the light in the current frame
};

struct ShadowMesh {
    uint32_t planeCount;
    Vec3f points[MaxMeshElements];
    ShadowPlane planes[MaxMeshElements];
};

extern ShadowMesh shadowMeshes[MaxParts];

// Builds the shadow meshes of every part from the loaded model table.
void buildShadowMeshes();

void copyModelsToShadowMeshes();
void linkNeighbours(ShadowMesh& mesh);
void computePlaneEquation(const ShadowMesh& mesh, ShadowPlane& plane);
