// The background-animation player over small documents, read back from the draw list.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/bga/bga_player.h"
#include "support/bga_keys.h"
#include "support/drawn_quads.h"

namespace kro {
namespace {

using test::drawn_quads;
using test::drawn_textures;

BgaKey key(float tick, float x, float y, float alpha, bool visible = true) {
    BgaKey k = test::white_key(tick, x, y, alpha);
    k.visible = visible;
    return k;
}

BgaLayer layer(int32_t index, std::string name, std::vector<BgaKey> keys) {
    return BgaLayer{index, std::move(name), std::move(keys)};
}

// A texture layer "pic.tga" of a 32 x 16 texture (id 5) under the scope "song".
struct TextureLayerFixture {
    AssetLibrary library;
    BgaDocument document;
    std::vector<std::string> missing;
    BgaPlayer player;

    explicit TextureLayerFixture(std::vector<BgaKey> keys) {
        test::add_texture(library, "song/pic", 5, 32, 16);
        document.source = "song";
        document.layers.push_back(layer(0, "pic.tga", std::move(keys)));
        document.ok = true;
        player = build_bga(document, library, missing);
    }
    std::vector<test::DrawnQuad> draw(float time, float alpha = 1) const {
        DrawList list;
        player.draw(list, time, alpha);
        return drawn_quads(list);
    }
};

TEST(BgaPlayer, LinearKeysInterpolatePositionAndAlpha) {
    const TextureLayerFixture fixture({key(0, 0, 0, 0), key(100, 100, 50, 1), key(200, 100, 50, 1)});
    ASSERT_TRUE(fixture.missing.empty());
    struct Case {
        float time, x, y, alpha;
    };
    const Case cases[] = {{0, 0, 0, 0}, {25, 25, 12.5f, 0.25f}, {50, 50, 25, 0.5f}, {150, 100, 50, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const auto quads = fixture.draw(c.time);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].texture, 5);
        EXPECT_FLOAT_EQ(quads[0].x0, c.x);
        EXPECT_FLOAT_EQ(quads[0].y0, c.y);
        EXPECT_FLOAT_EQ(quads[0].x1, c.x + 32);  // the texture's own size
        EXPECT_FLOAT_EQ(quads[0].y1, c.y + 16);
        EXPECT_FLOAT_EQ(quads[0].colour.a, c.alpha);
    }
    // Before the first key, at and after the last, and at a time that is not a number: nothing.
    for (float time : {-1.0f, 200.0f, 300.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(fixture.draw(time).empty()) << time;
    }
}

TEST(BgaPlayer, FadeDarkensButKeepsTheKeysAlpha) {
    const TextureLayerFixture fixture({key(0, 0, 0, 1), key(10, 0, 0, 1)});
    const auto quads = fixture.draw(5, 0.5f);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].colour.r, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].colour.g, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].colour.b, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].colour.a, 1);
}

TEST(BgaPlayer, SegmentsThatDrawNothing) {
    EXPECT_TRUE(TextureLayerFixture({key(0, 0, 0, 1)}).draw(0).empty());  // a single key
    // An invisible key hides the layer until the next key.
    const TextureLayerFixture hidden({key(0, 0, 0, 1, false), key(10, 0, 0, 1), key(20, 0, 0, 1)});
    EXPECT_TRUE(hidden.draw(5).empty());
    EXPECT_EQ(hidden.draw(10).size(), 1u);
    // Key ticks that are not finite give a fraction that is not a number: no segment.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(TextureLayerFixture({key(-inf, 0, 0, 1), key(10, 0, 0, 1)}).draw(0).empty());
}

