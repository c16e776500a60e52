// The fourteen parts of the sample model, each built as its own mesh, in the viewer's part order.
#pragma once

#include "mesh_builder.h"

Mesh buildOuterHull();         // the canvas skin, green
Mesh buildGunwales();          // a rail along each sheer and a small deck at each end
Mesh buildBowAndSternLines();  // the painters, tied at the stems and coiled on the floor
Mesh buildBumpStrip();         // the keel strip, from stem head to stem head under the boat
Mesh buildInnerHull();         // the planking seen from inside, birch
Mesh buildSeats();             // two seat frames hung from the gunwales
Mesh buildRibs();              // ribs across the inner hull, spruce
Mesh buildRibEnds();           // the rib tops where they meet the gunwale
Mesh buildSeatNet();           // the two cane nets, one quad on each seat frame
Mesh buildTumpLine();          // a leather tump line over the bow seat's rail
Mesh buildAxeHead();
Mesh buildAxeHandle();
Mesh buildAxeString();         // a lanyard through the end of the handle
Mesh buildCups();              // two enamel mugs on the stern seat
