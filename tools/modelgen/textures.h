// The five bitmaps the scene is textured with, painted from library noise so that every run gives the
// same bytes. Pictures are held top row first; the written bitmaps run bottom-up, so a picture's
// bottom row is the texture's t = 0.
#pragma once

#include <string>
#include <vector>

struct Picture {
    Picture(int width, int height) : width(width), height(height), rgb(static_cast<size_t>(width) * height * 3) {}
    void set(int x, int y, double r, double g, double b);

    int width, height;
    std::vector<unsigned char> rgb;
};

Picture paintBirchBark();   // inner hull: s runs from gunwale to keel, t along the whole boat
Picture paintSpruce();      // ribs the same way; rib ends one repeat per model unit
Picture paintSidePanel();   // keyed: one panel on each side of the stern seat
Picture paintLeather();     // tump line, one repeat per model unit
Picture paintCaneNet();     // keyed: one whole seat net

// A 24-bit bitmap; black is what the keyed textures treat as a hole.
void writeBitmap(const Picture& picture, const std::string& path);
