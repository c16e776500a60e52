#include "scene/cylinder_coords.h"

#include <cmath>

#include "mesh/mesh_store.h"

namespace {

// The mapping works on the floats nearest to the axis and the ends.
constexpr float axisX = static_cast<float>(innerHullAxisX);
constexpr float axisY = static_cast<float>(innerHullAxisY);
constexpr float lowerZ = static_cast<float>(innerHullSternZ);
constexpr float upperZ = static_cast<float>(innerHullBowZ);

}  // namespace

Vec2f cylinderTexCoord(const Vec3f& v)
{
    const double q = (static_cast<double>(axisY) - v.y) / (static_cast<double>(axisX) - v.x);
    // The factor is a shade larger than pi/180, so no direction reaches 90 degrees and s never 1.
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
