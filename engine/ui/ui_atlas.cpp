#include "engine/ui/ui_atlas.h"

#include <cmath>
#include <cstddef>

#include "engine/ui/ui_font.h"

namespace kro {
namespace {

void set_white(std::vector<uint8_t>& pixels, size_t pixel, uint8_t alpha) {
    uint8_t* p = &pixels[pixel * 4];
    p[0] = p[1] = p[2] = 255;
    p[3] = alpha;
}

// Each byte: alpha level in the low nibble, run length minus 1 in the high one. The generated stream
// covers the glyph region exactly; the bound check only keeps a damaged build from writing past it.
void decode_glyph_image(std::vector<uint8_t>& pixels) {
    const size_t region = size_t(ui_atlas_width) * ui_glyph_image_rows;
    size_t pixel = 0;
    for (size_t i = 0; i < ui_glyph_run_count; ++i) {
        const uint8_t run = ui_glyph_runs[i];
        const size_t length = size_t(run >> 4) + 1;
        const uint8_t level = run & 0x0F;
        for (size_t k = 0; k < length && pixel < region; ++k, ++pixel) {
            if (level > 0) set_white(pixels, pixel, uint8_t(17 * level));
        }
    }
}

float distance_from_centre(float x, float y) { return std::hypot(x - 32.0f, y - 32.0f); }

bool inside_arrow(float x, float y) {
    return x >= 8.0f && y >= 8.0f && (x + y < 52.0f || (std::fabs(x - y) < 9.0f && x + y < 106.0f));
}
bool inside_ring(float x, float y) {
    const float d = distance_from_centre(x, y);
    return d > 14.0f && d < 25.0f;
}
bool inside_solid(float, float) { return true; }
bool inside_disc(float x, float y) { return distance_from_centre(x, y) <= 32.0f; }

// 16 samples per pixel; the alpha is the covered share, rounded down.
void draw_shape_cell(std::vector<uint8_t>& pixels, int32_t cell_x, bool (*inside)(float, float)) {
    for (int32_t r = 0; r < ui_shape_cell_size; ++r) {
        for (int32_t c = 0; c < ui_shape_cell_size; ++c) {
            int32_t n = 0;
            for (int32_t j = 0; j < 4; ++j) {
                for (int32_t i = 0; i < 4; ++i) {
                    const float x = float(c) + (float(i) + 0.5f) / 4.0f;
                    const float y = float(r) + (float(j) + 0.5f) / 4.0f;
                    if (inside(x, y)) ++n;
                }
            }
            if (n == 0) continue;
            const size_t pixel = size_t(ui_shape_cell_top + r) * ui_atlas_width + size_t(cell_x + c);
            set_white(pixels, pixel, uint8_t(255 * n / 16));
        }
    }
}

}  // namespace

UiAtlasImage make_ui_atlas() {
    UiAtlasImage image;
    image.pixels.assign(size_t(image.width) * image.height * 4, 0);
    decode_glyph_image(image.pixels);
    draw_shape_cell(image.pixels, 0, inside_arrow);
    draw_shape_cell(image.pixels, 64, inside_ring);
    draw_shape_cell(image.pixels, 128, inside_solid);
    draw_shape_cell(image.pixels, 192, inside_disc);
    return image;
}

}  // namespace kro