TEST(BgaPlayer, RotationAndScaleAboutThePivot) {
    BgaKey a = key(0, 10, 20, 1);
    a.pivot_x = 4;
    a.pivot_y = 2;
    a.rotation = 90;
    BgaKey b = a;
    b.tick = 10;
    b.pivot_x = 100;  // the pivot is key a's, never interpolated
    const TextureLayerFixture fixture({a, b});
    DrawList list;
    fixture.player.draw(list, 5, 1);
    ASSERT_EQ(list.vertices_2d.size(), 6u);
    // The frame-local point pivot + (1, 0) lands on pivot + (0, -1), then moves by (x, y). The
    // texture's top-left corner (0, 0) is pivot + (-4, -2): it lands on pivot + (-2, 4).
    const Vertex2D& tl = list.vertices_2d[0];
    EXPECT_NEAR(tl.x, 10 + 4 - 2, 1e-4);
    EXPECT_NEAR(tl.y, 20 + 2 + 4, 1e-4);
    // The top-right corner (32, 0) is pivot + (28, -2): it lands on pivot + (-2, -28).
    const Vertex2D& tr = list.vertices_2d[1];
    EXPECT_NEAR(tr.x, 10 + 4 - 2, 1e-4);
    EXPECT_NEAR(tr.y, 20 + 2 - 28, 1e-4);
}

// A sprite-sheet layer "anim.spr" under the scope "song" with `frames` frames; frame i is image
// "f<i>" (texture id 100 + i) at (10 i, 0), 8 x 4.
struct SheetFixture {
    AssetLibrary library;
    BgaDocument document;
    std::vector<std::string> missing;
    BgaPlayer player;

    SheetFixture(const std::string& type_line, int32_t frames, std::vector<BgaKey> keys = {key(0, 0, 0, 1),
                                                                                            key(100, 0, 0, 1)}) {
        std::string text = type_line + "\n";
        for (int32_t i = 0; i < frames; ++i) {
            text += "T f" + std::to_string(i) + ".tga " + std::to_string(10 * i) + " 0 8 4 0 0 8 4\n";
            test::add_texture(library, "song/f" + std::to_string(i), 100 + i);
        }
        store_sprite(library, "song/anim", text);
        document.source = "song";
        document.layers.push_back(layer(3, "anim.spr", std::move(keys)));
        player = build_bga(document, library, missing);
    }
    std::vector<int32_t> frames_at(float time) const {
        DrawList list;
        player.draw(list, time, 1);
        std::vector<int32_t> frames;
        for (int32_t id : drawn_textures(list)) frames.push_back(id - 100);
        return frames;
    }
};

TEST(BgaPlayer, AniShowsOneFrameByFraction) {
    const SheetFixture fixture("TYPE ANI", 4);
    EXPECT_EQ(fixture.frames_at(0), std::vector<int32_t>{0});
    EXPECT_EQ(fixture.frames_at(20), std::vector<int32_t>{1});  // floor(0.8 + 0.5)
    EXPECT_EQ(fixture.frames_at(90), std::vector<int32_t>{3});  // floor(4.1) limited to 3
}

TEST(BgaPlayer, PlainDrawsEveryFrameFirstOnTop) {
    const SheetFixture fixture("", 3);
    EXPECT_EQ(fixture.frames_at(50), (std::vector<int32_t>{2, 1, 0}));
}

TEST(BgaPlayer, PatternGrids) {
    // Six frames at f = 0: shift 6, so cell (i, j) shows frame (6 + i p0 + j) mod 6.
    const SheetFixture rows("TYPE PATTERN 0 3 2", 6);
    EXPECT_EQ(rows.frames_at(0), (std::vector<int32_t>{0, 1, 2, 0, 1, 2}));  // 2 rows of 3
    DrawList list;
    rows.player.draw(list, 0, 1);
    const auto quads = drawn_quads(list);
    EXPECT_FLOAT_EQ(quads[1].x0, 10 + 1 * 8);  // frame 1's x plus one cell width
    EXPECT_FLOAT_EQ(quads[3].y0, 0 + 1 * 4);   // second row one cell height down
    const SheetFixture columns("TYPE PATTERN 1 3 2", 6);
    EXPECT_EQ(columns.frames_at(0), (std::vector<int32_t>{0, 1, 1, 2, 2, 3}));  // 3 columns of 2
    // Half way through, the shift is 3: the pattern has moved three cells.
    EXPECT_EQ(rows.frames_at(50), (std::vector<int32_t>{3, 4, 5, 3, 4, 5}));
    // A fifth of the way the shift is floor(4.8 + 0.5) = 5: each cell shows the frame its left
    // neighbour showed at the start, so the pattern moves towards higher positions.
    EXPECT_EQ(rows.frames_at(20), (std::vector<int32_t>{5, 0, 1, 5, 0, 1}));
    EXPECT_EQ(columns.frames_at(20), (std::vector<int32_t>{5, 0, 0, 1, 1, 2}));
    const SheetFixture empty("TYPE PATTERN 0 0 2", 6);
    EXPECT_TRUE(empty.frames_at(0).empty());
}

