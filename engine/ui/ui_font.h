#pragma once
// The two proportional fonts of the UI atlas: glyph tables and the run-length alpha image of their
// pictures. The tables and the stream are generated at build time from DejaVu Sans (see
// tools/ui_font_baker), so their pictures and metrics always agree.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kro {

// One glyph of a UI font.
struct UiGlyph {
    uint16_t code_point;  // ASCII or Latin-1
    uint16_t atlas_x;     // top left of the picture in the atlas
    uint16_t atlas_y;
    int16_t width;        // texels; 0 for glyphs that draw nothing
    int16_t height;
    int16_t x_offset;     // picture's top left relative to the pen on the baseline
    int16_t y_offset;     // negative above the baseline
    uint16_t reserved;    // always 0
    int32_t advance;      // 1/256 pixel
};

struct UiFont {
    float design_size;  // the pixel size at which the metrics hold
    std::span<const UiGlyph> glyphs;
};

inline constexpr size_t ui_small_glyph_count = 109;
inline constexpr size_t ui_large_glyph_count = 31;
inline constexpr int32_t ui_glyph_image_rows = 209;

extern const UiGlyph ui_small_glyphs[ui_small_glyph_count];
extern const UiGlyph ui_large_glyphs[ui_large_glyph_count];
// One byte per run: low 4 bits the alpha level, high 4 bits the run length minus 1. The runs cover
// exactly 1024 x 209 pixels, row by row from the top left.
extern const uint8_t ui_glyph_runs[];
extern const size_t ui_glyph_run_count;

inline constexpr UiFont ui_small_font{28.0f, {ui_small_glyphs, ui_small_glyph_count}};
inline constexpr UiFont ui_large_font{64.0f, {ui_large_glyphs, ui_large_glyph_count}};

// The first row of the font for a code point, or null.
inline const UiGlyph* find_glyph(const UiFont& font, uint32_t code_point) {
    for (const UiGlyph& glyph : font.glyphs) {
        if (glyph.code_point == code_point) return &glyph;
    }
    return nullptr;
}

}  // namespace kro
