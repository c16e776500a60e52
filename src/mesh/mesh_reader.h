// Reads one ".shad" mesh file into its slot of the model table.
#pragma once

#include <istream>
#include <string>

// Fills the geometry of meshModels[part] from the stream. Returns an empty string when the file was
// read within the table's limits, otherwise one line saying what is wrong; the record must then not
// be used. Part 12 is lowered by 0.5 in z as it is read.
std::string loadMeshModel(std::istream& stream, int part);
