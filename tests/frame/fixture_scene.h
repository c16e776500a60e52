// A small known scene for the frame tests: five fixture bitmaps of plain, telling colours, the scene
// set up once from them, helpers that put simple shapes into single parts, and GL feedback capture
// for what a routine sends to OpenGL.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "common/common.h"
#include "gl_probe.h"
#include "mesh/parts.h"

// Where the scenes put their floor and their box: the outer hull receives shadows but casts none,
// the gunwale casts; both are drawn plain.
constexpr int floorPart = parts::outerHull;
constexpr int boxPart = parts::gunwale;

// The one colour of each RGB fixture bitmap: each has a channel of its own, so a textured pixel
// tells which texture it shows.
constexpr Rgb birchTexel = {250, 20, 20};
constexpr Rgb spruceTexel = {20, 250, 20};
constexpr Rgb leatherTexel = {20, 20, 250};
// The keyed bitmaps: the seat net's is black, so transparent, in its left half (s < 0.5) and opaque
// white in its right half; the side panels' is all black, so the panels, which stand at fixed model
// positions near the centre, never show in a fixture's pixels.
constexpr Rgb opaqueTexel = {255, 255, 255};

// Writes the bitmaps into a fresh temporary folder, runs initScene there with every part empty and
// returns to the working directory; then resetScene. Only the first call does anything.
void setUpFixtureScene();

// Before each test: every part empty (its texture name kept), the shadow meshes rebuilt from that,
// yaw, pitch and zoom 0, both toggles off, the projection of the test window, and the OpenGL state
// that a frame starts from, with cleared buffers.
void resetScene();

// A part's geometry cleared; its texture name stays.
void emptyPart(int part);

// Appends a quad of corners a, b, c, d (counter-clockwise seen from its front) with one normal.
void addQuad(int part, Vec3f a, Vec3f b, Vec3f c, Vec3f d, Vec3f normal);

// Appends a closed box of 12 triangles with outward normals, corners wound counter-clockwise from
// outside, so neighbouring triangles share their edges.
void addBox(int part, Vec3f centre, float half);

// The shadow scene, for the view of the front (yaw, pitch and zoom 0): a floor facing the viewer
// 250 units away that fills the window, and a box between it and the light whose shadow falls on
// the lower left of the floor, where the frames-per-second text starts, while the box itself lies
// outside the view.
constexpr float floorZ = -50.0f;
constexpr Vec3f shadowBoxCentre = {-190.0f, -60.0f, 100.0f};
constexpr float shadowBoxHalf = 15.0f;
void addFloor(int part);

// Where the light casts a model point onto the floor, for the view of the front.
Vec3f shadowOnFloor(Vec3f p);

// The shadow meshes built again from meshModels, as initScene builds them.
void rebuildShadowMeshes();

// The modelview matrix of a frame's parts: the camera and the view as set now.
void loadFrameModelview();

// Model point to window pixel under the frame's camera and view (zoom, pitch, yaw as set now).
Vec3f windowOfModelPoint(Vec3f p);

struct FeedbackVertex {
    float x, y, z;     // window coordinates
    float r, g, b, a;  // colour after lighting
    float s, t, p, q;  // texture coordinates after generation
};

struct FeedbackItem {
    GLenum token;  // GL_POLYGON_TOKEN, GL_LINE_TOKEN, GL_BITMAP_TOKEN, ...
    std::vector<FeedbackVertex> vertices;
};

// Runs `draw` in feedback mode (GL_3D_COLOR_TEXTURE) and returns what it sent, in order.
std::vector<FeedbackItem> captureFeedback(const std::function<void()>& draw);

int countTokens(const std::vector<FeedbackItem>& items, GLenum token);

// What the window shows, as the X server holds it: every pixel, RGB rows from the lower left. This is
// how to see a frame after its buffer swap, since reading GL_FRONT here (Mesa's software driver
// under Xvfb) gives black.
struct WindowImage {
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[y * testWindowWidth + x]; }
    Rgb at(const Vec3f& window) const { return at(static_cast<int>(window.x), static_cast<int>(window.y)); }
};

std::string describe(const Vec3f& v);
std::string describe(const Vec4f& v);

// The first few pixels where two images differ, as text; empty when they are the same.
std::string differences(const WindowImage& expected, const WindowImage& seen);
WindowImage readShownWindow();

// The same from an OpenGL colour buffer, for drawing that is not swapped.
WindowImage readBuffer(GLenum buffer);

// For looking at a fixture while writing a test: the image as a PNG, top row first.
void savePng(const WindowImage& image, const char* path);
