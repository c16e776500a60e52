#include "hull_lines.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace hull {

namespace {

// Stem: farthest forward at stemHeight. Below it the forefoot, a quarter ellipse forefootLength long,
// sweeps back into the keel; above it the stem falls back, slowly at first, by stemRecurve at the
// level of the stem's top.
constexpr double stemHeight = -3.0;
constexpr double forefootLength = 8.0;
constexpr double forefootDepth = 3.2;
constexpr double stemRecurve = 4.5;
constexpr double recurvePower = 3.5;
constexpr double keelAtEnds = stemHeight - forefootDepth;
constexpr double keelAmidships = -6.3;
constexpr double sheerAmidships = 6.5;
constexpr double sheerRise = 5.5;

// Half-width of the widest waterline, by distance from the stem. The stern stays full where its side
// panels stand and hollows a little behind them; the bow, which faces the viewer at the start, is
// finer. Both are fair amidships.
const MonotoneCurve sternPlanWidth({0.0, 0.3, 1.0, 2.25, 3.0, 6.0, 9.3, 14.0, 20.0, 28.0, 38.0, 50.0, 62.0, halfLength},
                                   {0.0, 0.55, 1.25, 2.1, 2.45, 3.35, 4.25, 5.6, 7.2, 9.0, 10.5, 11.5, 11.9, 12.0});
const MonotoneCurve bowPlanWidth({0.0, 0.3, 1.0, 2.25, 3.0, 6.0, 9.3, 14.0, 20.0, 28.0, 38.0, 50.0, 62.0, halfLength},
                                 {0.0, 0.2, 0.55, 1.15, 1.5, 2.7, 3.9, 5.3, 6.9, 8.8, 10.4, 11.5, 11.9, 12.0});

double sheer(double d)
{
    const double fromMiddle = 1.0 - clamp01(d / halfLength);
    return sheerAmidships + sheerRise * std::pow(fromMiddle, 4);
}

// The stem's top, the height its recurve is measured to.
const double stemTop = sheer(0.0);

double keel(double d) { return keelAtEnds + (keelAmidships - keelAtEnds) * smoothstep(forefootLength, halfLength, d); }

// The section's shape by distance from the end: the height of its widest point, how square its bilge
// is, how much the sides draw in towards the bottom, and how much they lean in above the widest point.
double widestHeight(double d) { return 1.6 + 1.4 * smoothstep(6.0, 45.0, d); }
double bilgeSquareness(double d) { return 4.5 - 1.5 * smoothstep(12.0, 45.0, d); }
double sideTaper(double d) { return 0.2 - 0.15 * smoothstep(12.0, 45.0, d); }
double tumblehome(double d) { return -0.05 + 0.09 * smoothstep(10.0, 45.0, d); }

struct SkinFrame {
    bool bowHalf;
    double d;             // distance from this skin's own end
    double shape;         // distance from the inner end, the one the section's shape follows
    double forefootLength, forefootDepth;  // this skin's forefoot (the outer one lies around the inner)
    double keelOffset;    // how far this skin's keel lies below the inner one's
    double widthOffset;   // how far its sides lie outside the inner one's
};

SkinFrame frameAt(Skin skin, double z)
{
    const double d = endDistance(z);
    const bool bowHalf = z > middleZ;
    if (skin == Skin::inner)
        return {bowHalf, d, std::max(d, 0.0), forefootLength, forefootDepth, 0.0, 0.0};
    // Measured from the outer skin's own ends, so that its end stations sit exactly on them.
    const double fromOuterEnd = std::min(z - (sternZ - shell), (bowZ + shell) - z);
    return {bowHalf, fromOuterEnd, std::max(d, 0.0), forefootLength + shell, forefootDepth + shell, shell, shell};
}

// How far back from this skin's end the stem lies at height y.
double stemSetback(const SkinFrame& f, double y)
{
    if (y >= stemHeight) {
        const double q = (y - stemHeight) / (stemTop - stemHeight);
        return stemRecurve * std::pow(q, recurvePower);
    }
    const double below = std::min((stemHeight - y) / f.forefootDepth, 1.0);
    return f.forefootLength * (1.0 - std::sqrt(1.0 - below * below));
}

double sectionTop(const SkinFrame& f)
{
    const double onStem =
        stemHeight + (stemTop - stemHeight) * std::pow(std::max(f.d, 0.0) / stemRecurve, 1.0 / recurvePower);
    return std::min(sheer(f.shape), onStem);
}

double sectionBottom(const SkinFrame& f)
{
    if (f.d < f.forefootLength) {
        const double back = 1.0 - std::max(f.d, 0.0) / f.forefootLength;
        return stemHeight - f.forefootDepth * std::sqrt(std::max(1.0 - back * back, 0.0));
    }
    return keel(f.shape) - f.keelOffset;
}

double sectionHalfWidth(const SkinFrame& f, double y)
{
    const double fromStem = f.d - stemSetback(f, y);
    if (fromStem <= 0)
        return 0;
    const double widest = widestHeight(f.shape);
    double fullness;
    if (y >= widest) {
        const double u = (y - widest) / (sheer(f.shape) - widest);
        fullness = 1.0 - tumblehome(f.shape) * u * u;
    } else {
        const double v = std::min(1.0, (widest - y) / (widest - (keel(f.shape) - f.keelOffset)));
        const double n = bilgeSquareness(f.shape);
        fullness = (1.0 - sideTaper(f.shape) * v) * std::pow(1.0 - std::pow(v, n), 1.0 / n);
    }
    // The outer skin's extra width fades out towards its stem, which stays a sharp edge.
    const double extra = f.widthOffset * (1.0 - std::exp(-fromStem / 0.6));
    const double plan = f.bowHalf ? bowPlanWidth(fromStem) : sternPlanWidth(fromStem);
    return (plan + extra) * fullness;
}

// The section as a fine polyline from top to bottom, refined wherever it moves fast.
void refine(const SkinFrame& f, double y0, double w0, double y1, double w1, int depth, std::vector<SectionPoint>& out)
{
    const double ym = 0.5 * (y0 + y1), wm = sectionHalfWidth(f, ym);
    const double linear = 0.5 * (w0 + w1);
    if (depth < 40 && (std::fabs(w1 - w0) > 0.02 || std::fabs(y1 - y0) > 0.05 || std::fabs(wm - linear) > 0.002)) {
        refine(f, y0, w0, ym, wm, depth + 1, out);
        refine(f, ym, wm, y1, w1, depth + 1, out);
        return;
    }
    out.push_back({w1, y1});
}

double solveStemTop(Skin skin)
{
    // Where the stem's recurve rises through the sheer.
    double lo = 0.0, hi = stemRecurve;
    for (int i = 0; i < 80; ++i) {
        const double mid = 0.5 * (lo + hi);
        const double z = (skin == Skin::inner ? sternZ : sternZ - shell) + mid;
        const SkinFrame f = frameAt(skin, z);
        const double q = (sheer(f.shape) - stemHeight) / (stemTop - stemHeight);
        (stemRecurve * std::pow(q, recurvePower) > mid ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace

double endDistance(double z) { return std::min(z - sternZ, bowZ - z); }

double sheerHeight(double z) { return sheer(std::max(endDistance(z), 0.0)); }

double sheerHalfWidth(double z)
{
    const SkinFrame f = frameAt(Skin::inner, z);
    return sectionTop(f) < sheer(f.shape) ? 0.0 : sectionHalfWidth(f, sheer(f.shape));
}

std::vector<Vec3> outerCentreLine()
{
    const SkinFrame outerEnd = frameAt(Skin::outer, sternZ - shell);
    const double head = solveStemTop(Skin::outer);
    const double headHeight = sectionTop(frameAt(Skin::outer, sternZ - shell + head));
    // The stern's end, from the stem head down to the foot of the forefoot, in this skin's own frame.
    std::vector<Vec3> end;
    constexpr int stemSteps = 12, forefootSteps = 10;
    for (int i = 0; i < stemSteps; ++i) {
        const double y = headHeight + (stemHeight - headHeight) * (1.0 - std::pow(1.0 - double(i) / stemSteps, 1.6));
        end.push_back({axisX, y, stemSetback(outerEnd, y)});
    }
    for (int i = 0; i <= forefootSteps; ++i) {
        const double angle = 0.5 * M_PI * i / forefootSteps;
        end.push_back({axisX, stemHeight - outerEnd.forefootDepth * std::sin(angle),
                        outerEnd.forefootLength * (1 - std::cos(angle))});
    }
    std::vector<Vec3> line;
    for (const Vec3& p : end)
        line.push_back({p.x, p.y, sternZ - shell + p.z});
    for (double z : stations(Skin::outer)) {
        if (z - (sternZ - shell) > outerEnd.forefootLength && (bowZ + shell) - z > outerEnd.forefootLength)
            line.push_back({axisX, keel(std::max(endDistance(z), 0.0)) - shell, z});
    }
    for (auto it = end.rbegin(); it != end.rend(); ++it)
        line.push_back({it->x, it->y, bowZ + shell - it->z});
    return line;
}

double halfWidth(Skin skin, double y, double z)
{
    const SkinFrame f = frameAt(skin, z);
    if (f.d <= 0 || y > sectionTop(f) || y < sectionBottom(f))
        return 0;
    return sectionHalfWidth(f, y);
}

std::vector<SectionPoint> halfSection(Skin skin, double z, int segments)
{
    const SkinFrame f = frameAt(skin, z);
    const double top = sectionTop(f), bottom = sectionBottom(f);
    const bool topOnStem = top < sheer(f.shape);
    std::vector<SectionPoint> fine;
    const double topWidth = topOnStem ? 0.0 : sectionHalfWidth(f, top);
    fine.push_back({topWidth, top});
    constexpr int coarse = 64;
    double yPrev = top, wPrev = topWidth;
    for (int i = 1; i <= coarse; ++i) {
        const double y = top + (bottom - top) * i / coarse;
        const double w = i == coarse ? 0.0 : sectionHalfWidth(f, y);
        refine(f, yPrev, wPrev, y, w, 0, fine);
        yPrev = y;
        wPrev = w;
    }

    // Measure along the girth, counting each radian of turn as bendWeight units of length, so that
    // points crowd into the bilge and the forefoot and spread out along flat sides and bottom.
    constexpr double bendWeight = 6.0;
    std::vector<double> measure(fine.size(), 0.0);
    double previousAngle = 0;
    for (size_t i = 1; i < fine.size(); ++i) {
        const double dx = fine[i].halfWidth - fine[i - 1].halfWidth, dy = fine[i].y - fine[i - 1].y;
        const double step = std::hypot(dx, dy);
        const double angle = std::atan2(dy, dx);
        double turn = i > 1 ? std::fabs(angle - previousAngle) : 0.0;
        if (turn > M_PI)
            turn = 2 * M_PI - turn;
        measure[i] = measure[i - 1] + step + bendWeight * turn;
        previousAngle = angle;
    }
    std::vector<SectionPoint> out;
    size_t j = 0;
    for (int k = 0; k <= segments; ++k) {
        const double target = measure.back() * k / segments;
        while (j + 2 < fine.size() && measure[j + 1] < target)
            ++j;
        const double span = measure[j + 1] - measure[j];
        const double t = span > 0 ? clamp01((target - measure[j]) / span) : 0.0;
        out.push_back({fine[j].halfWidth + t * (fine[j + 1].halfWidth - fine[j].halfWidth),
                       fine[j].y + t * (fine[j + 1].y - fine[j].y)});
    }
    out.front() = fine.front();
    out.back() = {0.0, bottom};
    return out;
}

Vec3 endPoint(double z) { return {axisX, stemHeight, z}; }

double stemTopDistance() { return solveStemTop(Skin::inner); }

std::vector<double> stations(Skin skin)
{
    const double end = skin == Skin::inner ? 0.0 : shell;  // the skin's end lies this far beyond the inner's
    const double length = halfLength + end;
    std::vector<double> ds;
    constexpr int perHalf = 20;
    for (int k = 0; k <= perHalf; ++k)
        ds.push_back(length * std::pow(static_cast<double>(k) / perHalf, 1.8));
    // Stations exactly where the top turns from stem to sheer and the bottom from forefoot to keel;
    // the regular stations too close to them give way.
    const double specials[2] = {solveStemTop(skin), forefootLength + end};
    ds.erase(std::remove_if(ds.begin() + 1, ds.end(),
                            [&](double d) {
                                return std::fabs(d - specials[0]) < 0.5 || std::fabs(d - specials[1]) < 0.5;
                            }),
             ds.end());
    ds.insert(ds.end(), std::begin(specials), std::end(specials));
    std::sort(ds.begin(), ds.end());
    std::vector<double> zs;
    for (double d : ds)
        zs.push_back(sternZ - end + d);
    for (auto it = ds.rbegin() + 1; it != ds.rend(); ++it)
        zs.push_back(bowZ + end - *it);
    return zs;
}

double floorHeight(double x, double z)
{
    const SkinFrame f = frameAt(Skin::inner, z);
    const double target = std::fabs(x - axisX);
    double lo = sectionBottom(f), hi = widestHeight(f.shape);
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (sectionHalfWidth(f, mid) < target ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

Vec3 innerPoint(double z, int side, double fraction)
{
    // Ribs and fittings ask for many points on few sections; each section is worked out once.
    constexpr int fine = 400;
    static std::map<double, std::vector<SectionPoint>> sections;
    auto found = sections.find(z);
    if (found == sections.end())
        found = sections.emplace(z, halfSection(Skin::inner, z, fine)).first;
    const std::vector<SectionPoint>& section = found->second;
    const double at = clamp01(fraction) * fine;
    const int i = std::min(static_cast<int>(at), fine - 1);
    const double t = at - i;
    const double w = section[i].halfWidth + t * (section[i + 1].halfWidth - section[i].halfWidth);
    const double y = section[i].y + t * (section[i + 1].y - section[i].y);
    return {axisX + side * w, y, z};
}

}  // namespace hull
