// The model table: written once by the mesh reader at start-up (geometry) and by the scene set-up
// (texture names and coordinates), read by every frame afterwards and never changed again.
#pragma once

#include <GL/gl.h>

#include <fstream>
#include <string>

#include "common/common.h"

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
    Vec2f texCoords[MaxMeshElements];  // per vertex; filled for parts 4 and 6 only
    GLuint texture;                    // parts 4, 6, 8, 9, and part 0 for the seat net's side panels
};

extern MeshModel meshModels[MaxParts];

// Bare names, opened relative to the working directory.
extern const std::string meshFileNames[partCount];

// The start-up load loop opens every mesh file through this one stream, on a copy of its name.
extern std::string currentMeshFileName;
extern std::ifstream meshFileStream;
