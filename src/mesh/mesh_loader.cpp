#include "mesh/mesh_loader.h"

#include <cerrno>
#include <cstring>

#include "mesh/mesh_reader.h"
#include "mesh/mesh_store.h"
#include "platform/file_kind.h"

MeshLoad loadAllParts()
{
    for (int part = 0; part < partCount; ++part) {
        currentMeshFileName = meshFileNames[part];
        // A named pipe would block the open itself, and a directory opens here though it is no mesh.
        std::string refusal = whyNotARegularFile(currentMeshFileName);
        if (!refusal.empty())
            return {MeshLoad::unopenable, refusal};
        errno = 0;
        meshFileStream.open(currentMeshFileName.c_str());
        if (meshFileStream.fail())
            return {MeshLoad::unopenable, std::strerror(errno != 0 ? errno : ENOENT)};
        std::string problem = loadMeshModel(meshFileStream, part);
        // A file whose last token ends at its very end leaves the end-of-file flag set; the next open
        // must start from a clean stream.
        meshFileStream.close();
        meshFileStream.clear();
        if (!problem.empty())
            return {MeshLoad::unusable, problem};
    }
    return {MeshLoad::loaded, ""};
}
