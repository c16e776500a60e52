#include "app/reshape.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

// Radians back to a full angle: the exact inverse of degreeFactor, doubled. Since degreeFactor is a
// shade larger than pi/180, the stored rectangle comes out a hair wider than gluPerspective's own
// frustum, and the shadow pass's darkening rectangle always covers the view.
constexpr double halfAngleToFullDegrees = 114.59155587429832;

int atLeastOne(int side) { return side == 0 ? 1 : side; }

}  // namespace

Projection projectionFor(int width, int height)
{
    // A window 0 pixels wide would give an aspect of 0 and an infinite rectangle.
    width = atLeastOne(width);
    height = atLeastOne(height);
    Projection p;
    p.aspect = static_cast<float>(static_cast<double>(width) / static_cast<double>(height));
    p.nearPlane.near = nearDistance;
    p.nearPlane.right = std::tan((fieldOfView / 2.0) * degreeFactor) * nearDistance;
    p.nearPlane.top = p.nearPlane.right / p.aspect;
    p.nearPlane.bottom = -p.nearPlane.top;
    p.nearPlane.left = -p.nearPlane.right;
    p.verticalAngle = std::atan(p.nearPlane.top / nearDistance) * halfAngleToFullDegrees;
    return p;
}

void reshapeWindow(int width, int height)
{
    const Projection p = projectionFor(width, height);
    glViewport(0, 0, atLeastOne(width), atLeastOne(height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(p.verticalAngle, p.aspect, nearDistance, farDistance);
    nearPlaneRect = p.nearPlane;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
