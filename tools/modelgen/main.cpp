// Writes the sample model, the viewer's fourteen mesh files and five bitmaps, into one folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "canoe_parts.h"
#include "mesh/mesh_reader.h"
#include "mesh/parts.h"
#include "scene/texture_files.h"
#include "textures.h"

namespace {

// In part order.
Mesh (*const partBuilders[partCount])() = {
    buildOuterHull, buildGunwales, buildBowAndSternLines, buildBumpStrip, buildInnerHull,
    buildSeats,     buildRibs,     buildRibEnds,          buildSeatNet,   buildTumpLine,
    buildAxeHead,   buildAxeHandle, buildAxeString,       buildCups,
};

// In the order of the viewer's texture files: birch bark, spruce, the side panels, leather, the net.
Picture (*const painters[textureCount])() = {
    paintBirchBark, paintSpruce, paintSidePanel, paintLeather, paintCaneNet,
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "modelgen: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (int part = 0; part < partCount; ++part) {
        const Mesh mesh = partBuilders[part]();
        // The viewer lowers one part as it reads it; its file undoes that.
        writeShad(mesh, (folder / meshFileNames[part]).string(), part == loweredPart ? loweredBy : 0.0);
    }
    for (int i = 0; i < textureCount; ++i)
        writeBitmap(painters[i](), (folder / textureFileNames[i]).string());
    return 0;
}
