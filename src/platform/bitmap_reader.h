// Reads a Windows bitmap into 8-bit RGB. The only code that knows which decoder does the work.
#pragma once

#include <cstdint>
#include <string>

// Width x height pixels of red, green and blue, rows packed without padding and in the order the
// file stores them: for an ordinary bottom-up bitmap the first row is the picture's bottom row.
struct BitmapImage {
    int32_t width;
    int32_t height;
    unsigned char* pixels;
};

// Returns a new image, or null when the file cannot be opened or decoded or is wider or taller than
// `largestSide` pixels; `problem` then says why, in one line.
BitmapImage* readBitmapFile(const char* fileName, long largestSide, std::string& problem);

void freeBitmapImage(BitmapImage* image);
