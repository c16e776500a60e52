// Double-precision vectors and the few curve helpers the model's shapes are built from.
#pragma once

#include <cmath>
#include <vector>

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(double k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
inline Vec3 operator*(Vec3 a, double k) { return k * a; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalize(Vec3 a)
{
    const double l = length(a);
    return l > 0 ? (1.0 / l) * a : a;
}
inline Vec3 lerp(Vec3 a, Vec3 b, double t) { return a + t * (b - a); }

inline double clamp01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
inline double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// A monotone piecewise cubic through (x, y) points given in increasing x: it never overshoots its
// points, so a table of widths or heights can be tuned point by point without ripples between them.
// Outside the table it holds the end values.
class MonotoneCurve {
public:
    MonotoneCurve(std::vector<double> xs, std::vector<double> ys);
    double operator()(double x) const;

private:
    std::vector<double> xs_, ys_, slopes_;
};

// A smooth curve through control points (centripetal Catmull-Rom), sampled `perSpan` times between
// each pair.
std::vector<Vec3> smoothPath(const std::vector<Vec3>& controls, int perSpan, bool closed = false);

// The points of a finely sampled path that keep it within `maxStep` of length and `maxTurn` radians of
// turning between one kept point and the next: sparse where it runs straight, close where it bends.
std::vector<Vec3> evenPath(const std::vector<Vec3>& dense, double maxStep, double maxTurn, bool closed = false);

