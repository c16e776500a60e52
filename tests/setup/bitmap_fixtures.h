// Small bitmap files written by the tests themselves, a folder to hold them, and a texture read back.
#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

// Pixels as a person sees the picture: rows from the top, three bytes red, green, blue a pixel.
struct Picture {
    int width;
    int height;
    std::vector<unsigned char> rgb;
};

// A picture whose pixel (x, y from the top) is (10 + x, 100 + y, 200): every pixel differs, none is black.
Picture gradient(int width, int height);

// The usual bitmap: 24 bits, rows stored bottom row first.
void writeBottomUpBitmap(const std::string& path, const Picture& picture);
// 24 bits with a negative height: rows stored top row first.
void writeTopDownBitmap(const std::string& path, const Picture& picture);
// A one-bit bitmap, all white: a large picture in a small file.
void writeOneBitBitmap(const std::string& path, int width, int height);

// Level 0 of a texture as RGBA rows, the row at t = 0 first.
struct TextureImage {
    int width;
    int height;
    GLint internalFormat;
    std::vector<unsigned char> rgba;
};

TextureImage readTexture(GLuint name);

// Checks, texel by texel, that the texture holds the picture's rows in the order its file stored them
// (the first stored row at t = 0), with the colour key's alpha when it is keyed, else opaque.
void expectTextureHolds(GLuint name, const Picture& picture, bool storedBottomUp, bool keyed);

// A fresh folder under the system's temporary one, made the working directory for the fixture's
// lifetime; the old working directory comes back and the folder goes when it ends.
class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();
    // For a process that is about to end without unwinding (a death test's child): the folder still goes.
    void removeAtExit() const;

    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::string previous_;
    std::string folder_;
};
