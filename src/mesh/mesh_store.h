// The model table: written once by the mesh reader at start-up (geometry) and by the scene set-up
// (texture names and coordinates), read by every frame afterwards and never changed again.
#pragma once

#include <GL/gl.h>

#include <fstream>
#include <string>

#include "common/common.h"
#include "mesh/parts.h"

// Indices are 0-based in memory; the file counts from 1.
struct FaceCorner {
    int vertexIndex;
    int secondIndex;  // read and stored, never used
    int normalIndex;
};

struct MeshFace {
    FaceCorner corner[3];
};

struct MeshModel {
    int vertexCount;
    Vec3f vertices[MaxMeshElements];
    int normalCount;
    Vec3f normals[MaxMeshElements];
    int faceCount;
    MeshFace faces[MaxMeshElements];
    Vec2f texCoords[MaxMeshElements];  // per vertex; filled for the inner hull and the ribs only
    GLuint texture;                    // set for the parts drawn textured and for parts::sidePanelTextureSlot
};

extern MeshModel meshModels[MaxParts];

// The start-up load loop opens every mesh file through this one stream, on a copy of its name.
extern std::string currentMeshFileName;
extern std::ifstream meshFileStream;
