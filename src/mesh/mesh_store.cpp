/*
 * Holds the one definition of the model table, zeroed before main() because it is static, and of
 * the loader's file name and stream.
 */
#include "mesh/mesh_store.h"

MeshModel meshModels[MaxParts];

std::string currentMeshFileName;
std::ifstream meshFileStream;
