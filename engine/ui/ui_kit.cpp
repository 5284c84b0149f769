#include "engine/ui/ui_kit.h"

#include <algorithm>

#include "engine/ui/ui_font.h"

namespace kro {
namespace {

constexpr QuadRect solid_square{136.0f, 217.0f, 144.0f, 225.0f};  // well inside the solid cell
constexpr QuadRect ring_cell{64.0f, 209.0f, 128.0f, 273.0f};
constexpr QuadRect arrow_cell{0.0f, 209.0f, 64.0f, 273.0f};
constexpr float baseline_share = 0.364f;  // of the size, below the given y
constexpr float large_font_from = 20.0f;
// Texels of the atlas's empty margin that a glyph quad takes in on every side. Scaled down, a quad
// that ends at its picture's edge can end before the next pixel centre, and a stroke along that
// edge (the bar of a T, an underscore) is never sampled; with the margin, the pixel centre beyond
// it samples the stroke's edge through linear filtering. The ink stays where it was.
constexpr float glyph_margin = 1.0f;

// Walks the text one character at a time: a lead byte 0xC0..0xDF with any byte after it is a
// two-byte sequence; every other byte stands for itself (longer sequences are not decoded).
template <typename Visit>
void for_each_character(std::string_view text, Visit visit) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t first = uint8_t(text[i]);
        if (first >= 0xC0 && first <= 0xDF && i + 1 < text.size()) {
            const uint8_t second = uint8_t(text[++i]);
            visit(uint32_t((first & 0x1F) << 6 | (second & 0x3F)));
        } else {
            visit(uint32_t(first));
        }
    }
}

const UiFont& font_for(std::string_view text, float size) {
    if (size < large_font_from) return ui_small_font;
    bool fits = true;
    fits_large_font(text, fits);
    return fits ? ui_large_font : ui_small_font;
}

void add_solid(DrawList& list, const Texture& atlas, float x, float y, float w, float h, const Rgba& colour) {
    add_rect_quad(list, atlas, x, y, w, h, solid_square, colour);
}

}  // namespace

void fits_large_font(std::string_view text, bool& fits) {
    for_each_character(text, [&fits](uint32_t code_point) {
        if (find_glyph(ui_large_font, code_point) == nullptr) fits = false;
    });
}

float text_width(std::string_view text, float size) {
    const UiFont& font = font_for(text, size);
    float sum = 0.0f;
    for_each_character(text, [&](uint32_t code_point) {
        if (const UiGlyph* glyph = find_glyph(font, code_point)) sum += float(glyph->advance) / 256.0f;
    });
    return size / font.design_size * sum;
}

void draw_atlas_sprite(DrawList& list, const Texture& atlas, const UiRect& rect, const Rgba& colour) {
    add_solid(list, atlas, rect.x, rect.y, rect.w, rect.h, colour);
}

void draw_rounded_rect(DrawList& list, const Texture& atlas, const UiRect& rect, float radius, const Rgba& colour) {
    const float r = std::max(0.0f, std::min({radius, rect.w / 2.0f, rect.h / 2.0f}));
    const float x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    add_rect_quad(list, atlas, x, y, r, r, {192.0f, 209.0f, 224.0f, 241.0f}, colour);
    add_rect_quad(list, atlas, x + w - r, y, r, r, {224.0f, 209.0f, 256.0f, 241.0f}, colour);
    add_rect_quad(list, atlas, x, y + h - r, r, r, {192.0f, 241.0f, 224.0f, 273.0f}, colour);
    add_rect_quad(list, atlas, x + w - r, y + h - r, r, r, {224.0f, 241.0f, 256.0f, 273.0f}, colour);
    add_solid(list, atlas, x + r, y, w - 2.0f * r, r, colour);
    add_solid(list, atlas, x + r, y + h - r, w - 2.0f * r, r, colour);
    add_solid(list, atlas, x, y + r, w, h - 2.0f * r, colour);
}

void draw_framed_rect(DrawList& list, const Texture& atlas, const UiRect& rect, float radius, const Rgba& fill,
                      const Rgba& border) {
    draw_rounded_rect(list, atlas, rect, radius, border);
    draw_rounded_rect(list, atlas, {rect.x + 1.0f, rect.y + 1.0f, rect.w - 2.0f, rect.h - 2.0f},
                      std::max(radius - 1.0f, 0.0f), fill);
}

void draw_ui_icon(DrawList& list, const Texture& atlas, int32_t shape, const UiRect& rect, const Rgba& colour,
                  int32_t orientation) {
    add_quad(list, atlas, rect.x, rect.y, rect.w, rect.h, shape == 1 ? ring_cell : arrow_cell, identity_transform,
             colour, orientation);
}

void draw_ui_text(DrawList& list, const Texture& atlas, float x, float y, float size, std::string_view text,
                  const Rgba& colour) {
    const UiFont& font = font_for(text, size);
    const float scale = size / font.design_size;
    const float baseline = y + baseline_share * size;
    float pen = x;
    for_each_character(text, [&](uint32_t code_point) {
        const UiGlyph* glyph = find_glyph(font, code_point);
        if (glyph == nullptr) return;
        if (glyph->width > 0 && glyph->height > 0) {
            const float x0 = float(glyph->atlas_x) - glyph_margin, y0 = float(glyph->atlas_y) - glyph_margin;
            const float w = float(glyph->width) + 2.0f * glyph_margin, h = float(glyph->height) + 2.0f * glyph_margin;
            add_rect_quad(list, atlas, pen + (float(glyph->x_offset) - glyph_margin) * scale,
                          baseline + (float(glyph->y_offset) - glyph_margin) * scale, w * scale, h * scale,
                          {x0, y0, x0 + w, y0 + h}, colour);
        }
        pen += float(glyph->advance) / 256.0f * scale;
    });
}

void draw_text_centered(DrawList& list, const Texture& atlas, const UiRect& rect, float size, std::string_view text,
                        const Rgba& colour) {
    const float w = text_width(text, size);
    draw_ui_text(list, atlas, rect.x + (rect.w - w) / 2.0f, rect.y + rect.h / 2.0f, size, text, colour);
}

void draw_text_right(DrawList& list, const Texture& atlas, float x, float y, float size, std::string_view text,
                     const Rgba& colour) {
    draw_ui_text(list, atlas, x - text_width(text, size), y, size, text, colour);
}

void draw_button(DrawList& list, const Texture& atlas, const UiRect& rect, std::string_view label, bool primary,
                 bool enabled) {
    Rgba label_colour = ui_ink;
    if (primary && enabled) {
        draw_rounded_rect(list, atlas, rect, 3.0f, ui_blue);
    } else {
        draw_framed_rect(list, atlas, rect, 3.0f, enabled ? ui_fill : ui_fill_dark, ui_border);
        label_colour = enabled ? ui_text : ui_border;
    }
    draw_text_centered(list, atlas, rect, 14.0f, label, label_colour);
}

}  // namespace kro
