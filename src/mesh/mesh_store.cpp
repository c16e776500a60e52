/*
 * Defines the model table, which starts zeroed as a global, and the mesh file names, whose
 * position is the part number that selects the slot.
 */
#include "mesh/mesh_store.h"

MeshModel meshModels[MaxParts];

const std::string meshFileNames[partCount] = {
    "finouthull.shad",          "fingun.shad",          "fixfinbowsternline.shad",
    "finbump.shad",             "fininhull.shad",       "fixfinseats.shad",
    "fixfinribs.shad",          "finribends.shad",      "finseatnet.shad",
    "fintump.shad",             "finaxhead.shad",       "fixfinaxhandle.shad",
    "fixfinaxstring.shad",      "fixfincups.shad",
};

std::string currentMeshFileName;
std::ifstream meshFileStream;
