// The UI atlas: the decoded glyph image against its glyph tables, and the supersampled shape cells.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/gl_context.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_font.h"

namespace kro {
namespace {

class UiAtlas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { image_ = new UiAtlasImage(make_ui_atlas()); }
    static void TearDownTestSuite() { delete image_; }

    static const uint8_t* pixel(int32_t x, int32_t y) { return &image_->pixels[(size_t(y) * 1024 + size_t(x)) * 4]; }
    static uint8_t alpha(int32_t x, int32_t y) { return pixel(x, y)[3]; }

    static UiAtlasImage* image_;
};

UiAtlasImage* UiAtlas::image_ = nullptr;

TEST_F(UiAtlas, SizeAndPixelForm) {
    ASSERT_EQ(image_->width, 1024u);
    ASSERT_EQ(image_->height, 273u);
    ASSERT_EQ(image_->pixels.size(), 1024u * 273u * 4u);
    for (size_t i = 0; i < image_->pixels.size(); i += 4) {
        const uint8_t* p = &image_->pixels[i];
        if (p[3] == 0) {
            ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0) << "pixel " << i / 4;
        } else {
            ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "pixel " << i / 4;
        }
    }
}

TEST_F(UiAtlas, RunsCoverExactlyTheGlyphRegion) {
    size_t pixels = 0;
    for (size_t i = 0; i < ui_glyph_run_count; ++i) pixels += size_t(ui_glyph_runs[i] >> 4) + 1;
    EXPECT_EQ(pixels, 1024u * 209u);
    // Glyph alphas are 17 x level; the shape cells begin at row 209 (the solid cell is opaque there).
    for (int32_t y = 0; y < 209; ++y) {
        for (int32_t x = 0; x < 1024; ++x) ASSERT_EQ(alpha(x, y) % 17, 0) << x << "," << y;
    }
    EXPECT_EQ(alpha(128, 209), 255);
    EXPECT_EQ(alpha(191, 209), 255);
}

TEST_F(UiAtlas, CharacterSetsAndSpaces) {
    std::vector<uint32_t> small;
    for (uint32_t c = 0x20; c <= 0x7E; ++c) small.push_back(c);
    for (uint32_t c : {0xC1u, 0xC9u, 0xCDu, 0xD3u, 0xDAu, 0xD1u, 0xE1u, 0xE9u, 0xEDu, 0xF3u, 0xFAu, 0xF1u, 0xBFu, 0xA1u})
        small.push_back(c);
    std::vector<uint32_t> large;
    for (char c : std::string(" +-/0123456789CMabcdeilmnoprstu")) large.push_back(uint8_t(c));
    ASSERT_EQ(small.size(), ui_small_glyph_count);
    ASSERT_EQ(large.size(), ui_large_glyph_count);
    for (size_t i = 0; i < small.size(); ++i) EXPECT_EQ(ui_small_glyphs[i].code_point, small[i]) << i;
    for (size_t i = 0; i < large.size(); ++i) EXPECT_EQ(ui_large_glyphs[i].code_point, large[i]) << i;

    EXPECT_EQ(ui_small_glyphs[0].advance, 7 * 256);
    EXPECT_EQ(ui_large_glyphs[0].advance, 16 * 256);
    // A space is a box as wide as its advance with nothing in it.
    EXPECT_EQ(ui_small_glyphs[0].width, 7);
    EXPECT_EQ(ui_large_glyphs[0].width, 16);
    EXPECT_EQ(ui_small_glyphs[0].height, 0);
    EXPECT_EQ(ui_large_glyphs[0].height, 0);
}

