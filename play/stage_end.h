#pragma once
// Whether the game ends after the stage just played.

#include <cstdint>

#include "play/play_state.h"

namespace kro {

inline constexpr int32_t rank_failed = 6;  // the rank of F, also counted for a player who did not play

// GAME MODE and the play mode decide; ranks are the grade ranks of player 1 and player 2 (S 1 ..
// F 6), the played mask has bit 0 for player 1 and bit 1 for player 2. Granting the extra stage of
// double play sets the state's extra-stage flag.
bool is_last_stage(int32_t game_mode, int32_t stage_number, PlayState& state, int32_t rank_p1, int32_t rank_p2,
                   int32_t played_mask, int32_t battle_stage_number);

}  // namespace kro
