#pragma once
// Reads a draw list back as the screens meant it: which glyph cells of a font texture were drawn
// where (joined into text runs), and which flat rectangles of the white texture.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace kro::testing {

struct DrawnQuad {
    float x, y, w, h;
    float u0, v0, u1, v1;
    Rgba colour;
};

// Every quad (six vertices a, b, c, a, c, d) of the batches drawn with `texture_id`, in order.
inline std::vector<DrawnQuad> quads_of(const DrawList& list, int32_t texture_id) {
    std::vector<DrawnQuad> quads;
    for (const DrawBatch& batch : list.batches_2d) {
        if (batch.texture_id != texture_id) continue;
        for (uint64_t i = batch.first; i + 6 <= batch.first + batch.count; i += 6) {
            const Vertex2D& tl = list.vertices_2d[i];
            const Vertex2D& br = list.vertices_2d[i + 2];
            quads.push_back({tl.x, tl.y, br.x - tl.x, br.y - tl.y, tl.u, tl.v, br.u, br.v, {tl.r, tl.g, tl.b, tl.a}});
        }
    }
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
        const double u = (quad.u0 + quad.u1) / 2.0 * 32.0;
        const double v = (quad.v0 + quad.v1) / 2.0 * grid_rows;
        const auto column = static_cast<int32_t>(std::floor(u));
        const auto row = static_cast<int32_t>(std::floor(v));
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

// Consecutive glyphs of one colour, each `step` pixels right of the one before on the same line,
// joined into one text. `row_offset` is subtracted from the grid row (28 for the small form).
inline std::vector<TextRun> text_runs(const std::vector<Glyph>& glyphs, float step, int32_t row_offset = 0) {
    std::vector<TextRun> runs;
    float next_x = 0.0f;
    float line_y = 0.0f;
    for (const Glyph& glyph : glyphs) {
        const char c = static_cast<char>(glyph.code - row_offset * 32);
        const bool continues = !runs.empty() && glyph.quad.x == next_x && glyph.quad.y == line_y &&
                               same_colour(glyph.quad.colour, runs.back().colour);
        if (continues) runs.back().text.push_back(c);
        else runs.push_back({std::string(1, c), glyph.quad.x, glyph.quad.y, glyph.quad.colour});
        next_x = glyph.quad.x + step;
        line_y = glyph.quad.y;
    }
    return runs;
}

}  // namespace kro::testing
