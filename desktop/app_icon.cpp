#include "desktop/app_icon.h"

#include <algorithm>

namespace kro::desktop {
namespace {

struct Colour {
    int r, g, b;
};

constexpr Colour pad_colour{23, 21, 40};       // the launcher's background
constexpr Colour arrow_colour{255, 106, 31};   // the title's accent
constexpr Colour centre_colour{236, 233, 247};  // the launcher's text

// The shapes on the unit square (y downwards). The picture is symmetric about both middle lines,
// so each point is folded into the upper-left quarter: fx, fy are its distances to the nearest
// left/right and top/bottom edge.
constexpr double square_margin = 0.02;
constexpr double corner_radius = 0.2;
constexpr double arrow_tip = 0.13;   // the arrow's point, on the square's diagonal
constexpr double arrow_legs = 0.32;  // along the two edges from the point
constexpr double centre_radius = 0.15;

bool in_rounded_square(double fx, double fy) {
    if (fx < square_margin || fy < square_margin) return false;
    const double corner = square_margin + corner_radius;
    if (fx >= corner || fy >= corner) return true;
    const double dx = corner - fx, dy = corner - fy;
    return dx * dx + dy * dy <= corner_radius * corner_radius;
}

// The colour at a point, or false where the icon is transparent.
bool colour_at(double x, double y, Colour& colour) {
    const double fx = std::min(x, 1.0 - x), fy = std::min(y, 1.0 - y);
    if (!in_rounded_square(fx, fy)) return false;
    const double cx = x - 0.5, cy = y - 0.5;
    if (fx >= arrow_tip && fy >= arrow_tip && fx + fy <= 2 * arrow_tip + arrow_legs) colour = arrow_colour;
    else if (cx * cx + cy * cy <= centre_radius * centre_radius) colour = centre_colour;
    else colour = pad_colour;
    return true;
}

}  // namespace

std::vector<uint8_t> app_icon_pixels(int size) {
    if (size < 1 || size > 256) return {};
    constexpr int grid = 4;  // samples per pixel on each axis, for smooth edges at small sizes
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    uint8_t* out = pixels.data();
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px, out += 4) {
            int covered = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < grid; ++sy) {
                for (int sx = 0; sx < grid; ++sx) {
                    Colour c{};
                    if (!colour_at((px + (sx + 0.5) / grid) / size, (py + (sy + 0.5) / grid) / size, c)) continue;
                    ++covered;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            if (covered == 0) continue;  // transparent black
            out[0] = static_cast<uint8_t>((r + covered / 2) / covered);
            out[1] = static_cast<uint8_t>((g + covered / 2) / covered);
            out[2] = static_cast<uint8_t>((b + covered / 2) / covered);
            out[3] = static_cast<uint8_t>((covered * 255 + grid * grid / 2) / (grid * grid));
        }
    }
    return pixels;
}

}  // namespace kro::desktop
