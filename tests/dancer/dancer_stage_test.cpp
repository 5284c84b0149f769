// What the stage writes into the draw list: the camera matrix, the dancer, the spot and the panels
// of each light, in their batches.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "dancer/dancer.h"
#include "dancer/stage_quad.h"
#include "dancer_test_support.h"

namespace kro {
namespace {

constexpr int32_t body_texture = 5;
constexpr int32_t spot_texture = 7;
constexpr int32_t light_texture = 8;

constexpr StageLevels dark{};

StageLevels only(int32_t light, float level) {
    StageLevels levels{};
    levels[size_t(light)] = level;
    return levels;
}

Dancer stage_dancer() {
    Dancer dancer = test::posed_dancer({{0, 0, 0}, {1, 0, 0}, {1, -2, 0}}, {}, test::still_motion({DancerBone{}}));
    dancer.uvs = {{0, 0}, {1, 0}, {0.25f, 0.75f}};
    DancerPart body;
    body.texture_name = "skin";
    body.texture_id = body_texture;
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
    ASSERT_EQ(list.batches_3d.size(), 2u);
    EXPECT_EQ(list.batches_3d[0].texture_id, body_texture);
    EXPECT_EQ(list.batches_3d[0].count, 6u);  // the body's two triangles; the bare part is skipped
    EXPECT_EQ(list.batches_3d[1].texture_id, spot_texture);
    EXPECT_EQ(list.batches_3d[1].count, 6u);
    ASSERT_EQ(list.vertices_3d.size(), 12u);
    // Skinned positions lifted by 8.5, with the mesh's UVs.
    const Vertex3D& third = list.vertices_3d[2];
    EXPECT_EQ(third.x, 1.0f);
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
    dancer.camera_frame = 2;  // the key count: drawn from the last key
    DrawList list;
    dancer.draw_stage(list, dark);
    const glm::mat4 expected = glm::perspectiveRH_NO(glm::radians(30.0f), 4.0f / 3.0f, 1.0f, 100.0f) *
                               glm::lookAtRH(glm::vec3(3, 8.5f - 1, -20), glm::vec3(-1, 8.5f - 2, 5), glm::vec3(0, 1, 0));
    const float* e = &expected[0][0];
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(list.matrix_3d[i], e[i], 1e-5) << "element " << i;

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
    dancer.draw_stage(list, only(6, 3.0f));
    // After the dancer (6 vertices) and the spot (6): four ceiling corners, then 25 floor panels,
    // all of one texture in one batch.
    ASSERT_EQ(list.batches_3d.size(), 3u);
    EXPECT_EQ(list.batches_3d[2].count, 6u * 29);
    const Vertex3D* corner = &list.vertices_3d[12];
    EXPECT_NEAR(corner[1].x - corner[0].x, 12.0f, 1e-5);  // 2 x 2 x 3.0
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
    float x = -5.535f;
    for (int i = 0; i < 4; ++i) x += 3.218f;
    // The fifth panel of the first row: centre x, offset by the corner -1.5.
    EXPECT_EQ(panels[4 * 6].x, x + -1.5f);
    EXPECT_EQ(panels[4 * 6].z, 13.987f + -1.5f);
    EXPECT_EQ(panels[10 * 6].x, -14.324f + -1.5f);  // the third row
}

TEST(DancerStage, MissingTexturesSuppressTheirGroups) {
    Dancer dancer = stage_dancer();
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
        EXPECT_EQ(batch.first, next);
        next += batch.count;
    }
    EXPECT_EQ(next, list.vertices_3d.size());
    const int32_t b = body_texture, s = spot_texture, l = light_texture;
    EXPECT_EQ(textures, (std::vector<int32_t>{b, s, l, s, l, s, l, s, l, s, l, s}));
    EXPECT_EQ(list.vertices_3d.size(), 6u + 6u * (1 + 171));
}

TEST(DancerStage, SpotTurnsWithItsAngle) {
    Dancer dancer = stage_dancer();
    dancer.spot_angle = 90.0f;
    DrawList list;
    dancer.draw_stage(list, dark);
    const Vertex3D& c0 = list.vertices_3d[6];  // (-8, 0, -8) turned a quarter about y
    EXPECT_NEAR(c0.x, -8.0f, 1e-5);
    EXPECT_NEAR(c0.z, 8.0f, 1e-5);
    const Vertex3D& c1 = list.vertices_3d[7];  // (8, 0, -8)
    EXPECT_NEAR(c1.x, -8.0f, 1e-5);
    EXPECT_NEAR(c1.z, -8.0f, 1e-5);
}

TEST(DancerStage, StageQuadCornersAndTriangles) {
    const StageQuad quad{{Vec3{-1, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{-1, 1, 0}},
                         {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}};
    DrawList list;
    add_stage_quad(list, 3, quad, Vec3{10, 20, 30}, 2.0f);
    add_stage_quad(list, 3, quad, Vec3{0, 0, 0}, 1.0f);
    add_stage_quad(list, 4, quad, Vec3{0, 0, 0}, 1.0f);
    ASSERT_EQ(list.batches_3d.size(), 2u);
    EXPECT_EQ(list.batches_3d[0].count, 12u);
    EXPECT_EQ(list.batches_3d[1].first, 12u);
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
