/*
 * Formats a value as zero-padded decimal text in a fixed buffer and draws each digit as one cell
 * of a grid texture; draw_player_score combines the two under the player's frame sprite.
 */
#include "play/score_digits.h"

#include <charconv>

namespace kro {

PaddedNumber zero_padded_number(int32_t value, size_t width) {
    std::array<char, 16> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    const auto count = static_cast<size_t>(result.ptr - digits.data());
    PaddedNumber number;
    // Padding is capped so that the zeros plus the digits fit the 24 bytes; for example, 1234 at
    // width 7 gets three zeros, giving "0001234".
    const size_t pad = width > count ? std::min(width - count, number.bytes.size() - count) : 0;
    for (size_t i = 0; i < pad; ++i) number.bytes[number.length++] = '0';
    for (size_t i = 0; i < count; ++i) number.bytes[number.length++] = digits[i];
    return number;
}

void draw_digits(DrawList& list, const Texture& texture, const DigitGrid& grid, std::string_view digits, float x,
                 float y, float step, float w, float h, const Rgba& colour) {
    if (!texture_loaded(texture)) return;
    float pen = x;
    for (const char c : digits) {
        if (c >= '0' && c <= '9') {
            // Cells run row-major: in score_digit_grid, which has 8 columns of 32x39 cells, digit
            // 9 is cell 9, at column 1, row 1, with texel origin (32, 39).
            const int32_t cell = c - '0' + grid.first;
            const float x0 = static_cast<float>(cell % grid.columns) * grid.cell_w;
            const float y0 = static_cast<float>(cell / grid.columns) * grid.cell_h;
            add_rect_quad(list, texture, pen, y, w, h,
                          QuadRect{x0, y0, x0 + grid.cell_w - 1.0f, y0 + grid.cell_h - 1.0f}, colour);
        }
        pen += step;
    }
}

void draw_player_score(DrawList& list, std::span<const ScreenSprite> sprites, const Texture& dec2, int32_t player,
                       int32_t score, const Rgba& colour) {
    // Player 0 takes frame sprite 53 and player 1 takes sprite 52; the & 1 keeps any player index
    // within the two entries.
    constexpr int32_t frame_sprite[2] = {53, 52};
    draw_listed_sprite(list, sprites, frame_sprite[player & 1], 0.0f, 0.0f, colour);
    draw_digits(list, dec2, score_digit_grid, zero_padded_number(score, 7).view(), player == 0 ? 24.0f : 432.0f,
                420.0f, 25.0f, 32.0f, 35.0f, colour);
}

}  // namespace kro
