// The shadow pass, once a frame after the scene is drawn: stencil shadow volumes counted on depth
// pass for every part but the outer hull, then one translucent rectangle that darkens every pixel
// inside a volume.
#pragma once

#include "common/common.h"
#include "shadow/shadow_mesh.h"

// Needs the frame's modelview matrix, the drawn depth buffer, a stencil buffer of zeros and the
// alpha test off. Hands back lighting, depth and colour writes on; stencil test, blending, culling,
// 2D texturing and coordinate generation off; the modelview matrix as it found it.
void drawShadows();

// lightPosition seen from the model: the view transforms of the frame undone, in reverse order.
// Leaves the modelview matrix as it found it.
Vec4f lightInModelSpace();

// Replaces v by m times v; m is column-major, as OpenGL hands it back.
void transformVec4(const float m[16], Vec4f& v);

// Marks the triangles facing the light and draws the sides of the mesh's volume into the stencil
// buffer, front sides adding 1 and back sides taking 1 away.
void castShadowVolume(ShadowMesh& mesh, const Vec4f& light);

// Darkens every pixel whose stencil value is not 0, then sets the state the next frame relies on.
void drawShadowQuad();

// When set, told of every volume side as it is drawn: the four corners of its strip, in strip order.
extern void (*shadowStripRecorder)(const Vec3f strip[4]);
