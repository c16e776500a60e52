// Pictures as the tests make them, write them to files and grab them from the X screen: one pixel
// layout for a bitmap fixture, a texture's expected texels and a screenshot alike.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Pixels as a person sees the picture: rows from the top, three bytes red, green, blue a pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// A picture whose pixel (x, y from the top) is (10 + x, 100 + y, 200): every pixel differs, none is black.
Picture gradient(int width, int height);

// A picture of one colour.
Picture plainPicture(int width, int height, int red, int green, int blue);

enum class RowOrder { BottomUp, TopDown };

// A 24-bit bitmap with the 40-byte header, uncompressed. Bottom-up is how most files store their
// rows; top-down files say so with a negative height. Throws when the file cannot be written.
void writeBitmap(const std::string& path, const Picture& picture, RowOrder order = RowOrder::BottomUp);

// A one-bit bitmap, all white: a large picture in a small file.
void writeOneBitBitmap(const std::string& path, int width, int height);

// A PNG, to be looked at; throws when it cannot be written.
void writePng(const std::string& path, const Picture& picture);
