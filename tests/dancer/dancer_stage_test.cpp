// What the stage writes into the draw list: the camera matrix, the dancer, the spot and the panels
// of each light, in their batches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "dancer/dancer.h"
#include "dancer/stage_lights_layout.h"
#include "dancer/stage_quad.h"
#include "dancer_test_support.h"

namespace kro {
namespace {

// The body, spot and light texture ids differ so that quads_of can count each kind of quad by
// texture id alone.
constexpr int32_t body_texture = 5;
constexpr int32_t spot_texture = 7;
constexpr int32_t light_texture = 8;

// All seven levels are zero, so no light group is drawn and only the dancer and the turning spot
// reach the list.
constexpr StageLevels dark{};

// Returns levels with a single light on; light must be a valid index into StageLevels, since it is
// used unchecked.
StageLevels only(int32_t light, float level) {
    StageLevels levels{};
    levels[size_t(light)] = level;
    return levels;
}

// Builds a three-vertex, one-bone dancer with two camera keys. Its second part has no texture id
// and is expected to be skipped when drawing.
Dancer stage_dancer() {
    Dancer dancer = test::posed_dancer({{0, 0, 0}, {1, 0, 0}, {1, -2, 0}}, {}, test::still_motion({DancerBone{}}));
    dancer.uvs = {{0, 0}, {1, 0}, {0.25f, 0.75f}};
    DancerPart body;
    body.texture_name = "skin";
    body.texture_id = body_texture;
    // The last three numbers of each triangle index the UVs, so the second triangle gives all
    // three corners UV 2.
    body.triangles = {{0, 1, 2, 0, 1, 2}, {2, 1, 0, 2, 2, 2}};
    DancerPart bare;  // its texture is missing
    bare.triangles = {{0, 1, 2, 0, 0, 0}};
    dancer.parts = {body, bare};
    dancer.camera_path = {{0, -2, -22, 0, 0, 0}, {3, 1, -20, -1, 2, 5}};
    dancer.camera_key_count = 2;
    dancer.nonspot_texture = spot_texture;
    dancer.nonlight_texture = light_texture;
    return dancer;
}

// Adds up the vertex counts of every batch with the given texture and divides by 6, because each
// quad is two triangles. Quads of one texture spread over several batches are all counted.
size_t quads_of(const DrawList& list, int32_t texture) {
    uint64_t vertices = 0;
    for (const DrawBatch& batch : list.batches_3d) {
        if (batch.texture_id == texture) vertices += batch.count;
    }
    return size_t(vertices / 6);
}

TEST(DancerStage, DarkStageHoldsCameraDancerAndSpot) {
    const Dancer dancer = stage_dancer();
    DrawList list;
    dancer.draw_stage(list, dark);
    // The body is batch 0 and the spot is batch 1, with 6 vertices each, so vertex 6 is the spot's
    // first corner.
    ASSERT_EQ(list.batches_3d.size(), 2u);
    EXPECT_EQ(list.batches_3d[0].texture_id, body_texture);
    EXPECT_EQ(list.batches_3d[0].count, 6u);  // the body's two triangles; the bare part is skipped
    EXPECT_EQ(list.batches_3d[1].texture_id, spot_texture);
    EXPECT_EQ(list.batches_3d[1].count, 6u);
    ASSERT_EQ(list.vertices_3d.size(), 12u);
    // Skinned positions lifted by 8.5, with the mesh's UVs.
    const Vertex3D& third = list.vertices_3d[2];
    EXPECT_EQ(third.x, 1.0f);
    // Vertex 2 sits at y -2 in the mesh, and the 8.5 lift brings it to 6.5.
    EXPECT_EQ(third.y, 6.5f);
    EXPECT_EQ(third.u, 0.25f);
    EXPECT_EQ(third.v, 0.75f);
    // The spot hangs at the ceiling, 16 wide, with the bottom-left quarter of its texture.
    const Vertex3D& spot = list.vertices_3d[6];
    EXPECT_EQ(spot.y, 25.0f);
    EXPECT_EQ(list.vertices_3d[7].x - spot.x, 16.0f);
    EXPECT_EQ(spot.u, 0.0f);
    EXPECT_EQ(spot.v, 0.5f);
    EXPECT_EQ(list.vertices_3d[8].u, 0.5f);
    EXPECT_EQ(list.vertices_3d[8].v, 1.0f);
}

TEST(DancerStage, CameraFromTheClampedKey) {
    Dancer dancer = stage_dancer();
    // The camera keys hold eye x, y, z, then target x, y, z. Their y values are measured down from
    // 8.5, as the expected eye y of 8.5 - 1 and target y of 8.5 - 2 show.
    dancer.camera_frame = 2;  // the key count: drawn from the last key
    DrawList list;
    dancer.draw_stage(list, dark);
    const glm::mat4 expected = glm::perspectiveRH_NO(glm::radians(30.0f), 4.0f / 3.0f, 1.0f, 100.0f) *
                               glm::lookAtRH(glm::vec3(3, 8.5f - 1, -20), glm::vec3(-1, 8.5f - 2, 5), glm::vec3(0, 1, 0));
    const float* e = &expected[0][0];
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(list.matrix_3d[i], e[i], 1e-5) << "element " << i;

    // A negative frame must pick a different key from the last, so the camera matrix has to
    // change.
    dancer.camera_frame = -4;
    DrawList first;
    dancer.draw_stage(first, dark);
    EXPECT_NE(first.matrix_3d, list.matrix_3d);
}

TEST(DancerStage, WithoutCameraKeysNothingIsDrawn) {
    Dancer dancer = stage_dancer();
    dancer.camera_path.clear();
    dancer.camera_key_count = 0;
    DrawList list;
    // Acts as a sentinel: the value surviving proves that draw_stage leaves the camera matrix
    // alone when there are no camera keys.
    list.matrix_3d[0] = 42.0f;
    StageLevels full;
    full.fill(3.0f);
    dancer.draw_stage(list, full);
    EXPECT_TRUE(list.vertices_3d.empty());
    EXPECT_TRUE(list.batches_3d.empty());
    EXPECT_EQ(list.matrix_3d[0], 42.0f);
}

TEST(DancerStage, PanelsPerLight) {
    // light, panels of the light texture, panels of the spot texture (besides the turning spot)
    const std::array<std::array<size_t, 3>, stage_light_count> cases{{
        {0, 32, 2}, {1, 32, 2}, {2, 32, 6}, {3, 12, 0}, {4, 20, 0}, {5, 0, 4}, {6, 29, 0},
    }};
    const Dancer dancer = stage_dancer();
    // A level of 0.3 is enough to switch a light on. The +1 in the spot check counts the turning
    // spot, which is drawn whatever the levels are. For example, light 2 gives 10 pyramid and 6
    // gap panels on each side wall, which is 32 lit panels, plus 3 wall spots per side, which is
    // 6.
    for (const auto& [light, lit, spots] : cases) {
        DrawList list;
        dancer.draw_stage(list, only(int32_t(light), 0.3f));
        EXPECT_EQ(quads_of(list, light_texture), lit) << "light " << light;
        EXPECT_EQ(quads_of(list, spot_texture), spots + 1) << "light " << light;
    }
}

TEST(DancerStage, LightSixSizesCeilingAndFloor) {
    const Dancer dancer = stage_dancer();
    DrawList list;
    // At level 3 each panel's size is its group's h times its level_scale times the level. The
    // corners give 2 x 1 x 3 = 6, and the floor gives 3 x 0.6 x 3 = 5.4.
    dancer.draw_stage(list, only(6, 3.0f));
    // After the dancer (6 vertices) and the spot (6): four ceiling corners, then 25 floor panels,
    // all of one texture in one batch.
    ASSERT_EQ(list.batches_3d.size(), 3u);
    EXPECT_EQ(list.batches_3d[2].count, 6u * 29);
    const Vertex3D* corner = &list.vertices_3d[12];
    EXPECT_NEAR(corner[1].x - corner[0].x, 12.0f, 1e-5);  // 2 x 2 x 3.0
    // Corner 0 sits at -14.2, and its first vertex is offset by -6.
    EXPECT_NEAR(corner[0].x, -14.2f - 6.0f, 1e-5);
    EXPECT_EQ(corner[0].y, 25.0f);
    const Vertex3D* floor = &list.vertices_3d[12 + 24];
    EXPECT_NEAR(floor[1].x - floor[0].x, 10.8f, 1e-5);  // 2 x 3 x (0.6 x 3.0)
    EXPECT_NEAR(floor[0].x, -15.0f - 5.4f, 1e-5);
    EXPECT_NEAR(floor[0].z, 15.0f + 5.4f, 1e-5);
    EXPECT_EQ(floor[0].y, 0.0f);
    // The floor uses the bottom-right quarter: uv0 its top-left corner.
    EXPECT_EQ(floor[0].u, 0.5f);
    EXPECT_EQ(floor[0].v, 0.5f);
    // The last floor panel is at i = j = 4: x = -15 + 24 = 9 and z = 15 - 24 = -9.
    const Vertex3D* last_floor = &list.vertices_3d.back() - 5;
    EXPECT_NEAR(last_floor[0].x, 9.0f - 5.4f, 1e-5);
    EXPECT_NEAR(last_floor[0].z, -9.0f + 5.4f, 1e-5);
}

TEST(DancerStage, CeilingEdgesStepInSinglePrecision) {
    const Dancer dancer = stage_dancer();
    DrawList list;
    dancer.draw_stage(list, only(4, 1.0f));
    ASSERT_EQ(quads_of(list, light_texture), 20u);
    const Vertex3D* panels = &list.vertices_3d[12];
    // The positions are summed in float, step by step, in the same way as the stage's table, so
    // the exact EXPECT_EQ only holds if both add the same way.
    float x = -5.535f;
    for (int i = 0; i < 4; ++i) x += 3.218f;
    // The fifth panel of the first row: centre x, offset by the corner -1.5.
    EXPECT_EQ(panels[4 * 6].x, x + -1.5f);
    EXPECT_EQ(panels[4 * 6].z, 13.987f + -1.5f);
    // Panels 0 to 4 lie along z 13.987, panels 5 to 9 along x 14.022, and panel 10 starts the row
    // at x -14.324.
    EXPECT_EQ(panels[10 * 6].x, -14.324f + -1.5f);  // the third row
}

TEST(DancerStage, MissingTexturesSuppressTheirGroups) {
    Dancer dancer = stage_dancer();
    // A texture id of 0 drops every nonlight group. The remaining spot quads then follow the
    // turning spot directly, so they merge into its batch, which leaves 2 batches.
    dancer.nonlight_texture = 0;
    StageLevels full;
    full.fill(3.0f);
    DrawList list;
    dancer.draw_stage(list, full);
    // Spots only: the ceiling's 4, both side walls' 3, the back wall's 2, the front wall's 2.
    EXPECT_EQ(quads_of(list, spot_texture), 1u + 14u);
    EXPECT_EQ(list.batches_3d.size(), 2u);

    dancer = stage_dancer();
    dancer.nonspot_texture = 0;
    DrawList without_spot;
    dancer.draw_stage(without_spot, full);
    // The light-texture totals are 32 + 32 + 32 + 12 + 20 + 29 = 157. Without the spot texture,
    // even the turning spot is gone.
    EXPECT_EQ(quads_of(without_spot, light_texture), 157u);
    EXPECT_EQ(quads_of(without_spot, spot_texture), 0u);
}

TEST(DancerStage, BatchesChangeOnlyWithTheTexture) {
    const Dancer dancer = stage_dancer();
    StageLevels full;
    full.fill(3.0f);
    DrawList list;
    dancer.draw_stage(list, full);
    std::vector<int32_t> textures;
    uint64_t next = 0;
    for (const DrawBatch& batch : list.batches_3d) {
        textures.push_back(batch.texture_id);
        // The batches must tile the vertex list with no gaps: each one starts where the one before
        // it ends.
        EXPECT_EQ(batch.first, next);
        next += batch.count;
    }
    EXPECT_EQ(next, list.vertices_3d.size());
    const int32_t b = body_texture, s = spot_texture, l = light_texture;
    // A new batch starts only when the texture changes, so the alternation follows the group order
    // in stage_light_groups. The total is 157 light quads plus 14 spot quads plus the turning
    // spot, which makes 172.
    EXPECT_EQ(textures, (std::vector<int32_t>{b, s, l, s, l, s, l, s, l, s, l, s}));
    EXPECT_EQ(list.vertices_3d.size(), 6u + 6u * (1 + 171));
}

TEST(DancerStage, SpotTurnsWithItsAngle) {
    Dancer dancer = stage_dancer();
    dancer.spot_angle = 90.0f;
    DrawList list;
    dancer.draw_stage(list, dark);
    // A quarter turn about y maps (x, z) to (z, -x), so (-8, -8) becomes (-8, 8) and (8, -8)
    // becomes (-8, -8).
    const Vertex3D& c0 = list.vertices_3d[6];  // (-8, 0, -8) turned a quarter about y
    EXPECT_NEAR(c0.x, -8.0f, 1e-5);
    EXPECT_NEAR(c0.z, 8.0f, 1e-5);
    const Vertex3D& c1 = list.vertices_3d[7];  // (8, 0, -8)
    EXPECT_NEAR(c1.x, -8.0f, 1e-5);
    EXPECT_NEAR(c1.z, -8.0f, 1e-5);
}

// Every light group's light, texture, size and panel positions, against the stage's tables written
// out by hand.
TEST(DancerStage, LightGroupsByValue) {
    using Pairs = std::vector<std::pair<float, float>>;
    const Pairs ring{{-1.946f, 8.665f}, {2.51f, 8.71f},     {6.348f, 5.694f},  {8.699f, 1.981f},
                     {7.709f, -2.599f}, {5.357f, -6.989f},  {1.768f, -8.665f}, {-2.812f, -7.922f},
                     {-6.402f, -5.57f}, {-8.878f, -1.981f}, {-8.011f, 2.971f}, {5.659f, 6.684f}};
    const Pairs ceiling_spots{{-12.096f, 12.007f}, {11.794f, 12.007f}, {11.794f, -11.883f}, {-12.096f, -11.883f}};
    const Pairs corners{{-14.2f, 14.359f}, {14.27f, 14.359f}, {14.393f, -14.482f}, {-14.448f, -14.235f}};
    const Pairs pyramid{{12.838f, 10.672f}, {10.042f, 7.441f}, {15.634f, 7.441f}, {6.624f, 4.335f},
                        {12.216f, 4.335f},  {17.808f, 4.335f}, {3.393f, 1.104f},  {8.985f, 1.104f},
                        {14.577f, 1.104f},  {20.169f, 1.104f}};
    const Pairs gaps{{12.838f, 7.441f}, {15.012f, 4.335f}, {9.42f, 4.335f},
                     {6.189f, 1.104f},  {11.781f, 1.104f}, {17.373f, 1.104f}};
    const Pairs wall_spots{{12.526f, -9.143f}, {19.84f, -12.068f}, {21.668f, 12.434f}};
    const Pairs back_spots{{0.968f, 8.737f}, {17.529f, 12.877f}};
    const Pairs front_spots{{-8.533f, 22.494f}, {16.626f, 16.725f}};
    // Pairs every x with each y in turn, x-major, which matches the order of the stage's panels.
    const auto grid = [](std::vector<float> xs, std::vector<float> ys) {
        Pairs pairs;
        for (const float x : xs) {
            for (const float y : ys) pairs.emplace_back(x, y);
        }
        return pairs;
    };
    const Pairs back_grid = grid({-18.108f, -14.103f, -8.062f, -4.057f, 1.984f, 5.786f, 11.963f, 15.837f},
                                 {12.945f, 10.637f, 8.329f, 6.021f});
    const Pairs front_low = grid({-18.044f, -14.06f, 1.955f, 5.93f}, {12.904f, 10.595f, 8.286f, 5.977f});
    const Pairs front_high = grid({-8.067f, -4.049f, 11.978f, 15.953f}, {22.875f, 20.566f, 18.257f, 15.948f});

    const auto ceiling = [](const Pairs& pairs) {
        std::vector<Vec3> at;
        for (const auto& [a, b] : pairs) at.push_back(Vec3{a, 25, b});
        return at;
    };
    // Side-wall pairs are (y, z) at a fixed x, while end-wall pairs are (x, y) at a fixed z.
    const auto side_wall = [](float x, const Pairs& pairs) {
        std::vector<Vec3> at;
        for (const auto& [a, b] : pairs) at.push_back(Vec3{x, a, b});
        return at;
    };
    const auto end_wall = [](float z, const Pairs& pairs) {
        std::vector<Vec3> at;
        for (const auto& [a, b] : pairs) at.push_back(Vec3{a, b, z});
        return at;
    };
    std::vector<Vec3> edges;
    // The edge positions are accumulated in float, just as the stage's table is, so the exact
    // comparisons below hold.
    std::vector<float> steps{-5.535f}, z_steps{-6.437f};
    for (int i = 0; i < 4; ++i) {
        steps.push_back(steps.back() + 3.218f);
        z_steps.push_back(z_steps.back() + 3.218f);
    }
    for (const float x : steps) edges.push_back(Vec3{x, 25, 13.987f});
    for (const float z : z_steps) edges.push_back(Vec3{14.022f, 25, z});
    for (const float z : z_steps) edges.push_back(Vec3{-14.324f, 25, z});
    for (const float x : steps) edges.push_back(Vec3{x, 25, -13.987f});
    std::vector<Vec3> floor;
    // A 5 x 5 floor with panels 6 apart. Rows step z down from 15, and columns step x up from -15.
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 5; ++i) floor.push_back(Vec3{float(-15 + 6 * i), 0, float(15 - 6 * j)});
    }

