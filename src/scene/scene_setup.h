// The scene's one-time set-up: material lists, lights, the OpenGL state that lasts for the whole
// run, the textures and texture coordinates, and last the shadow meshes.
#pragma once

#include "scene/texture_files.h"

// Needs the window's context current, every part loaded and the identity modelview matrix.
void initScene();
