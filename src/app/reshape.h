// Keeps the viewport, the projection and the near-plane rectangle in step with the window's size.
#pragma once

#include "common/common.h"

struct Projection {
    float aspect;          // width / height, as a float
    double verticalAngle;  // degrees, for gluPerspective
    NearPlaneRect nearPlane;
};

constexpr double nearDistance = 1.0;
constexpr double farDistance = 2500.0;

// The projection for a window size; a side of 0 is taken as 1.
Projection projectionFor(int width, int height);

// The GLUT reshape callback: sets the viewport and the projection, stores nearPlaneRect, and leaves
// the identity modelview matrix selected.
void reshapeWindow(int width, int height);