    struct Group {
        int32_t light;
        float scale;
        StageTexture texture;
        // The quad's half-size, checked as the largest absolute coordinate of its corner 0.
        float h;
        Vec2 quarter;  // the atlas quarter's top-left corner
        std::vector<Vec3> positions;
    };
    using enum StageTexture;
    const Vec2 tl{0, 0}, tr{0.5f, 0}, bl{0, 0.5f}, br{0.5f, 0.5f};
    // The groups are compared by index, so this order must match stage_light_groups exactly.
    const Group expected[] = {
        {3, 1, nonlight, 1.5f, tr, ceiling(ring)},
        {4, 1, nonlight, 1.5f, tl, edges},
        {5, 1, nonspot, 1.5f, br, ceiling(ceiling_spots)},
        {6, 1, nonlight, 2, bl, ceiling(corners)},
        {6, 0.6f, nonlight, 3, br, floor},
        {2, 1, nonlight, 1.5f, tl, side_wall(25, pyramid)},
        {2, 1, nonlight, 1.5f, br, side_wall(25, gaps)},
        {2, 1, nonspot, 5.5f, tr, side_wall(25, wall_spots)},
        {2, 1, nonlight, 1.5f, tl, side_wall(-25, pyramid)},
        {2, 1, nonlight, 1.5f, br, side_wall(-25, gaps)},
        {2, 1, nonspot, 5.5f, tr, side_wall(-25, wall_spots)},
        {0, 1, nonlight, 1.5f, tr, end_wall(25, back_grid)},
        {0, 1, nonspot, 5.5f, tr, end_wall(25, back_spots)},
        {1, 1, nonlight, 1.5f, br, end_wall(-25, front_low)},
        {1, 1, nonlight, 1.5f, tl, end_wall(-25, front_high)},
        {1, 1, nonspot, 5.5f, tl, end_wall(-25, front_spots)},
    };
    const std::span<const LightGroup> groups = stage_light_groups();
    ASSERT_EQ(groups.size(), std::size(expected));
    for (size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(testing::Message() << "group " << g + 1);
        const LightGroup& actual = groups[g];
        const Group& want = expected[g];
        EXPECT_EQ(actual.light, want.light);
        EXPECT_EQ(actual.level_scale, want.scale);
        EXPECT_EQ(actual.texture, want.texture);
        const Vec3& c0 = actual.quad.corners[0];
        EXPECT_EQ(std::max({std::abs(c0.x), std::abs(c0.y), std::abs(c0.z)}), want.h);
        EXPECT_EQ(actual.quad.uvs[0].u, want.quarter.u);
        EXPECT_EQ(actual.quad.uvs[0].v, want.quarter.v);
        ASSERT_EQ(actual.positions.size(), want.positions.size());
        for (size_t i = 0; i < want.positions.size(); ++i) {
            EXPECT_EQ(actual.positions[i].x, want.positions[i].x) << "panel " << i;
            EXPECT_EQ(actual.positions[i].y, want.positions[i].y) << "panel " << i;
            EXPECT_EQ(actual.positions[i].z, want.positions[i].z) << "panel " << i;
        }
    }
}

