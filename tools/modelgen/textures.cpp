#include "textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

#include "geometry.h"

namespace {

// Perlin noise that repeats every `wrapX` and `wrapY` units (powers of two), so a texture built
// on it tiles without a seam; `layer` picks an unrelated slice.
double noise(double x, double y, double layer, int wrapX, int wrapY)
{
    return stb_perlin_noise3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(layer), wrapX, wrapY, 0);
}

// Octaves of the same, each twice as fine and `gain` as strong.
double fractalNoise(double x, double y, double layer, int wrapX, int wrapY, int octaves, double gain = 0.5)
{
    double sum = 0, amplitude = 1, scale = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * noise(x * scale, y * scale, layer + 7.31 * o, wrapX * static_cast<int>(scale),
                                 wrapY * static_cast<int>(scale));
        amplitude *= gain;
        scale *= 2;
    }
    return sum;
}

double fraction(double v) { return v - std::floor(v); }

struct Colour {
    double r, g, b;
};
// From a towards b by t.
Colour mix(Colour a, Colour b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Colour scale(Colour a, double k) { return {a.r * k, a.g * k, a.b * k}; }

// Black: the one colour the keyed textures are meant to lose.
void setHole(Picture& picture, int x, int y)
{
    unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
    p[0] = p[1] = p[2] = 0;
}

}  // namespace

void Picture::set(int x, int y, double r, double g, double b)
{
    // Every colour that is meant to be seen keeps all three components at 1 or more: the keyed
    // textures turn a pixel with any zero component into a hole.
    unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = static_cast<unsigned char>(std::clamp(std::lround(r), 1L, 255L));
    p[1] = static_cast<unsigned char>(std::clamp(std::lround(g), 1L, 255L));
    p[2] = static_cast<unsigned char>(std::clamp(std::lround(b), 1L, 255L));
}

Picture paintBirchBark()
{
    // Birch bark's lenticels are short dark dashes that run along the canoe, that is along t (the
    // picture's height), thin across the girth.
    Picture picture(256, 512);
    const Colour bark{238, 233, 220}, shade{200, 192, 178}, lenticel{70, 56, 48}, scar{40, 34, 32};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const double u = (x + 0.5) / picture.width, v = (y + 0.5) / picture.height;
            const double mottle = 0.5 + 0.5 * fractalNoise(u * 8, v * 16, 0.5, 8, 16, 4);
            Colour c = mix(bark, shade, clamp01(mottle * 1.2 - 0.2));
            // Streaky noise: fine across (64 cycles), long along (32): thresholded, it leaves dashes.
            const double dash = noise(u * 64, v * 32, 3.5, 64, 32) + 0.25 * noise(u * 128, v * 64, 9.5, 128, 64);
            if (dash > 0.42)
                c = mix(c, lenticel, clamp01((dash - 0.42) * 8));
            // Now and then a small dark scar where a twig was.
            const double knot = fractalNoise(u * 8, v * 16, 12.5, 8, 16, 2);
            if (knot > 0.62)
                c = mix(c, scar, clamp01((knot - 0.62) * 8));
            picture.set(x, y, c.r, c.g, c.b);
        }
    }
    return picture;
}

Picture paintSpruce()
{
    // Grain runs along s. On a rib, which takes only a narrow band of t, that reads as long fibres
    // along the rib; on a rib end, where the picture repeats every model unit, its sixteen growth
    // rings are spruce's own close grain.
    Picture picture(256, 512);
    const Colour early{240, 222, 184}, late{196, 150, 98};
    constexpr int rings = 16;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const double u = (x + 0.5) / picture.width, v = (y + 0.5) / picture.height;
            const double meander = 0.3 * fractalNoise(u * 2, v * 2, 1.5, 2, 2, 3);
            const double phase = fraction(v * rings + meander);
            // Each ring brightens slowly through its earlywood and darkens sharply at its latewood.
            const double latewood = smoothstep(0.62, 0.9, phase) * (1 - smoothstep(0.9, 1.0, phase));
            const double fibre = noise(u * 8, v * 256, 5.5, 8, 256);
            Colour c = mix(early, late, clamp01(0.75 * latewood + 0.12 * fibre + 0.1));
            c = scale(c, 1.0 + 0.05 * fractalNoise(u * 2, v * 4, 8.5, 2, 4, 2));
            picture.set(x, y, c.r, c.g, c.b);
        }
    }
    return picture;
}

