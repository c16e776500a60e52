#include "shadow/shadow_mesh.h"

#include "mesh/mesh_store.h"

ShadowMesh shadowMeshes[MaxParts];

void buildShadowMeshes()
{
    copyModelsToShadowMeshes();
    for (int part = 0; part < partCount; ++part)
        linkNeighbours(shadowMeshes[part]);
    for (int part = 0; part < partCount; ++part) {
        ShadowMesh& mesh = shadowMeshes[part];
        for (uint32_t t = 0; t < mesh.planeCount; ++t)
            computePlaneEquation(mesh, mesh.planes[t]);
    }
}

void copyModelsToShadowMeshes()
{
    for (int part = 0; part < partCount; ++part) {
        const MeshModel& model = meshModels[part];
        ShadowMesh& mesh = shadowMeshes[part];
        for (int j = 0; j < model.vertexCount; ++j)
            mesh.points[j] = model.vertices[j];
        mesh.planeCount = static_cast<uint32_t>(model.faceCount);
        for (int f = 0; f < model.faceCount; ++f)
            for (int k = 0; k < 3; ++k)
                mesh.planes[f].corner[k] = static_cast<uint32_t>(model.faces[f].corner[k].vertexIndex);
    }
}

namespace {

// One bit for each corner index modulo 64. Two triangles can share an edge only if their masks
// overlap, and most pairs' do not: one AND turns them away before any edge is compared.
uint64_t cornerBits[MaxMeshElements];

uint64_t bitsOf(const ShadowPlane& plane)
{
    uint64_t bits = 0;
    for (uint32_t corner : plane.corner)
        bits |= uint64_t{1} << (corner % 64);
    return bits;
}

}  // namespace

// Every pair of triangles once, with no index of edges: the meshes are small and this runs once.
// Where more than two triangles use one edge they pair off in index order, since a linked edge of i
// is not looked at again.
void linkNeighbours(ShadowMesh& mesh)
{
    const uint32_t n = mesh.planeCount;
    for (uint32_t f = 0; f < n; ++f)
        cornerBits[f] = bitsOf(mesh.planes[f]);
    for (uint32_t i = 0; i + 1 < n; ++i) {
        ShadowPlane& first = mesh.planes[i];
        const uint64_t bitsOfFirst = cornerBits[i];
        for (uint32_t j = i + 1; j < n; ++j) {
            if ((bitsOfFirst & cornerBits[j]) == 0)
                continue;
            ShadowPlane& second = mesh.planes[j];
            for (int ki = 0; ki < 3; ++ki) {
                if (first.neighbour[ki] != 0)
                    continue;
                const uint32_t u = first.corner[ki];
                const uint32_t w = first.corner[(ki + 1) % 3];
                for (int kj = 0; kj < 3; ++kj) {
                    const uint32_t p = second.corner[kj];
                    const uint32_t q = second.corner[(kj + 1) % 3];
                    if ((u == p && w == q) || (u == q && w == p)) {
                        first.neighbour[ki] = j + 1;
                        second.neighbour[kj] = i + 1;
                    }
                }
            }
        }
    }
}

void computePlaneEquation(const ShadowMesh& mesh, ShadowPlane& plane)
{
    const Vec3f& p0 = mesh.points[plane.corner[0]];
    const Vec3f& p1 = mesh.points[plane.corner[1]];
    const Vec3f& p2 = mesh.points[plane.corner[2]];
    const float x0 = p0.x, y0 = p0.y, z0 = p0.z;
    const float x1 = p1.x, y1 = p1.y, z1 = p1.z;
    const float x2 = p2.x, y2 = p2.y, z2 = p2.z;

    PlaneEquation& e = plane.equation;
    e.a = y0 * (z1 - z2) + y1 * (z2 - z0) + y2 * (z0 - z1);
    e.b = z0 * (x1 - x2) + z1 * (x2 - x0) + z2 * (x0 - x1);
    e.c = x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1);
    e.d = -(x0 * (y1 * z2 - y2 * z1) + x1 * (y2 * z0 - y0 * z2) + x2 * (y0 * z1 - y1 * z0));
}
