// UI text as it reaches the screen: every character of both fonts drawn alone on Mesa's offscreen
// OpenGL at the small sizes the setup screens use, read back and compared with the glyph's own
// picture in the atlas. Each strongly inked column and row of the picture must show ink on screen
// near where it maps, so a stroke that vanishes (a hyphen, a full stop, the foot of an L, the bar
// of a T) fails even when the rest of its glyph draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gl_context.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_font.h"
#include "engine/ui/ui_kit.h"
#include "engine/ui_text_ink.h"

namespace kro {
namespace {

constexpr int32_t width = 640, height = 480;  // one logical pixel per pixel
constexpr float cell = 40.0f;                 // each character drawn alone in a cell this wide
// Of 255, white text on black. Two texels of stroke at 12 px are under a pixel thick; at the worst
// sub-pixel position linear filtering spreads them over two rows at about a sixth of full white
// each, still plain to see; a lost stroke leaves 0.
constexpr int32_t visible = 32;

std::string utf8(uint32_t code_point) {
    if (code_point < 0x80) return std::string(1, char(code_point));
    return {char(0xC0 | (code_point >> 6)), char(0x80 | (code_point & 0x3F))};
}

// The font the kit draws a one-character text with.
const UiFont& font_of(uint32_t code_point, float size) {
    return size >= 20.0f && find_glyph(ui_large_font, code_point) != nullptr ? ui_large_font : ui_small_font;
}

class UiTextGl : public testing::Test {
protected:
    void SetUp() override {
        context_ = std::make_unique<test::GlContext>(width, height);
        if (!context_->ok()) GTEST_SKIP() << "no OpenGL context: " << SDL_GetError();
        ASSERT_TRUE(init_renderer(renderer_));
        ensure_ui_atlas(atlas_);
        image_ = make_ui_atlas();
    }

    std::unique_ptr<test::GlContext> context_;
    Renderer renderer_;
    Texture atlas_;
    UiAtlasImage image_;
};

// Both fonts' characters at 12, 13 and 14 (small font) and 22 (the large font where it has the
// character), each at eight sub-pixel positions, since a thin stroke is lost only at some of them.
TEST_F(UiTextGl, EveryCharacterShowsItsStrokesAtSmallSizes) {
    for (float size : {12.0f, 13.0f, 14.0f, 22.0f}) {
        for (float phase : {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}) {
            DrawList list;
            std::vector<std::pair<uint32_t, test::PlacedGlyph>> probes;
            for (const UiGlyph& small : ui_small_font.glyphs) {
                const size_t n = probes.size();
                const float x = 8.0f + cell * float(n % 15) + phase, y = 20.0f + cell * float(n / 15) + phase;
                draw_ui_text(list, atlas_, x, y, size, utf8(small.code_point), ui_text);
                // Where the box belongs: from the pen on the baseline by the glyph's offsets.
                const UiFont& font = font_of(small.code_point, size);
                const UiGlyph* g = find_glyph(font, small.code_point);
                const float scale = size / font.design_size, baseline = y + 0.364f * size;
                probes.push_back({small.code_point, {g, x + float(g->x_offset) * scale,
                                                     baseline + float(g->y_offset) * scale, scale}});
            }
            render_frame(renderer_, list, width, height);
            const test::Frame frame(width, height);
            auto inked = [&frame](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
                for (int32_t y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y) {
                    for (int32_t x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x) {
                        if (frame.at(x, y)[0] >= visible) return true;
                    }
                }
                return false;
            };
            for (const auto& [code_point, placed] : probes) {
                if (placed.glyph->height == 0) continue;
                for (const std::string& stroke : test::missing_strokes(image_, placed, inked))
                    ADD_FAILURE() << "U+" << std::hex << code_point << std::dec << " '" << utf8(code_point)
                                  << "' at size " << size << ", phase " << phase << ": no ink in " << stroke;
            }
        }
    }
}

}  // namespace
}  // namespace kro