// Every box lies in the glyph region with a ring of one empty texel that no other box uses (the
// kit's glyph quads reach into it), and no visible texel lies outside every box. A box is not
// trimmed to its ink: it spans the pen's cell from the origin to the advance and from the cap line
// (the top of M) to the baseline, so a thin stroke keeps a quad several pixels tall.
TEST_F(UiAtlas, GlyphBoxesHoldThePenCellAndTheirInk) {
    std::vector<uint8_t> covered(1024 * 209, 0);
    auto check_font = [&](const UiFont& font) {
        const UiGlyph& m = *find_glyph(font, 'M');  // flat-topped at the cap line, in both fonts
        ASSERT_LT(m.y_offset, -font.design_size / 2);
        for (const UiGlyph& g : font.glyphs) {
            SCOPED_TRACE(testing::Message() << "font " << font.design_size << " U+" << std::hex << g.code_point);
            EXPECT_EQ(g.reserved, 0);
            EXPECT_GT(g.advance, 0);
            EXPECT_LE(g.x_offset, 0);
            EXPECT_GE((g.x_offset + g.width) * 256, g.advance);
            if (g.height == 0) continue;
            ASSERT_GT(g.width, 0);
            ASSERT_GT(g.height, 0);
            EXPECT_LE(g.y_offset, m.y_offset);
            EXPECT_GE(g.y_offset + g.height, 0);
            // Pictures sit on the baseline as fonts do: at most a line above it, a descender below.
            EXPECT_GE(g.y_offset, -font.design_size);
            EXPECT_LE(g.y_offset + g.height, font.design_size / 3);
            ASSERT_GE(g.atlas_x, 1);
            ASSERT_GE(g.atlas_y, 1);
            ASSERT_LE(g.atlas_x + g.width + 1, 1024);
            ASSERT_LE(g.atlas_y + g.height + 1, 209);
            bool inked = false;
            for (int32_t y = g.atlas_y - 1; y <= g.atlas_y + g.height; ++y) {
                for (int32_t x = g.atlas_x - 1; x <= g.atlas_x + g.width; ++x) {
                    const bool ring = y < g.atlas_y || y == g.atlas_y + g.height || x < g.atlas_x ||
                                      x == g.atlas_x + g.width;
                    ASSERT_EQ(covered[size_t(y) * 1024 + size_t(x)] & (ring ? 1 : 3), 0) << "overlap at " << x << "," << y;
                    covered[size_t(y) * 1024 + size_t(x)] |= ring ? 2 : 1;
                    if (ring) {
                        ASSERT_EQ(alpha(x, y), 0) << "ink in the ring at " << x << "," << y;
                    } else {
                        inked |= alpha(x, y) > 0;
                    }
                }
            }
            EXPECT_TRUE(inked);
        }
    };
    check_font(ui_small_font);
    check_font(ui_large_font);
    for (int32_t y = 0; y < 209; ++y) {
        for (int32_t x = 0; x < 1024; ++x) {
            if ((covered[size_t(y) * 1024 + size_t(x)] & 1) == 0) {
                ASSERT_EQ(alpha(x, y), 0) << x << "," << y;
            }
        }
    }
}

TEST_F(UiAtlas, ShapeCells) {
    std::set<uint8_t> levels;
    for (int32_t n = 0; n <= 16; ++n) levels.insert(uint8_t(255 * n / 16));
    std::set<uint8_t> seen;
    for (int32_t y = 209; y < 273; ++y) {
        for (int32_t x = 0; x < 1024; ++x) {
            seen.insert(alpha(x, y));
            if (x >= 256) {
                ASSERT_EQ(alpha(x, y), 0) << x << "," << y;
            }
            if (x >= 128 && x < 192) {
                ASSERT_EQ(alpha(x, y), 255) << "solid " << x << "," << y;
            }
        }
    }
    for (uint8_t a : seen) EXPECT_TRUE(levels.count(a)) << int(a);
    EXPECT_TRUE(seen.count(127)) << "half-covered edge pixels";

    struct Probe {
        const char* what;
        int32_t x, y;  // within the cell row
        uint8_t alpha;
    };
    const Probe probes[] = {
        {"arrow left of x = 8", 7, 20, 0},       {"arrow corner", 8, 8, 255},
        {"arrow head", 40, 10, 255},             {"arrow shaft", 40, 40, 255},
        {"beside the shaft", 10, 45, 0},         {"beyond the shaft's end", 60, 60, 0},
        {"ring hole", 64 + 32, 32, 0},           {"ring band", 64 + 52, 32, 255},
        {"outside the ring", 64 + 62, 32, 0},    {"disc centre", 192 + 32, 32, 255},
        {"disc corner", 192, 0, 0},              {"disc edge midpoint", 192 + 32, 0, 255},
    };
    for (const Probe& p : probes) EXPECT_EQ(alpha(p.x, 209 + p.y), p.alpha) << p.what;
    // The arrow points up-left: its shaft runs along the diagonal and is symmetric about it.
    for (int32_t r = 0; r < 64; ++r) {
        for (int32_t c = 0; c < 64; ++c) ASSERT_EQ(alpha(c, 209 + r), alpha(r, 209 + c)) << c << "," << r;
    }
}

TEST(UiAtlasGl, BuiltOnce) {
    test::GlContext gl(64, 64);
    ASSERT_TRUE(gl.ok());
    Texture atlas;
    ensure_ui_atlas(atlas);
    EXPECT_GT(atlas.id, 0);
    EXPECT_EQ(atlas.width, 1024);
    EXPECT_EQ(atlas.height, 273);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const Texture first = atlas;
    ensure_ui_atlas(atlas);
    EXPECT_EQ(atlas.id, first.id);
    // The next texture object takes the next name: the second call created none.
    const uint32_t next = create_texture();
    EXPECT_EQ(next, uint32_t(first.id) + 1);
}

}  // namespace
}  // namespace kro
