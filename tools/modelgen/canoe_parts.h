// The fourteen parts of the sample model, each built as its own mesh, numbered as the viewer reads them.
#pragma once

#include "mesh_builder.h"

Mesh buildOuterHull();         // 0: the canvas skin, green
Mesh buildGunwales();          // 1: a rail along each sheer and a small deck at each end
Mesh buildBowAndSternLines();  // 2: the painters, tied at the stems and coiled on the floor
Mesh buildBumpStrip();         // 3: the keel strip, from stem head to stem head under the boat
Mesh buildInnerHull();         // 4: the planking seen from inside, birch
Mesh buildSeats();             // 5: two seat frames hung from the gunwales
Mesh buildRibs();              // 6: ribs across the inner hull, spruce
Mesh buildRibEnds();           // 7: the rib tops where they meet the gunwale
Mesh buildSeatNet();           // 8: the two cane nets, one quad on each seat frame
Mesh buildTumpLine();          // 9: a leather tump line over the bow seat's rail
Mesh buildAxeHead();           // 10
Mesh buildAxeHandle();         // 11
Mesh buildAxeString();         // 12: a lanyard through the end of the handle
Mesh buildCups();              // 13: two enamel mugs on the stern seat

// The z shift the viewer applies to part 12 as it reads it, which the file must undo.
constexpr double axeStringLoweredBy = 0.5;
