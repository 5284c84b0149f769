/*
 * Builds the stage's sixteen light groups once, from fixed coordinate tables. Each group pairs one
 * light index and one panel shape with the positions where copies of that panel hang. Each panel
 * is cut from a quarter of a 2 x 2 texture atlas. Helpers place 2D pairs on the ceiling, a side
 * wall or an end wall, and cross two coordinate lists into grids. stage_light_groups hands out the
 * built list, and ceiling_spot_quad builds the turning spot on demand from the same panel helper.
 */
#include "dancer/stage_lights_layout.h"

#include <array>
#include <cmath>
#include <utility>

namespace kro {

namespace {

using Pair = std::pair<float, float>;

// Ceiling pairs are (x, z).
constexpr Pair ceiling_ring[] = {{-1.946f, 8.665f}, {2.51f, 8.71f},    {6.348f, 5.694f},   {8.699f, 1.981f},
                                 {7.709f, -2.599f}, {5.357f, -6.989f}, {1.768f, -8.665f},  {-2.812f, -7.922f},
                                 {-6.402f, -5.57f}, {-8.878f, -1.981f}, {-8.011f, 2.971f}, {5.659f, 6.684f}};
constexpr Pair ceiling_spots[] = {{-12.096f, 12.007f}, {11.794f, 12.007f}, {11.794f, -11.883f}, {-12.096f, -11.883f}};
constexpr Pair ceiling_corners[] = {{-14.2f, 14.359f}, {14.27f, 14.359f}, {14.393f, -14.482f}, {-14.448f, -14.235f}};
// Side-wall pairs are (height y, depth z).
constexpr Pair wall_pyramid[] = {{12.838f, 10.672f}, {10.042f, 7.441f}, {15.634f, 7.441f}, {6.624f, 4.335f},
                                 {12.216f, 4.335f},  {17.808f, 4.335f}, {3.393f, 1.104f},  {8.985f, 1.104f},
                                 {14.577f, 1.104f},  {20.169f, 1.104f}};
constexpr Pair wall_pyramid_gaps[] = {{12.838f, 7.441f}, {15.012f, 4.335f}, {9.42f, 4.335f},
                                      {6.189f, 1.104f},  {11.781f, 1.104f}, {17.373f, 1.104f}};
constexpr Pair wall_spots[] = {{12.526f, -9.143f}, {19.84f, -12.068f}, {21.668f, 12.434f}};
// Crossed by grid: 8 x 4 = 32 back-wall positions.
constexpr float back_grid_x[] = {-18.108f, -14.103f, -8.062f, -4.057f, 1.984f, 5.786f, 11.963f, 15.837f};
constexpr float back_grid_y[] = {12.945f, 10.637f, 8.329f, 6.021f};
constexpr Pair back_spots[] = {{0.968f, 8.737f}, {17.529f, 12.877f}};
// The front-wall grids are 4 x 4 = 16 positions each.
constexpr float front_low_x[] = {-18.044f, -14.06f, 1.955f, 5.93f};
constexpr float front_low_y[] = {12.904f, 10.595f, 8.286f, 5.977f};
constexpr float front_high_x[] = {-8.067f, -4.049f, 11.978f, 15.953f};
constexpr float front_high_y[] = {22.875f, 20.566f, 18.257f, 15.948f};
constexpr Pair front_spots[] = {{-8.533f, 22.494f}, {16.626f, 16.725f}};

// The quarters of the 2 x 2 texture atlas, by their top-left corner.
constexpr Vec2 top_left{0.0f, 0.0f};
constexpr Vec2 top_right{0.5f, 0.0f};
constexpr Vec2 bottom_left{0.0f, 0.5f};
constexpr Vec2 bottom_right{0.5f, 0.5f};

// Corners run top-left, top-right, bottom-right, bottom-left within the quarter. For (0.5, 0) that
// is u 0.5..1 and v 0..0.5.
std::array<Vec2, 4> quarter(Vec2 at) {
    return {Vec2{at.u, at.v}, Vec2{at.u + 0.5f, at.v}, Vec2{at.u + 0.5f, at.v + 0.5f}, Vec2{at.u, at.v + 0.5f}};
}

enum class Shape { ceiling, floor, right_wall, left_wall, back_wall, front_wall };

// A panel of half-size h lies in its surface's plane through the origin: y = 0, x = 0 or z = 0.
// Each surface lists its corners in the order mirrored from its opposite surface.
StageQuad panel(Shape shape, float h, Vec2 atlas_quarter) {
    std::array<Vec3, 4> c{};
    switch (shape) {
    case Shape::ceiling: c = {Vec3{-h, 0, -h}, Vec3{h, 0, -h}, Vec3{h, 0, h}, Vec3{-h, 0, h}}; break;
    case Shape::floor: c = {Vec3{-h, 0, h}, Vec3{h, 0, h}, Vec3{h, 0, -h}, Vec3{-h, 0, -h}}; break;
    case Shape::right_wall: c = {Vec3{0, -h, h}, Vec3{0, h, h}, Vec3{0, h, -h}, Vec3{0, -h, -h}}; break;
    case Shape::left_wall: c = {Vec3{0, -h, -h}, Vec3{0, h, -h}, Vec3{0, h, h}, Vec3{0, -h, h}}; break;
    case Shape::back_wall: c = {Vec3{-h, h, 0}, Vec3{h, h, 0}, Vec3{h, -h, 0}, Vec3{-h, -h, 0}}; break;
    case Shape::front_wall: c = {Vec3{-h, -h, 0}, Vec3{h, -h, 0}, Vec3{h, h, 0}, Vec3{-h, h, 0}}; break;
    }
    return StageQuad{c, quarter(atlas_quarter)};
}

std::vector<Vec3> on_ceiling(std::span<const Pair> pairs) {
    std::vector<Vec3> positions;
    // (a, b) becomes x = a, z = b at ceiling height.
    for (const auto& [a, b] : pairs) positions.push_back(Vec3{a, ceiling_height, b});
    return positions;
}

std::vector<Vec3> on_side_wall(float x, std::span<const Pair> pairs) {
    std::vector<Vec3> positions;
    // The x is fixed; a is the height and b the depth.
    for (const auto& [a, b] : pairs) positions.push_back(Vec3{x, a, b});
    return positions;
}

std::vector<Vec3> on_end_wall(float z, std::span<const Pair> pairs) {
    std::vector<Vec3> positions;
    // The z is fixed; a is x and b is the height.
    for (const auto& [a, b] : pairs) positions.push_back(Vec3{a, b, z});
    return positions;
}

std::vector<Pair> grid(std::span<const float> xs, std::span<const float> ys) {
    std::vector<Pair> pairs;
    for (const float x : xs) {
        // x-major: xs {1, 2} and ys {3, 4} give (1, 3), (1, 4), (2, 3), (2, 4).
        for (const float y : ys) pairs.emplace_back(x, y);
    }
    return pairs;
}

// Four rows of five along the ceiling's edges, 3.218 apart (summed in single precision).
std::vector<Vec3> ceiling_edges() {
    std::array<float, 5> xs{};
    std::array<float, 5> zs{};
    xs[0] = -5.535f;
    zs[0] = -6.437f;
    for (size_t i = 1; i < 5; ++i) {
        // The last step gives about -5.535 + 4 * 3.218 = 7.337 for x and 6.435 for z, up to float
        // rounding.
        xs[i] = xs[i - 1] + 3.218f;
        zs[i] = zs[i - 1] + 3.218f;
    }
    std::vector<Vec3> positions;
    // Edges in order: z = 13.987, then x = 14.022, then x = -14.324, then z = -13.987, giving 20
    // positions.
    for (const float x : xs) positions.push_back(Vec3{x, ceiling_height, 13.987f});
    for (const float z : zs) positions.push_back(Vec3{14.022f, ceiling_height, z});
    for (const float z : zs) positions.push_back(Vec3{-14.324f, ceiling_height, z});
    for (const float x : xs) positions.push_back(Vec3{x, ceiling_height, -13.987f});
    return positions;
}

std::vector<Vec3> floor_grid() {
    std::vector<Vec3> positions;
    for (int j = 0; j < 5; ++j) {
        // 5 x 5 floor spots, 6 apart: x runs -15..9 and z runs 15..-9.
        for (int i = 0; i < 5; ++i) positions.push_back(Vec3{float(-15 + 6 * i), 0.0f, float(15 - 6 * j)});
    }
    return positions;
}

std::vector<LightGroup> build_groups() {
    using enum StageTexture;
    const std::vector<Pair> back_grid = grid(back_grid_x, back_grid_y);
    const std::vector<Pair> front_low = grid(front_low_x, front_low_y);
    const std::vector<Pair> front_high = grid(front_high_x, front_high_y);
    std::vector<LightGroup> groups;
    // Fields are light, level_scale, texture, quad and positions. Lights 0..6 index the stage
    // levels.
    groups.push_back({3, 1.0f, nonlight, panel(Shape::ceiling, 1.5f, top_right), on_ceiling(ceiling_ring)});
    groups.push_back({4, 1.0f, nonlight, panel(Shape::ceiling, 1.5f, top_left), ceiling_edges()});
    groups.push_back({5, 1.0f, nonspot, panel(Shape::ceiling, 1.5f, bottom_right), on_ceiling(ceiling_spots)});
    groups.push_back({6, 1.0f, nonlight, panel(Shape::ceiling, 2.0f, bottom_left), on_ceiling(ceiling_corners)});
    // The floor panels follow light 6, like the ceiling corners, at 0.6 of its level.
    groups.push_back({6, 0.6f, nonlight, panel(Shape::floor, 3.0f, bottom_right), floor_grid()});
    // Both side walls at x = ±25 get the same three groups, each with its own wall shape.
    for (const auto& [shape, x] : {std::pair{Shape::right_wall, 25.0f}, std::pair{Shape::left_wall, -25.0f}}) {
        groups.push_back({2, 1.0f, nonlight, panel(shape, 1.5f, top_left), on_side_wall(x, wall_pyramid)});
        groups.push_back({2, 1.0f, nonlight, panel(shape, 1.5f, bottom_right), on_side_wall(x, wall_pyramid_gaps)});
        // The wall spots are large panels with a half-size of 5.5 and use the spot texture.
        groups.push_back({2, 1.0f, nonspot, panel(shape, 5.5f, top_right), on_side_wall(x, wall_spots)});
    }
    groups.push_back({0, 1.0f, nonlight, panel(Shape::back_wall, 1.5f, top_right), on_end_wall(25.0f, back_grid)});
    groups.push_back({0, 1.0f, nonspot, panel(Shape::back_wall, 5.5f, top_right), on_end_wall(25.0f, back_spots)});
    groups.push_back({1, 1.0f, nonlight, panel(Shape::front_wall, 1.5f, bottom_right), on_end_wall(-25.0f, front_low)});
    groups.push_back({1, 1.0f, nonlight, panel(Shape::front_wall, 1.5f, top_left), on_end_wall(-25.0f, front_high)});
    groups.push_back({1, 1.0f, nonspot, panel(Shape::front_wall, 5.5f, top_left), on_end_wall(-25.0f, front_spots)});
    return groups;
}

// Built before the program starts and kept for its whole run.
const std::vector<LightGroup> light_groups = build_groups();

}  // namespace

// A span over the vector built at start-up.
std::span<const LightGroup> stage_light_groups() { return light_groups; }

// A ceiling panel with a half-size of 8 is turned about the y axis. At 90°, corner (-8, 0, -8)
// becomes (-8, 0, 8).
StageQuad ceiling_spot_quad(float spot_angle_degrees) {
    const float radians = degrees_to_radians(spot_angle_degrees);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    StageQuad quad = panel(Shape::ceiling, 8.0f, bottom_left);
    for (Vec3& corner : quad.corners) corner = Vec3{c * corner.x + s * corner.z, corner.y, -s * corner.x + c * corner.z};
    return quad;
}

}  // namespace kro
