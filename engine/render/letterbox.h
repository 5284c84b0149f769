#pragma once
// Where the 640 x 480 logical screen sits inside the window, and the way back for mouse points.

#include <cstdint>

namespace kro {

// The picture rectangle in window pixels; x0, y0 is also the GL viewport origin. GL counts y from
// the bottom, so when the rows left over are odd the extra row belongs to the top bar.
struct Letterbox {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The largest centred 4:3 rectangle (16:9 when wide) that fits a width x height window.
Letterbox compute_letterbox(bool wide, int32_t width, int32_t height);

struct ScreenPoint {
    float x;
    float y;
};

// A window point (origin top left) in logical coordinates; points outside the picture map outside
// 0..640 x 0..480 and are not clamped. A window too small to hold a picture pixel gives (-1, -1).
ScreenPoint window_to_screen(bool wide, float x, float y, int32_t width, int32_t height);

}  // namespace kro
