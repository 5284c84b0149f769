#pragma once
// What a game remembers between its select screens and its stages.

#include <array>
#include <cstdint>

namespace kro {

inline constexpr int32_t no_slot_chosen = 9;

struct PlayState {
    int32_t players = 0;               // bit 0 player 1, bit 1 player 2
    int32_t stage = 0;                 // stage counter, 1 on the first select of a game
    int32_t play_mode = 0;             // 0..7
    int32_t slot = no_slot_chosen;     // slot chosen on the last select
    int32_t grade_rank = 0;            // rank of the last stage's grade letter (S 1 .. F 6)
    int32_t extra_stage = 0;           // flag of the extra stage
    int32_t category = 0;              // category 0..3 of the last choice
    std::array<uint32_t, 2> options{}; // option word of player 1 and of player 2

    // The option word the play mode implies (double, versus, dancer); in the EVENT game mode it
    // follows the category of the chosen song.
    uint32_t mode_options() const;
    // The players mask handed to the play session: one player on both pads for an EVENT song of
    // category 1.
    int32_t stage_players() const;
};

}  // namespace kro
