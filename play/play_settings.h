#pragma once
// The block with which a stage starts: the host's choices and the engine's state that the play
// session takes along.

#include <cstdint>

#include "dancer/dancer.h"
#include "engine/core/coin_state.h"
#include "play/life_blink.h"
#include "play/session_totals.h"

namespace kro {

// Option word bits; player 2's word also carries the players mask and the play style.
inline constexpr uint32_t option_players_mask = 0x3;
inline constexpr uint32_t option_double = 0x4;
inline constexpr uint32_t option_speed_mask = 0x70;
inline constexpr uint32_t option_double_turn = 0x80;
inline constexpr uint32_t option_fade = 0x100;
inline constexpr uint32_t option_turn = 0x200;
inline constexpr uint32_t option_versus = 0x400;
inline constexpr uint32_t option_dancer_mode = 0x800;
inline constexpr uint32_t option_copy = 0x1000;
inline constexpr uint32_t option_mirror_copy = 0x2000;
inline constexpr uint32_t option_random = 0x4000;
inline constexpr uint32_t option_first_row_only = 0x8000;

struct PlaySettings {
    uint32_t options_1 = 0;         // player 1's option word
    uint32_t options_2 = 0;         // player 2's option word, with the players mask and play style
    uint32_t seed = 0;              // of the stage's random numbers
    int32_t stage = 1;              // 1..5
    int32_t life_row = 0;           // row of the life table, 0..19
    bool double_play = false;       // one player on both pads
    Dancer* dancer = nullptr;       // the engine's loaded dancer, shown or not; null when none
    bool show_dancer = false;       // the dancer stage instead of the song's background animation
    int32_t difficulty = 1;
    int32_t stage_break = 1;        // 0..4
    CoinState* coins = nullptr;
    bool demo = false;
    bool player2_alone = false;     // only player 2 plays, on the left pad's arrows
    int32_t stage_number = 4;
    int32_t battle_stage_number = 2;
    LifeBlink* life_blink = nullptr;
    SessionTotals* totals = nullptr;
};

}  // namespace kro
