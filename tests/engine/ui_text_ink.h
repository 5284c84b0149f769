#pragma once
// Pixel checks of UI text: where a glyph's box landed on screen, and whether each of its strokes
// shows there. A stroke is a column or row of the glyph's picture in the atlas with a strongly
// inked texel; it shows when some pixel within a pixel of where it maps carries ink.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_font.h"

namespace kro::test {

// A glyph's box on screen: its top left in pixels and the pixels per texel.
struct PlacedGlyph {
    const UiGlyph* glyph;
    float left, top, scale;
};

// Every quad of the list that draws `glyph`'s picture (its source holds the box, give or take a
// texel of the empty margin around it), with where the box itself landed.
inline std::vector<PlacedGlyph> find_placed_glyphs(const DrawList& list, const UiGlyph& glyph) {
    std::vector<PlacedGlyph> found;
    if (glyph.height <= 0) return found;
    const float box_x0 = glyph.atlas_x, box_y0 = glyph.atlas_y;
    const float box_x1 = box_x0 + float(glyph.width), box_y1 = box_y0 + float(glyph.height);
    auto near = [](float value, float from, float to) { return value >= from - 0.01f && value <= to + 0.01f; };
    for (size_t i = 0; i + 5 < list.vertices_2d.size(); i += 6) {
        const Vertex2D& a = list.vertices_2d[i];      // top left
        const Vertex2D& c = list.vertices_2d[i + 2];  // bottom right
        // The quad samples texel centres at its edges: half a texel in from its source rectangle.
        const float x0 = a.u * float(ui_atlas_width) - 0.5f, x1 = c.u * float(ui_atlas_width) + 0.5f;
        const float y0 = a.v * float(ui_atlas_height) - 0.5f, y1 = c.v * float(ui_atlas_height) + 0.5f;
        if (!near(x0, box_x0 - 1.0f, box_x0) || !near(y0, box_y0 - 1.0f, box_y0) || !near(x1, box_x1, box_x1 + 1.0f) ||
            !near(y1, box_y1, box_y1 + 1.0f))
            continue;
        const float scale = (c.x - a.x) / (x1 - x0);
        found.push_back({&glyph, a.x + (box_x0 - x0) * scale, a.y + (box_y0 - y0) * scale, scale});
    }
    return found;
}

// The strokes of a placed glyph that show no ink, as "column c" and "row r" of its picture.
// `inked(x0, y0, x1, y1)` tells whether the screen rectangle, bounds included, carries ink.
template <typename Inked>
std::vector<std::string> missing_strokes(const UiAtlasImage& atlas, const PlacedGlyph& p, Inked inked) {
    constexpr int32_t strong_alpha = 12 * 17;  // level 12 of 15
    const UiGlyph& g = *p.glyph;
    auto strong = [&](int32_t c, int32_t r) {
        return atlas.pixels[(size_t(g.atlas_y + r) * atlas.width + size_t(g.atlas_x + c)) * 4 + 3] >= strong_alpha;
    };
    const int32_t x0 = int32_t(std::floor(p.left)) - 1, x1 = int32_t(std::ceil(p.left + float(g.width) * p.scale)) + 1;
    const int32_t y0 = int32_t(std::floor(p.top)) - 1, y1 = int32_t(std::ceil(p.top + float(g.height) * p.scale)) + 1;
    std::vector<std::string> missing;
    for (int32_t c = 0; c < g.width; ++c) {
        bool stroke = false;
        for (int32_t r = 0; r < g.height && !stroke; ++r) stroke = strong(c, r);
        const int32_t x = int32_t(std::floor(p.left + (float(c) + 0.5f) * p.scale));
        if (stroke && !inked(x - 1, y0, x + 1, y1)) missing.push_back("column " + std::to_string(c));
    }
    for (int32_t r = 0; r < g.height; ++r) {
        bool stroke = false;
        for (int32_t c = 0; c < g.width && !stroke; ++c) stroke = strong(c, r);
        const int32_t y = int32_t(std::floor(p.top + (float(r) + 0.5f) * p.scale));
        if (stroke && !inked(x0, y - 1, x1, y + 1)) missing.push_back("row " + std::to_string(r));
    }
    return missing;
}

}  // namespace kro::test
