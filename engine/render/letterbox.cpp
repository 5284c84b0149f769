#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace kro {

namespace {

// Nearest integer, halves away from zero; a float as large as INT32_MAX rounds up past it, so clamp.
int32_t round_to_int32(float value) {
    const long long rounded = std::llround(value);
    return static_cast<int32_t>(std::clamp<long long>(rounded, INT32_MIN, INT32_MAX));
}

}  // namespace

Letterbox compute_letterbox(bool wide, int32_t width, int32_t height) {
    const float aspect = wide ? 16.0f / 9.0f : 4.0f / 3.0f;
    const float fit = std::min(static_cast<float>(height) * aspect, static_cast<float>(width));
    Letterbox box;
    box.width = round_to_int32(fit);
    box.height = round_to_int32(fit / aspect);
    // 64-bit so that extreme sizes cannot overflow the subtraction.
    box.x0 = static_cast<int32_t>((static_cast<int64_t>(width) - box.width) / 2);
    box.y0 = static_cast<int32_t>((static_cast<int64_t>(height) - box.height) / 2);
    return box;
}

ScreenPoint window_to_screen(bool wide, float x, float y, int32_t width, int32_t height) {
    const Letterbox box = compute_letterbox(wide, width, height);
    if (box.width < 1 || box.height < 1) return ScreenPoint{-1.0f, -1.0f};
    return ScreenPoint{(x - static_cast<float>(box.x0)) / static_cast<float>(box.width) * 640.0f,
                       (y - static_cast<float>(box.y0)) / static_cast<float>(box.height) * 480.0f};
}

}  // namespace kro
