/*
 * Turns a position, size and colour into one quad on the draw list, with corners in the order (x,
 * y), (x + w, y), (x + w, y + h), (x, y + h).
 */
#include "screens/flat_rect.h"

namespace kro {

void fill_flat_rect(DrawList& list, const Texture& white, float x, float y, float w, float h, const Rgba& colour) {
    if (!texture_loaded(white)) return;
    auto corner = [&colour](float cx, float cy) { return Vertex2D{cx, cy, 0.5f, 0.5f, colour.r, colour.g, colour.b, colour.a}; };
    append_quad(list, white.id, corner(x, y), corner(x + w, y), corner(x + w, y + h), corner(x, y + h));
}

}  // namespace kro
