// One frame of the viewer: the camera and light 0, every part with its material or texture, the
// optional normal lines and frames-per-second text, the shadows, and the buffer swap.
#pragma once

// The GLUT display callback.
void displayFrame();

// The faces of one part as lit triangles; material and texturing are the caller's.
void drawMeshModel(int part);
