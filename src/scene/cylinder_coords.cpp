#include "scene/cylinder_coords.h"

#include <cmath>

#include "mesh/mesh_store.h"

namespace {

constexpr float axisX = -0.371732f;
constexpr float axisY = 6.51334f;
constexpr float lowerZ = -70.6378f;
constexpr float upperZ = 79.8602f;
// A shade larger than pi/180, so that no direction reaches 90 degrees and s never reaches 1.
constexpr double degreeFactor = 0.017453293;

}  // namespace

Vec2f cylinderTexCoord(const Vec3f& v)
{
    const double q = (static_cast<double>(axisY) - v.y) / (static_cast<double>(axisX) - v.x);
    const double angle = std::atan(q) / degreeFactor;
    // A vertex on the axis itself has no direction; it is given the level one.
    const double n = std::isnan(angle) ? 0.0 : std::fabs(std::trunc(angle));
    const double s = (n + 90.0) / 180.0;
    const double t = (v.z - static_cast<double>(lowerZ)) / (static_cast<double>(upperZ) - lowerZ);
    return {static_cast<float>(s), static_cast<float>(t)};
}

void computeCylinderTexCoords(int part)
{
    MeshModel& model = meshModels[part];
    for (int i = 0; i < model.vertexCount; ++i)
        model.texCoords[i] = cylinderTexCoord(model.vertices[i]);
}
