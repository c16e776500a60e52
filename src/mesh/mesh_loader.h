// The start-up load: the fourteen mesh files, in part order, into the model table.
#pragma once

#include <string>

struct MeshLoad {
    enum Outcome {
        loaded,      // every part is in meshModels
        unopenable,  // currentMeshFileName could not be opened; `reason` says why
        unusable,    // currentMeshFileName opened but cannot be used; `reason` says why
    };
    Outcome outcome;
    std::string reason;
};

// Reads every part through meshFileStream, opened on a copy of its name in currentMeshFileName,
// relative to the working directory. Stops at the first file that cannot be opened or used and
// leaves currentMeshFileName naming it; the parts before it stay loaded.
MeshLoad loadAllParts();
