#include "scene/seat_net.h"

#include <GL/gl.h>

#include "mesh/mesh_store.h"

const Vec3f sidePanelOutlines[4][6] = {
    {{-2.22254f, 4.12292f, -67.23f},
     {-2.17858f, 2.66506f, -67.5382f},
     {-2.13462f, 1.20717f, -67.847f},
     {-1.97826f, -0.203056f, -68.0494f},
     {-1.82895f, -1.61326f, -68.2518f},
     {-1.58353f, -3.12458f, -68.33f}},
    {{-4.11038f, 2.79798f, -61.0456f},
     {-4.02792f, 1.29015f, -61.1652f},
     {-3.77276f, -0.217644f, -61.2848f},
     {-3.56842f, -1.50466f, -61.404f},
     {-3.3202f, -2.90742f, -61.5236f},
     {-2.88678f, -4.37434f, -61.6428f}},
    {{1.8508f, 4.12292f, -67.23f},
     {1.80684f, 2.66506f, -67.5382f},
     {1.76287f, 1.20717f, -67.847f},
     {1.6065f, -0.203056f, -68.0494f},
     {1.4572f, -1.61326f, -68.2518f},
     {1.21181f, -3.12458f, -68.33f}},
    {{3.64686f, 2.79798f, -61.0456f},
     {3.6562f, 1.29015f, -61.1652f},
     {3.40102f, -0.217644f, -61.2848f},
     {3.1967f, -1.50466f, -61.404f},
     {2.94848f, -2.90742f, -61.5236f},
     {2.51504f, -4.37434f, -61.6428f}},
};

namespace {

constexpr double netLift = 0.1;
constexpr float panelOffset = 0.05f;
constexpr GLuint panelMaterialList = 4;

struct NetCorner {
    int vertex;
    float s, t;
};

// The two quads take their texture corners in different orders.
const NetCorner netQuads[2][4] = {
    {{0, 0, 0}, {1, 0, 1}, {2, 1, 1}, {3, 1, 0}},
    {{4, 0, 0}, {5, 1, 0}, {6, 1, 1}, {7, 0, 1}},
};

// 1 at an outline's top point, 0 at its bottom, linear in y between.
float panelT(const Vec3f (&outline)[6], int i)
{
    const float span = outline[0].y - outline[5].y;
    return (outline[i].y - outline[5].y) / span;
}

// One panel: a strip that alternates between its two outlines, moved outward along x by `side`.
void drawPanel(const Vec3f (&first)[6], const Vec3f (&second)[6], float side, float firstS)
{
    const float dx = side * panelOffset;
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 6; ++i) {
        glNormal3f(side, 0.0f, 0.0f);
        glTexCoord2f(firstS, panelT(first, i));
        glVertex3f(first[i].x + dx, first[i].y, first[i].z);
        glNormal3f(side, 0.0f, 0.0f);
        glTexCoord2f(1.0f - firstS, panelT(second, i));
        glVertex3f(second[i].x + dx, second[i].y, second[i].z);
    }
    glEnd();
}

}  // namespace

void drawSeatNet()
{
    // Only fully opaque texels survive, so the net's holes leave neither colour nor depth.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_EQUAL, 1.0f);

    const MeshModel& net = meshModels[parts::seatNet];
    for (const auto& quad : netQuads) {
        glBegin(GL_QUADS);
        for (const NetCorner& c : quad) {
            const Vec3f& n = net.normals[c.vertex];
            const Vec3f& v = net.vertices[c.vertex];
            glTexCoord2f(c.s, c.t);
            glNormal3f(n.x, n.y, n.z);
            // Lifted a little above the seat frame it lies on.
            glVertex3f(v.x, static_cast<float>(v.y + netLift), v.z);
        }
        glEnd();
    }

    drawSidePanels();
    glDisable(GL_ALPHA_TEST);
}

void drawSidePanels()
{
    glBindTexture(GL_TEXTURE_2D, meshModels[parts::sidePanelTextureSlot].texture);
    glCallList(panelMaterialList);
    drawPanel(sidePanelOutlines[0], sidePanelOutlines[1], -1.0f, 0.0f);
    drawPanel(sidePanelOutlines[2], sidePanelOutlines[3], 1.0f, 1.0f);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}
