// The seat net: two textured quads on the net part's first eight vertices, cut out by the alpha
// test, and the two side panels beside the seat, whose outlines are fixed here.
#pragma once

#include "common/common.h"

// Four outlines of six points, from the highest y to the lowest; 0 and 1 make the panel on the -x
// side, 2 and 3 the one on the +x side.
extern const Vec3f sidePanelOutlines[4][6];

// Entered with the net's texture bound, 2D texturing on and material list 3 in force. Leaves the
// alpha test and 2D texturing off, the side panels' texture bound and material list 4 in force.
void drawSeatNet();

void drawSidePanels();
