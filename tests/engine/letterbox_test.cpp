// Where the logical screen lands in the window, and mouse points mapped back.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/letterbox.h"

namespace kro {
namespace {

// compute_letterbox fits a 4:3 picture (16:9 when wide) into the window and centres it; for
// instance 1920x1080 in 4:3 gives a width of 1080 * 4 / 3 = 1440 and x0 = (1920 - 1440) / 2 = 240,
// while 1000x1000 gives a height of 750 and y0 = 125.
TEST(Letterbox, PictureRectangle) {
    struct Case {
        bool wide;
        int32_t width, height;
        Letterbox box;
    };
    const Case cases[] = {
        {false, 1920, 1080, {240, 0, 1440, 1080}},
        {true, 1920, 1080, {0, 0, 1920, 1080}},
        {false, 1000, 1000, {0, 125, 1000, 750}},
        {true, 1000, 1000, {0, 218, 1000, 563}},  // 1000 / 1.7777778 is 562.5 in float arithmetic
        {false, 960, 720, {0, 0, 960, 720}},
        {true, 1280, 720, {0, 0, 1280, 720}},
        {false, 801, 600, {0, 0, 800, 600}},  // (801 - 800) / 2 truncates to 0
        {false, 1, 1, {0, 0, 1, 1}},        // 0.75 rounds to 1
        {false, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.wide ? " wide" : ""));
        const Letterbox box = compute_letterbox(c.wide, c.width, c.height);
        EXPECT_EQ(box.x0, c.box.x0);
        EXPECT_EQ(box.y0, c.box.y0);
        EXPECT_EQ(box.width, c.box.width);
        EXPECT_EQ(box.height, c.box.height);
    }
}

// window_to_screen subtracts the picture origin and scales into the 640x480 logical screen: (1680,
// 1080) in a 1920x1080 window gives (1680 - 240) / 1440 * 640 = 640 and 1080 / 1080 * 480 = 480. A
// wide picture maps to the same 640x480 range.
TEST(Letterbox, WindowToScreen) {
    struct Case {
        bool wide;
        float x, y;
        int32_t width, height;
        float sx, sy;
    };
    const Case cases[] = {
        {false, 240, 0, 1920, 1080, 0, 0},
        {false, 1680, 1080, 1920, 1080, 640, 480},
        {false, 960, 540, 1920, 1080, 320, 240},
        {false, 0, 0, 1920, 1080, -240.0f / 1440 * 640, 0},  // in the bar: outside, not clamped
        {true, 960, 540, 1920, 1080, 320, 240},
        {false, 500, 125, 1000, 1000, 320, 0},
    };
    for (const Case& c : cases) {
        const ScreenPoint p = window_to_screen(c.wide, c.x, c.y, c.width, c.height);
        EXPECT_FLOAT_EQ(p.x, c.sx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.sy) << c.x << "," << c.y;
    }
}

// Window sizes whose picture has no pixel must still give finite coordinates that fall outside the
// logical screen, so no click can land on anything.
TEST(Letterbox, DrawableWithoutAPicturePixelGivesAPointOutsideTheScreen) {
    struct Size {
        int32_t width, height;
    };
    for (const Size& s : {Size{0, 0}, Size{0, 480}, Size{640, 0}, Size{1, 0}, Size{-5, -5}}) {
        const ScreenPoint p = window_to_screen(false, 0.0f, 0.0f, s.width, s.height);
        // Both bounds are inclusive, so an edge point such as (0, 0) would count as inside.
        EXPECT_FALSE(p.x >= 0.0f && p.x <= 640.0f && p.y >= 0.0f && p.y <= 480.0f) << s.width << "x" << s.height;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

}  // namespace
}  // namespace kro