Picture paintSidePanel()
{
    // A pierced panel: a painted red frame round a cream lattice with diamond holes. The panels are lit
    // mostly by ambient light, so the colours are kept bright.
    Picture picture(128, 128);
    const Colour frame{225, 60, 45}, lattice{250, 238, 205};
    constexpr double border = 0.12;
    constexpr int diamonds = 4;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const double u = (x + 0.5) / picture.width, v = (y + 0.5) / picture.height;
            const double grain = 1.0 + 0.06 * fractalNoise(u * 2, v * 16, 2.5, 2, 16, 3);
            const bool inFrame = u < border || u > 1 - border || v < border || v > 1 - border;
            if (inFrame) {
                const Colour c = scale(frame, grain);
                picture.set(x, y, c.r, c.g, c.b);
                continue;
            }
            const double a = (u - border) / (1 - 2 * border) * diamonds, b = (v - border) / (1 - 2 * border) * diamonds;
            const double da = std::fabs(fraction(a) - 0.5), db = std::fabs(fraction(b) - 0.5);
            if (da + db < 0.38) {
                setHole(picture, x, y);
                continue;
            }
            // A thin red line round every hole.
            const Colour c = scale(da + db < 0.44 ? frame : lattice, grain);
            picture.set(x, y, c.r, c.g, c.b);
        }
    }
    return picture;
}

Picture paintLeather()
{
    // Pebbled hide: soft mottling crossed by a network of fine creases, coarse enough that a strap a
    // unit or two wide still shows it.
    Picture picture(128, 128);
    const Colour hide{236, 212, 182}, crease{150, 112, 84};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const double u = (x + 0.5) / picture.width, v = (y + 0.5) / picture.height;
            const double mottle = fractalNoise(u * 4, v * 4, 4.5, 4, 4, 3);
            Colour c = scale(hide, 1.0 + 0.12 * mottle);
            // Creases where the noise crosses zero.
            const double line = std::fabs(noise(u * 16, v * 16, 6.5, 16, 16)) + 0.5 * std::fabs(noise(u * 32, v * 32, 10.5, 32, 32));
            c = mix(c, crease, clamp01(1.0 - line * 9.0));
            picture.set(x, y, c.r, c.g, c.b);
        }
    }
    return picture;
}

Picture paintCaneNet()
{
    // Hand-woven cane: pairs of strands across and along, diagonals through the crossings, and an
    // octagonal hole in every cell. The picture covers one seat, s across the boat and t along it, with
    // cells close to square on the seats' proportions.
    Picture picture(256, 256);
    const Colour cane{246, 226, 170}, edge{190, 150, 92}, binding{225, 196, 140};
    constexpr int cellsAcross = 16, cellsAlong = 10;
    constexpr double rim = 0.03;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const double u = (x + 0.5) / picture.width, v = (y + 0.5) / picture.height;
            const double tone = 1.0 + 0.07 * noise(u * 32, v * 32, 3.5, 32, 32);
            if (u < rim || u > 1 - rim || v < rim || v > 1 - rim) {
                const Colour c = scale(binding, tone);
                picture.set(x, y, c.r, c.g, c.b);
                continue;
            }
            const double a = fraction(u * cellsAcross) - 0.5, b = fraction(v * cellsAlong) - 0.5;
            const double da = std::fabs(a), db = std::fabs(b);
            if (da < 0.3 && db < 0.3 && da + db < 0.44) {
                setHole(picture, x, y);
                continue;
            }
            // Shade each strand darker towards its edges: the pair across, the pair along, or a diagonal.
            double across;
            if (da >= 0.3 && db < 0.3)
                across = std::fabs(std::fabs(da - 0.4) / 0.1 - 0.5) * 2;
            else if (db >= 0.3 && da < 0.3)
                across = std::fabs(std::fabs(db - 0.4) / 0.1 - 0.5) * 2;
            else
                across = clamp01(std::fabs(da + db - 0.58) / 0.14);
            const Colour c = scale(mix(cane, edge, 0.6 * across * across), tone);
            picture.set(x, y, c.r, c.g, c.b);
        }
    }
    return picture;
}

void writeBitmap(const Picture& picture, const std::string& path)
{
    if (!stbi_write_bmp(path.c_str(), picture.width, picture.height, 3, picture.rgb.data())) {
        std::fprintf(stderr, "modelgen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}
