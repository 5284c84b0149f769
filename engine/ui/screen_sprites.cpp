/*
 * Gathers the game screens' textures and numbered sprites from the asset library, and draws hfont1
 * glyph text as one textured quad per byte. The ScreenSprites members forward to the
 * numbered-sprite functions and to draw_glyph_text, so anything not found is skipped silently.
 */
#include "engine/ui/screen_sprites.h"

namespace kro {

ScreenSprites build_screen_sprites(const AssetLibrary& library) {
    ScreenSprites set;
    // value_or(Texture{}) leaves a missing texture at size 0, which texture_loaded treats as not
    // loaded.
    set.dec2 = find_texture(library, "", "dec2").value_or(Texture{});
    set.hfont1 = find_texture(library, "", "hfont1").value_or(Texture{});
    set.sprites = resolve_game_screen_sprites(library);
    return set;
}

void ScreenSprites::draw_sprite(DrawList& list, int32_t number, float x, float y, const Rgba& colour) const {
    draw_listed_sprite(list, sprites, number, x, y, colour);
}

void ScreenSprites::draw_sprite_at(DrawList& list, int32_t number, float x, float y) const {
    draw_listed_sprite_at(list, sprites, number, x, y);
}

void ScreenSprites::draw_text(DrawList& list, float x, float y, std::string_view text, const Rgba& colour,
                              int32_t mode) const {
    draw_glyph_text(list, hfont1, x, y, text, colour, mode);
}

void draw_glyph_text(DrawList& list, const Texture& hfont1, float x, float y, std::string_view text,
                     const Rgba& colour, int32_t mode) {
    if (!texture_loaded(hfont1) || text.empty()) return;
    const bool small = mode == glyph_text_small;
    const float width = static_cast<float>(hfont1.width);
    const float height = static_cast<float>(hfont1.height);
    const float cell_w = width / 32.0f;
    // The grid is 32 cells across; on a 256-pixel-square texture a cell is 8 x 16 in the normal
    // form and 8 x 8 in the small form.
    const float cell_h = height / (small ? 32.0f : 16.0f);
    const float glyph_h = small ? 8.0f : 16.0f;
    const float step = small ? 7.0f : 8.0f;
    float pen = x;
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        const float column = static_cast<float>(byte % 32);
        // The small glyphs fill the last four of the grid's 32 half-height rows.
        const float row = static_cast<float>(byte / 32 + (small ? 28 : 0));
        // Texel coordinates are inset by half a texel so linear filtering does not pull in the
        // neighbouring cell. For 'A' (65) in the normal form: column 1, row 2, so u runs from
        // 8.5/256 to 15.5/256.
        const float u_left = (column * cell_w + 0.5f) / width;
        const float u_right = (column * cell_w + cell_w - 0.5f) / width;
        const float v_top = (row * cell_h + 0.5f) / height;
        const float v_bottom = (row * cell_h + cell_h - 0.5f) / height;
        // Small lower-case letters sit one pixel lower, on the capitals' baseline.
        const float top = small && byte >= 'a' && byte <= 'z' ? y + 1.0f : y;
        const float bottom = top + glyph_h;
        auto vertex = [&colour](float vx, float vy, float u, float v) {
            return Vertex2D{vx, vy, u, v, colour.r, colour.g, colour.b, colour.a};
        };
        // Each quad is 8 pixels wide whatever the cell width; the small form's 7-pixel step makes
        // neighbouring glyphs overlap by one pixel.
        append_quad(list, hfont1.id, vertex(pen, top, u_left, v_top), vertex(pen + 8.0f, top, u_right, v_top),
                    vertex(pen + 8.0f, bottom, u_right, v_bottom), vertex(pen, bottom, u_left, v_bottom));
        pen += step;
    }
}

}  // namespace kro