TEST(DancerStage, StageQuadCornersAndTriangles) {
    const StageQuad quad{{Vec3{-1, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{-1, 1, 0}},
                         {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}};
    DrawList list;
    // Each corner is scaled by 2 and moved to (10, 20, 30). The second call uses the same texture
    // and extends batch 0 to 12 vertices, while texture 4 opens a new batch at vertex 12.
    add_stage_quad(list, 3, quad, Vec3{10, 20, 30}, 2.0f);
    add_stage_quad(list, 3, quad, Vec3{0, 0, 0}, 1.0f);
    add_stage_quad(list, 4, quad, Vec3{0, 0, 0}, 1.0f);
    ASSERT_EQ(list.batches_3d.size(), 2u);
    EXPECT_EQ(list.batches_3d[0].count, 12u);
    EXPECT_EQ(list.batches_3d[1].first, 12u);
    // The two triangles use corners 0, 1, 2 and 0, 2, 3.
    const int corner_of_vertex[] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        const Vertex3D& v = list.vertices_3d[size_t(i)];
        const Vec3& c = quad.corners[size_t(corner_of_vertex[i])];
        EXPECT_EQ(v.x, 10 + 2 * c.x);
        EXPECT_EQ(v.y, 20 + 2 * c.y);
        EXPECT_EQ(v.z, 30 + 2 * c.z);
        EXPECT_EQ(v.u, quad.uvs[size_t(corner_of_vertex[i])].u);
    }
}

}  // namespace
}  // namespace kro
