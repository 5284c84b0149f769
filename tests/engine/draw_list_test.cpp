// The draw list without OpenGL: corners, texture coordinates, colours and batches.

#include <gtest/gtest.h>

#include "engine/render/draw_list.h"

namespace kro {
namespace {

const Rgba white{1.0f, 1.0f, 1.0f, 1.0f};

struct Uv {
    float u, v;
};

// Texture coordinates of TL, TR, BR, BL: the quad's vertices are TL, TR, BR, TL, BR, BL.
std::array<Uv, 4> corner_uvs(const DrawList& list, size_t quad) {
    const Vertex2D* v = &list.vertices_2d[quad * 6];
    return {Uv{v[0].u, v[0].v}, Uv{v[1].u, v[1].v}, Uv{v[2].u, v[2].v}, Uv{v[5].u, v[5].v}};
}

void expect_uv(const Uv& got, float u, float v) {
    EXPECT_FLOAT_EQ(got.u, u);
    EXPECT_FLOAT_EQ(got.v, v);
}

TEST(DrawList, HalfTexelInsetPerAxis) {
    DrawList list;
    // 16 x 16 texture: u and v run from 0.5/16 to 15.5/16.
    add_quad(list, Texture{1, 16, 16}, 0, 0, 16, 16, QuadRect{0, 0, 16, 16}, identity_transform, white, 0);
    // A 64 x 8 texture inset on each axis by its own texel size.
    add_quad(list, Texture{1, 64, 8}, 0, 0, 10, 10, QuadRect{32, 0, 64, 8}, identity_transform, white, 0);
    auto a = corner_uvs(list, 0);
    expect_uv(a[0], 0.5f / 16, 0.5f / 16);
    expect_uv(a[2], 15.5f / 16, 15.5f / 16);
    auto b = corner_uvs(list, 1);
    expect_uv(b[0], 32.5f / 64, 0.5f / 8);
    expect_uv(b[2], 63.5f / 64, 7.5f / 8);
}

TEST(DrawList, ReversedSourceMirrorsWithTheSameInset) {
    DrawList list;
    add_quad(list, Texture{1, 16, 16}, 0, 0, 16, 16, QuadRect{16, 0, 0, 16}, identity_transform, white, 0);
    add_quad(list, Texture{1, 16, 16}, 0, 0, 16, 16, QuadRect{0, 16, 16, 0}, identity_transform, white, 0);
    auto left_right = corner_uvs(list, 0);
    expect_uv(left_right[0], 15.5f / 16, 0.5f / 16);  // TL shows the source's right edge
    expect_uv(left_right[1], 0.5f / 16, 0.5f / 16);
    auto upside_down = corner_uvs(list, 1);
    expect_uv(upside_down[0], 0.5f / 16, 15.5f / 16);
    expect_uv(upside_down[3], 0.5f / 16, 0.5f / 16);
}

TEST(DrawList, Orientations) {
    // Source texels (1,1)-(3,3) of a 4 x 4 texture give U0 = V0 = 1.5/4 and U1 = V1 = 2.5/4.
    const float lo = 1.5f / 4, hi = 2.5f / 4;
    struct Case {
        int32_t orientation;
        Uv tl, tr, br, bl;
    };
    const Case cases[] = {
        {0, {lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}},
        {1, {hi, lo}, {hi, hi}, {lo, hi}, {lo, lo}},  // the source's right edge on top
        {2, {hi, hi}, {lo, hi}, {lo, lo}, {hi, lo}},  // upside down
        {3, {lo, hi}, {lo, lo}, {hi, lo}, {hi, hi}},  // the source's left edge on top
        {4, {lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}},  // out of range acts as 0
        {-1, {lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        DrawList list;
        add_quad(list, Texture{1, 4, 4}, 0, 0, 4, 4, QuadRect{1, 1, 3, 3}, identity_transform, white, c.orientation);
        auto uv = corner_uvs(list, 0);
        expect_uv(uv[0], c.tl.u, c.tl.v);
        expect_uv(uv[1], c.tr.u, c.tr.v);
        expect_uv(uv[2], c.br.u, c.br.v);
        expect_uv(uv[3], c.bl.u, c.bl.v);
    }
}

TEST(DrawList, TransformAndColourOfTheSixVertices) {
    DrawList list;
    // Scale x by 2, shear x by y, move by (10, 20); y' = 3x + y - 5.
    const Transform2D m{2.0f, 1.0f, 10.0f, 3.0f, 1.0f, -5.0f};
    const Rgba colour{0.25f, 0.5f, 0.75f, 0.125f};
    add_quad(list, Texture{9, 8, 8}, 1, 2, 4, 6, QuadRect{0, 0, 8, 8}, m, colour, 0);
    ASSERT_EQ(list.vertices_2d.size(), 6u);
    // TL (1,2), TR (5,2), BR (5,8), BL (1,8) transformed; drawn as TL, TR, BR, TL, BR, BL.
    const float expected[6][2] = {{14, 0}, {22, 12}, {28, 18}, {14, 0}, {28, 18}, {20, 6}};
    for (size_t i = 0; i < 6; ++i) {
        const Vertex2D& v = list.vertices_2d[i];
        EXPECT_EQ(v.x, expected[i][0]) << i;
        EXPECT_EQ(v.y, expected[i][1]) << i;
        EXPECT_EQ(v.r, 0.25f);
        EXPECT_EQ(v.g, 0.5f);
        EXPECT_EQ(v.b, 0.75f);
        EXPECT_EQ(v.a, 0.125f);
    }
}

TEST(DrawList, NewBatchOnlyWhenTheTextureChanges) {
    DrawList list;
    const Texture a{1, 8, 8}, b{2, 8, 8};
    for (const Texture& t : {a, a, b}) add_quad(list, t, 0, 0, 1, 1, QuadRect{0, 0, 8, 8}, identity_transform, white, 0);
    ASSERT_EQ(list.batches_2d.size(), 2u);
    EXPECT_EQ(list.batches_2d[0].texture_id, 1);
    EXPECT_EQ(list.batches_2d[0].first, 0u);
    EXPECT_EQ(list.batches_2d[0].count, 12u);
    EXPECT_EQ(list.batches_2d[1].texture_id, 2);
    EXPECT_EQ(list.batches_2d[1].first, 12u);
    EXPECT_EQ(list.batches_2d[1].count, 6u);

    add_quad(list, a, 0, 0, 1, 1, QuadRect{0, 0, 8, 8}, identity_transform, white, 0);
    ASSERT_EQ(list.batches_2d.size(), 3u);
    EXPECT_EQ(list.batches_2d[2].texture_id, 1);
    EXPECT_EQ(list.batches_2d[2].first, 18u);
    EXPECT_EQ(list.batches_2d[2].count, 6u);

    // append_quad follows the same rule and draws a, b, c and a, c, d.
    const Vertex2D p[4] = {{0, 0, 0, 0, 1, 1, 1, 1}, {1, 0, 1, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1},
                           {0, 1, 0, 1, 1, 1, 1, 1}};
    append_quad(list, 1, p[0], p[1], p[2], p[3]);
    ASSERT_EQ(list.batches_2d.size(), 3u);
    EXPECT_EQ(list.batches_2d[2].count, 12u);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list.vertices_2d[24 + i].x, p[order[i]].x) << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list.vertices_2d[24 + i].y, p[order[i]].y) << i;
}

TEST(DrawList, ClearKeepsStorageAndTheMatrix) {
    DrawList list;
    list.matrix_3d[0] = 2.0f;
    for (int i = 0; i < 100; ++i)
        add_quad(list, Texture{i % 3, 8, 8}, 0, 0, 1, 1, QuadRect{0, 0, 8, 8}, identity_transform, white, 0);
    list.vertices_3d.resize(30);
    list.batches_3d.push_back(DrawBatch{1, 0, 30});
    const size_t capacity = list.vertices_2d.capacity();
    clear_draw_list(list);
    EXPECT_TRUE(list.vertices_2d.empty() && list.batches_2d.empty() && list.vertices_3d.empty() &&
                list.batches_3d.empty());
    EXPECT_EQ(list.vertices_2d.capacity(), capacity);
    EXPECT_EQ(list.matrix_3d[0], 2.0f);
}

}  // namespace
}  // namespace kro
