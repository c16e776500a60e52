// A model small enough to read at a glance: fourteen one-triangle parts and five 4 x 4 bitmaps, for
// the tests that are about start-up and files rather than about the look.
#pragma once

#include <string>

// Writes the nineteen files into `dir`; the mesh files end right after their last token.
void writeTinyModel(const std::string& dir);

void writeTextFile(const std::string& path, const std::string& text);
