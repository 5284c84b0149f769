// The program's icon: a step pad on a dark rounded square, at every size it is offered in.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "desktop/app_icon.h"

namespace kro::desktop {
namespace {

using Rgba = std::array<int, 4>;

Rgba pixel_at(const std::vector<uint8_t>& pixels, int size, double x, double y) {
    const int px = static_cast<int>(x * size), py = static_cast<int>(y * size);
    const uint8_t* p = pixels.data() + (static_cast<size_t>(py) * size + px) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(AppIcon, ShowsThePadAtEverySize) {
    constexpr Rgba transparent{0, 0, 0, 0}, pad{23, 21, 40, 255}, arrow{255, 106, 31, 255}, centre{236, 233, 247, 255};
    struct Point {
        double x, y;  // on the unit square, y downwards
        Rgba expected;
    };
    const Point points[] = {
        {0.0, 0.0, transparent}, {0.99, 0.99, transparent},  // rounded corners
        {0.5, 0.5, centre},                                  // the centre panel
        {0.2, 0.2, arrow},       {0.8, 0.2, arrow},  {0.2, 0.8, arrow}, {0.8, 0.8, arrow},  // four corner arrows
        {0.5, 0.1, pad},         {0.5, 0.27, pad},   {0.1, 0.5, pad},   {0.9, 0.5, pad},    // the pad between them
    };
    for (const int size : app_icon_sizes) {
        const std::vector<uint8_t> pixels = app_icon_pixels(size);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(size) * size * 4) << size;
        for (const Point& point : points) {
            EXPECT_EQ(pixel_at(pixels, size, point.x, point.y), point.expected)
                << "size " << size << " at " << point.x << ", " << point.y;
        }
        // The rounded edge is smoothed, not cut to whole pixels.
        bool partly_covered = false;
        for (size_t i = 3; i < pixels.size(); i += 4) partly_covered |= pixels[i] > 0 && pixels[i] < 255;
        EXPECT_TRUE(partly_covered) << size;
    }
}

TEST(AppIcon, SizesOutsideTheRangeGiveNoPixels) {
    for (const int size : {-3, 0, 257}) EXPECT_TRUE(app_icon_pixels(size).empty()) << size;
    EXPECT_EQ(app_icon_pixels(1).size(), 4u);
    EXPECT_EQ(app_icon_pixels(256).size(), 256u * 256u * 4u);
}

}  // namespace
}  // namespace kro::desktop
