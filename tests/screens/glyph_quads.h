#pragma once
// Reads a draw list back as the screens meant it: which glyph cells of a font texture were drawn
// where, joined into text runs, and the quads of one texture.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "support/drawn_quads.h"

namespace kro::test {

// The drawn quads of one texture, in drawing order.
inline std::vector<DrawnQuad> quads_of(const DrawList& list, int32_t texture_id) {
    std::vector<DrawnQuad> quads;
    for (const DrawnQuad& quad : drawn_quads(list))
        if (quad.texture == texture_id) quads.push_back(quad);
    return quads;
}

struct Glyph {
    int32_t code;  // the byte whose cell was drawn
    DrawnQuad quad;
};

// The glyph quads drawn with `font`, a grid of 32 columns and `grid_rows` rows of cells; each cell
// is found from the middle of its texture rectangle, so the half-texel inset does not matter.
inline std::vector<Glyph> glyphs_of(const DrawList& list, const Texture& font, int32_t grid_rows) {
    std::vector<Glyph> glyphs;
    for (const DrawnQuad& quad : quads_of(list, font.id)) {
        const auto column = static_cast<int32_t>(std::floor((quad.u0 + quad.u1) / 2.0 * 32.0));
        const auto row = static_cast<int32_t>(std::floor((quad.v0 + quad.v1) / 2.0 * grid_rows));
        glyphs.push_back({row * 32 + column, quad});
    }
    return glyphs;
}

struct TextRun {
    std::string text;
    float x, y;  // the first glyph's top left corner
    Rgba colour;
};

inline bool same_colour(const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Consecutive glyphs of one colour, each `step` pixels right of the one before and on the line of
// the first (up to `drop` pixels lower: small lower-case letters sit one pixel down), joined into
// one text. `first_row` is the grid row of code 0 (28 for the small form).
inline std::vector<TextRun> text_runs(const std::vector<Glyph>& glyphs, float step, int32_t first_row = 0,
                                      float drop = 0.0f) {
    std::vector<TextRun> runs;
    float next_x = 0.0f;
    for (const Glyph& glyph : glyphs) {
        const char c = static_cast<char>(glyph.code - first_row * 32);
        const bool continues = !runs.empty() && glyph.quad.x0 == next_x && glyph.quad.y0 >= runs.back().y &&
                               glyph.quad.y0 <= runs.back().y + drop &&
                               same_colour(glyph.quad.colour, runs.back().colour);
        if (continues) runs.back().text.push_back(c);
        else runs.push_back({std::string(1, c), glyph.quad.x0, glyph.quad.y0, glyph.quad.colour});
        next_x = glyph.quad.x0 + step;
    }
    return runs;
}

}  // namespace kro::test
