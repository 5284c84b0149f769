#pragma once
// Flat rectangles drawn with the "white" texture: every vertex samples its middle, so the quad
// takes the vertex colour alone.

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace kro {

// Nothing when the white texture is not loaded.
void fill_flat_rect(DrawList& list, const Texture& white, float x, float y, float w, float h, const Rgba& colour);

}  // namespace kro
