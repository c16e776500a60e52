// Feeds arbitrary bytes to the ".shad" reader as a mesh file. A file the reader accepts must be one
// that drawing and shadows can index without checks, so an accepted record out of those limits is a
// failure as real as a crash.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "mesh/mesh_reader.h"
#include "mesh/mesh_store.h"

namespace {

void requireWithin(bool holds)
{
    if (!holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The axe string is lowered as it is read and no other part is; odd and even lengths try both.
    const int part = size % 2 ? loweredPart : parts::bump;
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    if (!loadMeshModel(stream, part).empty())
        return 0;

    const MeshModel& m = meshModels[part];
    requireWithin(m.vertexCount >= 0 && m.vertexCount <= MaxMeshElements);
    requireWithin(m.normalCount >= 0 && m.normalCount <= MaxMeshElements);
    requireWithin(m.faceCount >= 0 && m.faceCount <= MaxMeshElements);
    for (int f = 0; f < m.faceCount; ++f)
        for (const FaceCorner& c : m.faces[f].corner) {
            requireWithin(c.vertexIndex >= 0 && c.vertexIndex < m.vertexCount);
            requireWithin(c.normalIndex >= 0 && c.normalIndex < m.normalCount);
        }
    return 0;
}
