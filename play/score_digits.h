#pragma once
// Zero-padded numbers and the digit grids of "dec2" that the play and evaluation screens share.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/render/draw_list.h"
#include "engine/ui/screen_sprite.h"

namespace kro {

// The decimal text of a value with '0' put in front until it has `width` characters (a longer
// number keeps all its digits). Held in place, so drawing allocates nothing.
struct PaddedNumber {
    std::array<char, 24> bytes{};
    size_t length = 0;
    std::string_view view() const { return {bytes.data(), length}; }
};
PaddedNumber zero_padded_number(int32_t value, size_t width);

// The cells of a digit grid: `columns` cells of w x h texels per row, digit d in cell d + first.
struct DigitGrid {
    int32_t columns;
    float cell_w, cell_h;
    int32_t first;
};
inline constexpr DigitGrid score_digit_grid{8, 32.0f, 39.0f, 0};   // "dec2" score digits
inline constexpr DigitGrid count_digit_grid{8, 32.0f, 39.0f, 10};  // "dec2" second digit set
inline constexpr DigitGrid combo_digit_grid{4, 64.0f, 64.0f, 0};   // "dec4" combo digits

// A number's digits from a grid, `step` pixels apart, each w x h on screen. Characters other than
// digits (a minus sign) keep their place and draw nothing. Nothing when the texture is not loaded.
void draw_digits(DrawList& list, const Texture& texture, const DigitGrid& grid, std::string_view digits, float x,
                 float y, float step, float w, float h, const Rgba& colour);

// A player's score frame sprite and the 7-digit score beneath it (player 0 left, 1 right).
void draw_player_score(DrawList& list, std::span<const ScreenSprite> sprites, const Texture& dec2, int32_t player,
                       int32_t score, const Rgba& colour);

}  // namespace kro
