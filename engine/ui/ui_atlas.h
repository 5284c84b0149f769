#pragma once
// The UI atlas: one RGBA texture with the two UI fonts and four supersampled shapes, built in memory
// the first time a setup screen opens.

#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace kro {

inline constexpr uint32_t ui_atlas_width = 1024;
inline constexpr uint32_t ui_atlas_height = 273;
inline constexpr int32_t ui_shape_cell_top = 209;  // the shape cells sit below the glyph image
inline constexpr int32_t ui_shape_cell_size = 64;

// Rows top to bottom, 4 bytes per pixel; every pixel is (0, 0, 0, 0) or (255, 255, 255, a).
struct UiAtlasImage {
    uint32_t width = ui_atlas_width;
    uint32_t height = ui_atlas_height;
    std::vector<uint8_t> pixels;
};

// The glyph image decoded from its run-length stream, and the arrow, ring, solid and disc cells.
UiAtlasImage make_ui_atlas();

// Builds the atlas texture into `atlas` when it is not loaded yet (creating the texture object and
// uploading the pixels; needs a current GL context); later calls do nothing.
void ensure_ui_atlas(Texture& atlas);

}  // namespace kro
