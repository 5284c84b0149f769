// The credit line and the overlay at the bottom of the attract title, help, select and play screens.

#include <array>
#include <charconv>
#include <string_view>

#include "engine/ui/screen_sprites.h"

namespace kro {
namespace {

constexpr int32_t sprite_no_charge = 24;
constexpr int32_t sprite_join_right = 25;  // prompts of the side still to join
constexpr int32_t sprite_join_left = 26;
constexpr int32_t sprite_start_right = 27;
constexpr int32_t sprite_start_left = 28;
constexpr int32_t sprite_close_paren = 29;
constexpr int32_t sprite_slash = 30;
constexpr int32_t sprite_open_paren = 31;
constexpr int32_t sprite_credit_label = 32;
constexpr int32_t sprite_no_coin = 33;

// Credits, and "(remainder/price)" while coins towards the next credit are pending. Room for two
// int32 numbers, the price and the three marks.
struct CreditText {
    std::array<char, 40> bytes{};
    size_t length = 0;

    void append_number(int32_t value) {
        const auto result = std::to_chars(bytes.data() + length, bytes.data() + bytes.size(), value);
        length = static_cast<size_t>(result.ptr - bytes.data());
    }
    void append(char c) { bytes[length++] = c; }
    std::string_view view() const { return {bytes.data(), length}; }
};

CreditText credit_text(int32_t coins, int32_t price) {
    CreditText text;
    text.append_number(coins / price);
    if (price > 1 && coins % price != 0) {
        text.append('(');
        text.append_number(coins % price);
        text.append('/');
        text.append_number(price);
        text.append(')');
    }
    return text;
}

// The overlay blinks in cycles of 60 steps.
int32_t blink_step(int32_t frame_counter) { return (frame_counter % 60 + 60) % 60; }

// The prompts fade out over the first 16 steps of a cycle and are back in by step 40.
float blink_alpha(int32_t k) {
    const float alpha = k < 16 ? 1.0f - static_cast<float>(k + 10) / 30.0f : static_cast<float>(k - 10) / 30.0f;
    return alpha > 1.0f ? 1.0f : alpha;
}

}  // namespace

void ScreenSprites::draw_credits(DrawList& list, const CoinState& coins) const {
    const int32_t price = coins.coins_per_credit;
    if (price <= 0) return;  // nothing to divide by: free play has its own line
    const CreditText text = credit_text(coins.coins, price);
    // The label (90 pixels) and 12 pixels per character, centred on x = 320.
    const int32_t u = -((12 * static_cast<int32_t>(text.length) + 90) / 2);
    draw_sprite_at(list, sprite_credit_label, static_cast<float>(u + 320), 428.0f);
    float pen = static_cast<float>(u + 410);
    for (const char c : text.view()) {
        if (c == '/') {
            draw_sprite_at(list, sprite_slash, pen, 424.0f);
        } else if (c == '(') {
            draw_sprite_at(list, sprite_open_paren, pen, 423.0f);
        } else if (c == ')') {
            draw_sprite_at(list, sprite_close_paren, pen, 423.0f);
        } else if (texture_loaded(dec2)) {
            const auto byte = static_cast<uint8_t>(c);
            const float x0 = 16.0f * static_cast<float>(byte % 16);
            const float y0 = 32.0f * static_cast<float>(byte / 16 + 1);
            add_rect_quad(list, dec2, pen, 430.0f, 15.0f, 31.0f, QuadRect{x0, y0, x0 + 15.0f, y0 + 31.0f},
                          white_colour);
        }
        pen += 12.0f;
    }
}

void ScreenSprites::draw_overlay(DrawList& list, const CoinState& coins, OverlayScreen screen, bool player1,
                                 bool player2, bool third_flag, int32_t frame_counter, int32_t font_mode) const {
    const bool on_play = screen == OverlayScreen::play || screen == OverlayScreen::demo_play;
    if (font_mode == overlay_default_font) font_mode = on_play ? 2 : glyph_text_small;
    const int32_t price = coins.coins_per_credit;

    if (coins.no_charge) {
        if (screen != OverlayScreen::play) draw_sprite(list, sprite_no_charge, 0.0f, 0.0f, white_colour);
    } else if (price == 0) {
        // A shadow one pixel to the lower right; the text starts at x = 320.
        draw_text(list, 321.0f, 428.0f, "FREE PLAY", Rgba{0.0f, 0.0f, 0.0f, 1.0f}, font_mode);
        draw_text(list, 320.0f, 427.0f, "FREE PLAY", white_colour, font_mode);
    } else {
        draw_credits(list, coins);
    }

    const int32_t k = blink_step(frame_counter);
    const Rgba prompt{1.0f, 1.0f, 1.0f, blink_alpha(k)};
    const bool both = player1 && player2;
    const bool exactly_one = player1 != player2;
    if (price == 0 || coins.coins >= price || coins.no_charge) {
        if (screen == OverlayScreen::attract_title || (screen == OverlayScreen::select && !third_flag)) {
            if (both) return;
            if (!player1) draw_sprite(list, sprite_start_left, -40.0f, 90.0f, prompt);
            if (!player2) draw_sprite(list, sprite_start_right, 40.0f, 90.0f, prompt);
        } else if (screen == OverlayScreen::select) {
            if (exactly_one) {
                if (!player1) {
                    draw_sprite(list, sprite_join_left, -40.0f, 90.0f, prompt);
                } else {
                    draw_sprite(list, sprite_join_right, 40.0f, 90.0f, prompt);
                }
            }
        } else if (screen == OverlayScreen::play) {
            if (exactly_one && !third_flag) {
                draw_sprite(list, player1 ? sprite_join_right : sprite_join_left, 0.0f, 0.0f, prompt);
            }
        }
    }

    if (coins.coins == 0 && !both && k >= 16) {
        const float dx = player1 ? 180.0f : (player2 ? -180.0f : 0.0f);
        draw_sprite(list, sprite_no_coin, dx, 0.0f, white_colour);
    }
}

}  // namespace kro
