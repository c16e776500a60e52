/*
 * Gives each part the same one-triangle mesh in the plane z = 0, and each texture the same grey
 * picture.
 */
#include "tiny_model.h"

#include <fstream>

#include "mesh/mesh_store.h"
#include "picture.h"

void writeTextFile(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the semicolon, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << text;
}

void writeTinyModel(const std::string& dir)
{
    for (int part = 0; part < partCount; ++part)
        writeTextFile(dir + "/" + meshFileNames[part],
                      "vertices 3 normals 1 faces 1\n0 0 0 1 0 0 0 1 0\n0 0 1\n1 1 1 2 2 1 3 3 1");
    const Picture grey = plainPicture(4, 4, 200, 200, 200);
    for (const char* name : {"birch.bmp", "spruce.bmp", "kkk.bmp", "leather.bmp", "theseat.bmp"})
        writeBitmap(dir + "/" + name, grey);
}
