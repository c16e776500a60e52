// The five bitmaps of the scene, in the order the set-up loads them. Free of OpenGL, so that the
// model generator writes the very same files.
#pragma once

#include <string>

constexpr int textureCount = 5;

// Bare names, opened relative to the working directory.
inline const std::string textureFileNames[textureCount] = {
    "birch.bmp", "spruce.bmp", "kkk.bmp", "leather.bmp", "theseat.bmp",
};
