/*
 * Evaluates a monotone cubic through tabulated points and turns control points into sampled 3D
 * paths. The curve works out its slopes once on construction, and each evaluation only finds its
 * interval and blends. For paths, smoothPath samples densely and evenPath thins a dense path by
 * length and turning.
 */
#include "geometry.h"

#include <algorithm>

// Needs at least two points with strictly increasing xs, since each secant divides by an x
// difference. The slopes are sized from the member xs_, because the parameter has been moved from
// by then.
MonotoneCurve::MonotoneCurve(std::vector<double> xs, std::vector<double> ys)
    : xs_(std::move(xs)), ys_(std::move(ys)), slopes_(xs_.size(), 0.0)
{
    const size_t n = xs_.size();
    std::vector<double> secant(n - 1);
    for (size_t i = 0; i + 1 < n; ++i)
        secant[i] = (ys_[i + 1] - ys_[i]) / (xs_[i + 1] - xs_[i]);
    slopes_[0] = secant[0];
    slopes_[n - 1] = secant[n - 2];
    for (size_t i = 1; i + 1 < n; ++i) {
        // Fritsch and Carlson: a weighted harmonic mean, and flat wherever the data turns.
        if (secant[i - 1] * secant[i] <= 0) {
            slopes_[i] = 0;
            continue;
        }
        const double h0 = xs_[i] - xs_[i - 1], h1 = xs_[i + 1] - xs_[i];
        const double w0 = 2 * h1 + h0, w1 = h1 + 2 * h0;
        // With unit spacing and secants 1 and 3, both weights are 3 and the slope is 6 / (3 + 1) =
        // 1.5, nearer the flatter side than the plain average of 2.
        slopes_[i] = (w0 + w1) / (w0 / secant[i - 1] + w1 / secant[i]);
    }
}

double MonotoneCurve::operator()(double x) const
{
    if (x <= xs_.front())
        return ys_.front();
    if (x >= xs_.back())
        return ys_.back();
    // The early returns leave x strictly inside the table, so i + 1 is a valid index.
    const size_t i = std::upper_bound(xs_.begin(), xs_.end(), x) - xs_.begin() - 1;
    const double h = xs_[i + 1] - xs_[i], t = (x - xs_[i]) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * ys_[i] + (t3 - 2 * t2 + t) * h * slopes_[i] + (-2 * t3 + 3 * t2) * ys_[i + 1] +
           (t3 - t2) * h * slopes_[i + 1];
}

std::vector<Vec3> smoothPath(const std::vector<Vec3>& controls, int perSpan, bool closed)
{
    // Centripetal Catmull-Rom: knots spaced by the square root of the chord, which keeps a short span
    // beside a long one from overshooting into a loop. An open path's ends get mirrored neighbours.
    const int n = static_cast<int>(controls.size());
    auto control = [&](int i) {
        // C++ remainders keep the sign, hence the second modulo: with n = 5, i = -1 gives -1, then
        // 4.
        if (closed)
            return controls[((i % n) + n) % n];
        if (i < 0)
            return 2 * controls[0] - controls[1];
        if (i >= n)
            return 2 * controls[n - 1] - controls[n - 2];
        return controls[i];
    };
    std::vector<Vec3> path;
    const int spans = closed ? n : n - 1;
    for (int i = 0; i < spans; ++i) {
        const Vec3 p[4] = {control(i - 1), control(i), control(i + 1), control(i + 2)};
        double t[4] = {0, 0, 0, 0};
        // The floor of 1e-6 keeps knots apart when controls coincide, so the divisions below stay
        // finite.
        for (int k = 1; k < 4; ++k)
            t[k] = t[k - 1] + std::max(std::sqrt(length(p[k] - p[k - 1])), 1e-6);
        // A span leaves out its end point, which the next span starts on. Four open controls at
        // perSpan 10 give 31 points, closed ones 40.
        for (int s = 0; s < perSpan; ++s) {
            const double u = t[1] + (t[2] - t[1]) * s / perSpan;
            const Vec3 a1 = ((t[1] - u) * p[0] + (u - t[0]) * p[1]) * (1 / (t[1] - t[0]));
            const Vec3 a2 = ((t[2] - u) * p[1] + (u - t[1]) * p[2]) * (1 / (t[2] - t[1]));
            const Vec3 a3 = ((t[3] - u) * p[2] + (u - t[2]) * p[3]) * (1 / (t[3] - t[2]));
            const Vec3 b1 = ((t[2] - u) * a1 + (u - t[0]) * a2) * (1 / (t[2] - t[0]));
            const Vec3 b2 = ((t[3] - u) * a2 + (u - t[1]) * a3) * (1 / (t[3] - t[1]));
            path.push_back(((t[2] - u) * b1 + (u - t[1]) * b2) * (1 / (t[2] - t[1])));
        }
    }
    if (!closed)
        path.push_back(controls.back());
    return path;
}

std::vector<Vec3> evenPath(const std::vector<Vec3>& dense, double maxStep, double maxTurn, bool closed)
{
    std::vector<Vec3> kept{dense.front()};
    double step = 0, turn = 0;
    const size_t n = dense.size();
    const size_t last = closed ? n : n - 1;
    for (size_t i = 1; i < last; ++i) {
        const Vec3 in = dense[i] - dense[i - 1], out = dense[(i + 1) % n] - dense[i];
        step += length(in);
        // Rounding can push the dot product just past 1, where acos would return NaN.
        turn += std::acos(std::clamp(dot(normalize(in), normalize(out)), -1.0, 1.0));
        if (step >= maxStep || turn >= maxTurn) {
            kept.push_back(dense[i]);
            step = turn = 0;
        }
    }
    if (!closed)
        kept.push_back(dense.back());
    return kept;
}
