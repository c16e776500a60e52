#include "mesh/mesh_loader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "mesh/mesh_reader.h"
#include "mesh/mesh_store.h"

MeshLoad loadAllParts()
{
    for (int part = 0; part < partCount; ++part) {
        currentMeshFileName = meshFileNames[part];
        errno = 0;
        meshFileStream.open(currentMeshFileName.c_str());
        if (meshFileStream.fail())
            return {MeshLoad::unopenable, std::strerror(errno != 0 ? errno : ENOENT)};
        // A directory opens for reading here but not elsewhere; it is no more a mesh than a missing file.
        std::error_code ignored;
        if (std::filesystem::is_directory(currentMeshFileName, ignored))
            return {MeshLoad::unopenable, std::strerror(EISDIR)};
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
