// Values every subsystem shares: the small vector types, the fixed capacities, the camera and the
// display toggles that input writes and the frame reads, and the projection that the reshape writes.
#pragma once

#include <string>

struct Vec3f {
    float x, y, z;
};

struct Vec2f {
    float s, t;
};

struct Vec4f {
    float x, y, z, w;
};

// Capacity of every per-part list: vertices, normals, faces, texture coordinates, shadow points and
// shadow triangles. A mesh file is checked against it once, when it is read.
constexpr int MaxMeshElements = 20000;
// Slots in the model and shadow tables; the model uses the first partCount of them.
constexpr int MaxParts = 15;
constexpr int partCount = 14;

struct ViewState {
    float yaw;    // degrees about the model's vertical axis
    float pitch;  // degrees about the horizontal screen axis
    float zoom;   // model units along z, towards the viewer
    float lastX;  // drag anchor, window pixels as GLUT reports them
    float lastY;
};

extern ViewState viewState;

// Light 0's position and the light that casts the shadows. Positional; the frame gives it after the
// camera's 200-unit move, so it sits at eye z = +1800, behind the viewer and fixed to it however the
// model turns. Every shadow volume therefore runs from its part away from the viewer and none reaches
// back to the near plane, which is why counting the volumes on depth pass is exact here.
extern const Vec4f lightPosition;

// Holds the modelview matrix while a routine loads another one and then puts it back.
extern float savedModelview[16];

// Horizontal angle of view in degrees, whatever the window's shape.
constexpr float fieldOfView = 90.0f;

// Degrees to radians: a decimal a shade larger than pi/180, not pi/180 itself. The projection and the
// cylindrical texture coordinates both convert with it, and both rely on it being a little too large.
constexpr double degreeFactor = 0.017453293;

// The visible rectangle on the near plane of the current projection; the shadow pass covers it.
struct NearPlaneRect {
    double left, right, bottom, top, near;
};

extern NearPlaneRect nearPlaneRect;

// The frames-per-second text shows while showFps is -1, the normal lines while showNormals is 1;
// their keys negate them.
extern int showFps;
extern int showNormals;

// Reports a file that cannot be used, in one line on standard error, and ends the program with status 1.
[[noreturn]] void failOnFile(const std::string& fileName, const std::string& problem);
