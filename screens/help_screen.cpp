/*
 * Drives the help page from running to fading to done, with a 60 Hz step taken from every fourth
 * 240 Hz tick. press_start only sets latches. Each step checks them against the game's player mask
 * and then clears them, so presses made between steps count once. draw uses the step count as the
 * animation time and adds the credit overlay after the first ten steps.
 */
#include "screens/help_screen.h"

#include <algorithm>

#include "screens/start_sound.h"

namespace kro {

namespace {

// 1,319 steps at 60 Hz is about 22 s. After that the page starts fading even if nobody has
// pressed.
constexpr int32_t help_last_step = 1319;  // 22 seconds
constexpr float help_fade_step = 0.02f;
constexpr int32_t overlay_from_step = 10;

}  // namespace

void HelpScreen::start(const BgaDocument& help, const AssetLibrary& library, const CoinState* coin_state,
                       int32_t players_mask) {
    *this = HelpScreen{};
    coins = coin_state;
    help_player = build_bga(help, library, missing_assets);
    sprites = build_screen_sprites(library);
    players = players_mask;
}

void HelpScreen::tick() {
    const bool step = tick_count % 4 == 0;
    ++tick_count;
    if (!step) return;
    ++frame_counter;
    ++overlay_counter;
    if (frame_counter <= help_last_step) {
        // Presses of players outside the game are ignored.
        const bool pressed = (press_1 && (players & 1) != 0) || (press_2 && (players & 2) != 0);
        if (state == help_running && pressed) {
            state = help_fading;
            append_sound(sounds, start_sound_slot, start_sound_voice, false);
        }
    } else if (state == help_running) {
        state = help_fading;
    }
    press_1 = false;
    press_2 = false;
    if (state == help_fading) {
        // At 0.02 per step the fade takes about 50 steps, under a second.
        alpha -= help_fade_step;
        if (alpha <= 0.0f) state = help_done_state;
    }
}

void HelpScreen::press_start(int32_t player) {
    if (player == 0) press_1 = true;
    if (player == 1) press_2 = true;
}

void HelpScreen::draw(DrawList& list) const {
    // The last fade step can leave alpha slightly below zero, so it is clamped before drawing.
    help_player.draw(list, static_cast<float>(frame_counter), std::max(alpha, 0.0f));
    if (frame_counter > overlay_from_step)
        sprites.draw_overlay(list, *coins, OverlayScreen::help, (players & 1) != 0, (players & 2) != 0, false,
                             overlay_counter, overlay_default_font);
}

}  // namespace kro
