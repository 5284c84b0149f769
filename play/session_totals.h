#pragma once
// Figures kept across the stages of one game: versus points, their sums, the versus rating and
// each player's sums of grade counts and maximum combos.

#include <array>
#include <cstdint>

namespace kro {

inline constexpr int32_t start_versus_points = 50;
inline constexpr int32_t start_versus_rating = 500;

struct PlayerSums {
    int32_t perfect = 0;
    int32_t great = 0;
    int32_t good = 0;
    int32_t bad = 0;
    int32_t miss = 0;
    int32_t max_combo = 0;
};

struct SessionTotals {
    std::array<int32_t, 2> versus_points{start_versus_points, start_versus_points};
    std::array<int32_t, 2> points_total{};  // sums of each player's versus points over the game
    int32_t rating = start_versus_rating;
    std::array<PlayerSums, 2> sums{};

    // A new game: every figure 0 and the rating back at its centre.
    void start_game() {
        *this = SessionTotals{};
        versus_points = {0, 0};
    }
};

}  // namespace kro
