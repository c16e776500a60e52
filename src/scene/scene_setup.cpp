#include "scene/scene_setup.h"

#include <GL/gl.h>

#include "mesh/mesh_store.h"
#include "scene/cylinder_coords.h"
#include "scene/textures.h"
#include "shadow/shadow_mesh.h"

namespace {

struct MaterialList {
    GLuint list;  // a fixed name: the frame calls the lists by number
    GLenum face;
    GLfloat diffuse[4];
    GLfloat specular[4];
    GLfloat shininess;
};

// List 3's exponent of 200 is beyond OpenGL's 128: the call is rejected and the exponent of the
// material drawn before it stays, which gives the ribs and the seat net their look.
const MaterialList materialLists[] = {
    {1, GL_FRONT, {0.01f, 0.35f, 0.11f, 1.0f}, {0.2f, 0.2f, 0.2f, 1.0f}, 100.0f},
    {2, GL_FRONT_AND_BACK, {0.88f, 0.55f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 50.0f},
    {3, GL_FRONT_AND_BACK, {0.84f, 0.59f, 0.35f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 200.0f},
    {4, GL_FRONT_AND_BACK, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 100.0f},
    {5, GL_FRONT, {0.19f, 0.05f, 0.0f, 1.0f}, {0.9f, 0.9f, 0.9f, 1.0f}, 50.0f},
    {6, GL_FRONT, {0.2f, 0.2f, 0.2f, 1.0f}, {0.2f, 0.2f, 0.2f, 1.0f}, 100.0f},
};

const GLfloat light0Ambient[] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat light1Specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
// Directional, given under the identity modelview: a highlight from above the viewer that stays
// fixed to the viewer however the model turns.
const GLfloat light1Position[] = {-10.0f, 100.0f, 0.0f, 0.0f};

struct TextureSlot {
    GLuint (*load)(std::string);
    int part;  // whose texture field receives the name
};

// In file-table order; the order matters, since each load leaves pixel-store state for the next.
const TextureSlot textureSlots[textureCount] = {
    {loadTexture, parts::innerHull},
    {loadTexture, parts::ribs},  // the rib ends are drawn with it too
    {loadKeyedTexture, parts::sidePanelTextureSlot},
    {loadTexture, parts::tumpLine},
    {loadKeyedTexture, parts::seatNet},
};

void compileMaterialLists()
{
    for (const MaterialList& m : materialLists) {
        glNewList(m.list, GL_COMPILE);
        glMaterialfv(m.face, GL_DIFFUSE, m.diffuse);
        glMaterialfv(m.face, GL_SPECULAR, m.specular);
        glMaterialfv(m.face, GL_SHININESS, &m.shininess);
        glEndList();
    }
}

}  // namespace

void initScene()
{
    compileMaterialLists();

    glLightfv(GL_LIGHT0, GL_AMBIENT, light0Ambient);
    glLightfv(GL_LIGHT1, GL_SPECULAR, light1Specular);
    glLightfv(GL_LIGHT1, GL_POSITION, light1Position);

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glDrawBuffer(GL_BACK);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);

    for (int i = 0; i < textureCount; ++i)
        meshModels[textureSlots[i].part].texture = textureSlots[i].load(textureFileNames[i]);

    computeCylinderTexCoords(parts::ribs);
    computeCylinderTexCoords(parts::innerHull);

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glDepthFunc(GL_LEQUAL);

    buildShadowMeshes();
}
