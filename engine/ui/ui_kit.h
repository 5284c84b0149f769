#pragma once
// The setup screens' drawing kit over the UI atlas: fills, rounded and framed rectangles, icons,
// text at any size and buttons, all as quads in the frame's draw list. Positions and sizes are
// logical pixels; a rectangle is x, y, w, h.

#include <cstdint>
#include <string_view>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_palette.h"

namespace kro {

struct UiRect {
    float x, y, w, h;
};

// Clears `fits` when some character of the text has no glyph in the large font; never sets it.
void fits_large_font(std::string_view text, bool& fits);

// The width in pixels of the text drawn at `size`.
float text_width(std::string_view text, float size);

void draw_atlas_sprite(DrawList& list, const Texture& atlas, const UiRect& rect, const Rgba& colour);
// The radius is clamped to half the width and half the height (and to 0 from below).
void draw_rounded_rect(DrawList& list, const Texture& atlas, const UiRect& rect, float radius, const Rgba& colour);
// A rounded rectangle with a 1-pixel border.
void draw_framed_rect(DrawList& list, const Texture& atlas, const UiRect& rect, float radius, const Rgba& fill,
                      const Rgba& border);
// Shape 1 is the ring, anything else the arrow pointing up-left; orientation in quarter turns.
void draw_ui_icon(DrawList& list, const Texture& atlas, int32_t shape, const UiRect& rect, const Rgba& colour,
                  int32_t orientation);
// Text from x with its baseline at y + 0.364 x size.
void draw_ui_text(DrawList& list, const Texture& atlas, float x, float y, float size, std::string_view text,
                  const Rgba& colour);
void draw_text_centered(DrawList& list, const Texture& atlas, const UiRect& rect, float size, std::string_view text,
                        const Rgba& colour);
// Text ending at x.
void draw_text_right(DrawList& list, const Texture& atlas, float x, float y, float size, std::string_view text,
                     const Rgba& colour);
void draw_button(DrawList& list, const Texture& atlas, const UiRect& rect, std::string_view label, bool primary,
                 bool enabled);

}  // namespace kro