TEST(BgaPlayer, PatternCountsFromTheDocumentAreCapped) {
    const SheetFixture huge("TYPE PATTERN 2147483647 2147483647 2147483647", 3);
    EXPECT_EQ(huge.frames_at(10).size(), static_cast<size_t>(bga_pattern_cell_cap));
    const SheetFixture negative("TYPE PATTERN -2147483647 5 5", 3);
    EXPECT_EQ(negative.frames_at(10).size(), 25u);
}

TEST(BgaPlayer, MissingAssetsAreListedOnceAndTheRestDraws) {
    AssetLibrary library;
    store_sprite(library, "song/anim", "T gone.tga 0 0 8 4 0 0 8 4\nT f1.tga 0 0 8 4 0 0 8 4\nT gone.tga 0 0 8 4 0 0 8 4\n");
    test::add_texture(library, "song/f1", 101);
    BgaDocument document;
    document.source = "song";
    const std::vector<BgaKey> keys = {key(0, 0, 0, 1), key(10, 0, 0, 1)};
    document.layers = {layer(0, "anim.spr", keys), layer(1, "nosheet.spr", keys), layer(2, "nopic.tga", keys),
                       layer(3, " blank", keys), layer(4, "", keys), layer(5, "nokeys.tga", {})};
    std::vector<std::string> missing = {"earlier"};
    const BgaPlayer player = build_bga(document, library, missing);
    EXPECT_EQ(missing, (std::vector<std::string>{"earlier", "song/gone", "song/nopic", "song/nosheet"}));
    ASSERT_EQ(player.layers.size(), 1u);
    EXPECT_EQ(player.layers[0].frames.size(), 3u);  // the missing frames keep their places
    DrawList list;
    player.draw(list, 5, 1);
    EXPECT_EQ(drawn_textures(list), std::vector<int32_t>{101});

    AssetLibrary requests;
    request_bga_assets(document, requests);
    EXPECT_EQ(std::vector<std::string>(requests.requests.begin(), requests.requests.end()),
              (std::vector<std::string>{"spr:song/anim", "spr:song/nosheet", "tex:song/nopic"}));
}

TEST(BgaPlayer, DrawIndexSelectsLayersAndOffsets) {
    AssetLibrary library;
    test::add_texture(library, "a", 1);
    test::add_texture(library, "b", 2);
    BgaDocument document;
    const std::vector<BgaKey> keys = {key(0, 5, 6, 1), key(10, 5, 6, 1)};
    document.layers = {layer(1, "a.tga", keys), layer(2, "b.tga", keys), layer(1, "b.tga", keys)};
    std::vector<std::string> missing;
    const BgaPlayer player = build_bga(document, library, missing);
    DrawList all;
    player.draw(all, 1, 1);
    EXPECT_EQ(drawn_textures(all), (std::vector<int32_t>{1, 2, 2}));  // later layers on top
    DrawList one;
    player.draw_index(one, 1, 1, 1, 100, 200);
    const auto quads = drawn_quads(one);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, 1);
    EXPECT_EQ(quads[1].texture, 2);
    EXPECT_FLOAT_EQ(quads[0].x0, 105);
    EXPECT_FLOAT_EQ(quads[0].y0, 206);
}

}  // namespace
}  // namespace kro
