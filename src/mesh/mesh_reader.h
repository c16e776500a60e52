// Reads one ".shad" mesh file into its slot of the model table.
#pragma once

#include <istream>
#include <string>

#include "mesh/parts.h"

// The axe string's file puts it this much too high in z; the rule belongs to the part, not to
// anything in the file, so the reader applies it to that part alone.
constexpr int loweredPart = parts::axeString;
constexpr double loweredBy = 0.5;

// Fills the geometry of meshModels[part] from the stream. Returns an empty string when the file was
// read within the table's limits, otherwise one line saying what is wrong; the record must then not
// be used.
std::string loadMeshModel(std::istream& stream, int part);
