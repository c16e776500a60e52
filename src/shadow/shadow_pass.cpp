#include "shadow/shadow_pass.h"

#include <GL/gl.h>

#include "mesh/parts.h"

void (*shadowStripRecorder)(const Vec3f strip[4]) = nullptr;

namespace {

constexpr float extrusion = 100.0f;
constexpr float shadowAlpha = 0.4f;

// One side of the volume: the silhouette edge p1-p2 and its copy 101 times as far from the light.
void drawVolumeSide(const Vec3f& p1, const Vec3f& p2, const Vec4f& light)
{
    const float e1x = extrusion * (p1.x - light.x), e1y = extrusion * (p1.y - light.y), e1z = extrusion * (p1.z - light.z);
    const float e2x = extrusion * (p2.x - light.x), e2y = extrusion * (p2.y - light.y), e2z = extrusion * (p2.z - light.z);
    const Vec3f strip[4] = {p1, {p1.x + e1x, p1.y + e1y, p1.z + e1z}, p2, {p2.x + e2x, p2.y + e2y, p2.z + e2z}};
    glBegin(GL_TRIANGLE_STRIP);
    for (const Vec3f& v : strip)
        glVertex3f(v.x, v.y, v.z);
    glEnd();
    if (shadowStripRecorder)
        shadowStripRecorder(strip);
}

// Every edge of a lit triangle whose neighbour is missing or unlit is on the silhouette.
void drawVolumeSides(const ShadowMesh& mesh, const Vec4f& light)
{
    for (uint32_t t = 0; t < mesh.planeCount; ++t) {
        const ShadowPlane& plane = mesh.planes[t];
        if (!plane.lit)
            continue;
        for (int k = 0; k < 3; ++k) {
            const uint32_t n = plane.neighbour[k];
            if (n != 0 && mesh.planes[n - 1].lit)
                continue;
            drawVolumeSide(mesh.points[plane.corner[k]], mesh.points[plane.corner[(k + 1) % 3]], light);
        }
    }
}

}  // namespace

void transformVec4(const float m[16], Vec4f& v)
{
    const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w;
    const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w;
    const float z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w;
    const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w;
    v = {x, y, z, w};
}

// The frame moves everything 200 units away, places light 0, then translates by zoom, tilts by pitch
// and turns by yaw. The 200-unit move applies to light and model alike, so only the last three are
// undone: negated and in reverse order. A change to the frame's view must be made here too.
Vec4f lightInModelSpace()
{
    glGetFloatv(GL_MODELVIEW_MATRIX, savedModelview);
    glLoadIdentity();
    glRotatef(-viewState.yaw, 0.0f, 1.0f, 0.0f);
    glRotatef(-viewState.pitch, 1.0f, 0.0f, 0.0f);
    float rotation[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, rotation);
    Vec4f light = lightPosition;
    transformVec4(rotation, light);

    glTranslatef(0.0f, 0.0f, -viewState.zoom);
    float full[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, full);
    Vec4f origin = {0.0f, 0.0f, 0.0f, 1.0f};
    transformVec4(full, origin);
    light.x += origin.x;
    light.y += origin.y;
    light.z += origin.z;

    glLoadMatrixf(savedModelview);
    return light;
}

void castShadowVolume(ShadowMesh& mesh, const Vec4f& light)
{
    for (uint32_t t = 0; t < mesh.planeCount; ++t) {
        ShadowPlane& plane = mesh.planes[t];
        const PlaneEquation& e = plane.equation;
        const float side = e.a * light.x + e.b * light.y + e.c * light.z + e.d * light.w;
        plane.lit = side > 0.0f ? 1 : 0;  // 0 and NaN count as facing away
    }

    // The volume's sides only count into the stencil buffer: unlit, untextured, no colour or depth.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, ~0u);
    glFrontFace(GL_CCW);

    // Sides facing the viewer that lie in front of the scene add one.
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    drawVolumeSides(mesh, light);

    // Sides facing away that lie in front of the scene take it off again; what is left is inside.
    glCullFace(GL_FRONT);
    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    drawVolumeSides(mesh, light);
}

void drawShadowQuad()
{
    // Black at 0.4 over every pixel inside a volume, once however many volumes reach it, so shadows
    // of different parts that overlap do not darken twice.
    glFrontFace(GL_CCW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glColor4f(0.0f, 0.0f, 0.0f, shadowAlpha);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_NOTEQUAL, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    // The near plane's visible rectangle, under the identity modelview, covers the whole viewport.
    glPushMatrix();
    glLoadIdentity();
    const NearPlaneRect& r = nearPlaneRect;
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3d(r.left, r.top, -r.near);
    glVertex3d(r.left, r.bottom, -r.near);
    glVertex3d(r.right, r.top, -r.near);
    glVertex3d(r.right, r.bottom, -r.near);
    glEnd();
    glPopMatrix();

    // What the next frame's parts are drawn with.
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDisable(GL_STENCIL_TEST);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
}

void drawShadows()
{
    const Vec4f light = lightInModelSpace();
    // The outer hull receives shadows but casts none; every other part casts.
    for (int part = parts::gunwale; part <= parts::cups; ++part)
        castShadowVolume(shadowMeshes[part], light);
    drawShadowQuad();
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
}
