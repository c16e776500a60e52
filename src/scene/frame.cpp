#include "scene/frame.h"

#include <GL/glut.h>

#include "mesh/mesh_store.h"
#include "scene/overlay.h"
#include "scene/seat_net.h"
#include "shadow/shadow_pass.h"

namespace {

constexpr double cameraDistance = 200.0;
constexpr float normalLineLength = 5.0f;

enum class Setup {
    plain,      // material only
    textured,   // material and texture, coordinates given per vertex
    generated,  // material and texture, coordinates generated from model x and y
};

struct PartStyle {
    Setup setup;
    GLuint materialList;
    int texturePart;  // whose texture field holds the texture to bind
};

// In part order. A plain style binds no texture, so its texturePart is never read.
const PartStyle partStyles[partCount] = {
    {Setup::plain, 1, 0},                        // outer hull
    {Setup::plain, 2, 0},                        // gunwale
    {Setup::plain, 4, 0},                        // bow and stern line
    {Setup::plain, 2, 0},                        // bump
    {Setup::textured, 2, parts::innerHull},      // birch
    {Setup::plain, 2, 0},                        // seats
    {Setup::textured, 3, parts::ribs},           // spruce
    {Setup::generated, 3, parts::ribs},          // rib ends, in the ribs' spruce
    {Setup::textured, 3, parts::seatNet},        // drawn by its own routine
    {Setup::generated, 5, parts::tumpLine},      // leather
    {Setup::plain, 6, 0},                        // axe head
    {Setup::plain, 3, 0},                        // axe handle
    {Setup::plain, 4, 0},                        // axe string
    {Setup::plain, 4, 0},                        // cups
};

void applyStyle(const PartStyle& style)
{
    if (style.setup == Setup::generated) {
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    if (style.setup == Setup::plain) {
        glDisable(GL_TEXTURE_2D);
    } else {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, meshModels[style.texturePart].texture);
    }
    glCallList(style.materialList);
}

// From the first corner of every face, five times its stored normal, lit with whatever material
// the last part left.
void drawNormalLines()
{
    for (int part = 0; part < partCount; ++part) {
        const MeshModel& model = meshModels[part];
        for (int f = 0; f < model.faceCount; ++f) {
            const FaceCorner& corner = model.faces[f].corner[0];
            const Vec3f& n = model.normals[corner.normalIndex];
            const Vec3f& v = model.vertices[corner.vertexIndex];
            glBegin(GL_LINES);
            glNormal3f(n.x, n.y, n.z);
            glVertex3f(v.x, v.y, v.z);
            glVertex3f(v.x + normalLineLength * n.x, v.y + normalLineLength * n.y, v.z + normalLineLength * n.z);
            glEnd();
        }
    }
}

}  // namespace

void drawMeshModel(int part)
{
    const MeshModel& model = meshModels[part];
    const bool hasTexCoords = part == parts::innerHull || part == parts::ribs;
    for (int f = 0; f < model.faceCount; ++f) {
        glBegin(GL_TRIANGLES);
        for (const FaceCorner& corner : model.faces[f].corner) {
            if (hasTexCoords) {
                const Vec2f& st = model.texCoords[corner.vertexIndex];
                glTexCoord2f(st.s, st.t);
            }
            const Vec3f& n = model.normals[corner.normalIndex];
            const Vec3f& v = model.vertices[corner.vertexIndex];
            glNormal3f(n.x, n.y, n.z);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }
}

void displayFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Light 0 is placed before the view transforms, so it stays fixed relative to the viewer.
    glLoadIdentity();
    glTranslated(0.0, 0.0, -cameraDistance);
    glLightfv(GL_LIGHT0, GL_POSITION, &lightPosition.x);

    // The shadow pass undoes exactly these three to find the light in model space.
    glTranslatef(0.0f, 0.0f, viewState.zoom);
    glRotatef(viewState.pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(viewState.yaw, 0.0f, 1.0f, 0.0f);
    glDisable(GL_CULL_FACE);

    for (int part = 0; part < partCount; ++part) {
        applyStyle(partStyles[part]);
        if (part == parts::seatNet)
            drawSeatNet();
        else
            drawMeshModel(part);
    }

    if (showNormals == 1)
        drawNormalLines();
    if (showFps == -1)
        drawFpsCounter();

    drawShadows();

    applyStyle({Setup::plain, 1, 0});
    glutSwapBuffers();
}
