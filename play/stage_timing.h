#pragma once
// The clock constants of a stage, derived from its chart's tempo and start and the machine's
// DIFFICULTY: ticks per row, judgement windows, start tick and offset ticks.

#include <array>
#include <cstdint>
#include <optional>

#include "play/chart_document.h"

namespace kro {

inline constexpr int32_t elapsed_units_per_beat = 14400;  // elapsed count of one beat (60 x 240)

// Window indexes, from the narrowest.
inline constexpr int32_t window_perfect = 0;
inline constexpr int32_t window_great = 1;
inline constexpr int32_t window_good = 2;

struct StageTiming {
    float bpm = 0.0f;
    int32_t rows_per_beat = 1;
    int32_t ticks_per_row = 1;   // T
    int32_t start_tick = 0;      // song tick at which chart row 0 begins
    int32_t offset_ticks = 0;    // puts chart row 0 on the music time first_row_time_s
    std::array<int32_t, 3> window_low{};   // Perfect, Great, Good, in window-counter values
    std::array<int32_t, 3> window_high{};
};

// None when a value would leave the 32-bit range (a tempo too small for its rows, a start or
// offset too far away): such a stage cannot be played.
std::optional<StageTiming> stage_timing(const Chart& chart, int32_t difficulty);

// Scroll speed of a player in pixels per row, from the speed bits of that player's option word
// and the chart's rows per beat.
int32_t pixels_per_row(uint32_t options, int32_t chart_rows_per_beat);

// Rows (or beats with rows_per_beat 1) reached after `elapsed` units, truncated towards zero and
// held within the 32-bit range.
int32_t rows_at_elapsed(int64_t elapsed, int32_t rows_per_beat);

}  // namespace kro
