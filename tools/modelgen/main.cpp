// Writes the sample model, the viewer's fourteen mesh files and five bitmaps, into one folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "canoe_parts.h"
#include "mesh/mesh_store.h"
#include "textures.h"

namespace {

// Index of buildAxeString in partBuilders, counting from 0; it must move with that entry if the
// table is reordered.
constexpr int axeStringPart = 12;

// The position in this table also picks the output name from meshFileNames, so both must keep the
// same order.
Mesh (*const partBuilders[partCount])() = {
    buildOuterHull, buildGunwales, buildBowAndSternLines, buildBumpStrip, buildInnerHull,
    buildSeats,     buildRibs,     buildRibEnds,          buildSeatNet,   buildTumpLine,
    buildAxeHead,   buildAxeHandle, buildAxeString,       buildCups,
};

struct Bitmap {
    const char* fileName;
    Picture (*paint)();
};

const Bitmap bitmaps[] = {
    {"birch.bmp", paintBirchBark}, {"spruce.bmp", paintSpruce},   {"kkk.bmp", paintSidePanel},
    {"leather.bmp", paintLeather}, {"theseat.bmp", paintCaneNet},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // With an error_code the call reports failure here instead of throwing, and a folder that
    // already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "modelgen: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (int part = 0; part < partCount; ++part) {
        const Mesh mesh = partBuilders[part]();
        // Only the axe string gets a z offset, which writeShad adds to its vertices as they are
        // written; the other parts pass 0.
        writeShad(mesh, (folder / meshFileNames[part]).string(), part == axeStringPart ? axeStringLoweredBy : 0.0);
    }
    for (const Bitmap& bitmap : bitmaps)
        writeBitmap(bitmap.paint(), (folder / bitmap.fileName).string());
    return 0;
}
