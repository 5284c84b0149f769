#pragma once
// One note row of a running stage and how each player's arrows on it were judged.

#include <array>
#include <cstdint>

namespace kro {

// How a note row was judged for one player.
enum class Grade : int32_t { none = 0, perfect = 1, great = 2, good = 3, bad = 16, miss = 32 };

// Mask bit i (0..4) is panel i of the player's own pad in the order down-left, up-left, centre,
// up-right, down-right; bits 5-9 are the second pad in double play. Index 0 is player 1.
struct ChartRow {
    int32_t row = 0;
    double time_s = 0.0;
    std::array<uint16_t, 2> mask{};
    std::array<Grade, 2> grade{Grade::none, Grade::none};
};

}  // namespace kro
