// Reads one ".shad" mesh file into its slot of the model table.
#pragma once

#include <istream>
#include <string>

#include "mesh/parts.h"

// The axe string's file puts it this much too high in z; the rule belongs to the part, not to
// anything in the file, so the reader applies it to that part alone.
constexpr int loweredPart = parts::axeString;
constexpr double loweredBy = 0.5;

// No number needs more characters than this; a longer token is refused as soon as it is seen, so
// that neither a file without whitespace nor an endless token can fill memory.
constexpr int maxTokenLength = 256;

// Fills the geometry of meshModels[part] from the stream. Returns an empty string when the file was
// read within the table's limits, otherwise one short, printable line saying what is wrong; the
// record must then not be used.
std::string loadMeshModel(std::istream& stream, int part);
