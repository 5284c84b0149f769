#pragma once
// The game screens' shared sprite set: the game-screen sheet drawn by number, the "dec2" digit
// grid and the "hfont1" glyph grid; glyph text, the credit line and the bottom overlay.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/coin_state.h"
#include "engine/render/draw_list.h"
#include "engine/ui/screen_sprite.h"

namespace kro {

// The screens that put the overlay at the bottom; it differs in its prompts and font.
enum class OverlayScreen : int32_t { attract_title = 0, select = 1, help = 2, play = 3, demo_play = 4 };

inline constexpr int32_t glyph_text_small = 1;  // any other mode is the normal form
inline constexpr int32_t overlay_default_font = 0;

struct ScreenSprites {
    std::vector<ScreenSprite> sprites;  // at most 115, numbered from 0 in the sheet's order
    Texture dec2;
    Texture hfont1;

    // Sprite `number` moved by (x, y) from its own place.
    void draw_sprite(DrawList& list, int32_t number, float x, float y, const Rgba& colour) const;
    // Sprite `number` with its top left corner at (x, y), in white.
    void draw_sprite_at(DrawList& list, int32_t number, float x, float y) const;
    // hfont1 text: one 8-pixel-wide cell per byte, no byte treated specially. Normal form: 16
    // pixels high, 8-pixel steps; small form (mode 1): 8 high, 7-pixel steps.
    void draw_text(DrawList& list, float x, float y, std::string_view text, const Rgba& colour, int32_t mode) const;
    // Credits and the coins towards the next one, centred on x = 320; nothing while a credit costs
    // nothing.
    void draw_credits(DrawList& list, const CoinState& coins) const;
    // The bottom overlay: credit area, blinking start and join prompts, and the no-coin sign.
    // `frame_counter` is the screen's 60 Hz step count; font mode 0 picks the screen's default.
    void draw_overlay(DrawList& list, const CoinState& coins, OverlayScreen screen, bool player1, bool player2,
                      bool third_flag, int32_t frame_counter, int32_t font_mode) const;
};

// The same glyph text with any texture laid out as the hfont1 grid (the service menu keeps its own).
void draw_glyph_text(DrawList& list, const Texture& hfont1, float x, float y, std::string_view text,
                     const Rgba& colour, int32_t mode);

// Looks the sheet "gamescr.spr" and the textures "dec2" and "hfont1" up (no scope); whatever is
// missing stays unloaded and draws nothing.
ScreenSprites build_screen_sprites(const AssetLibrary& library);

}  // namespace kro
