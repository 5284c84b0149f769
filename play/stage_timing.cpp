/*
 * Derives a stage's clock from its chart: tempo, start tick, offset ticks, ticks per row and three
 * judgement windows centred on the middle of a row. Each value that could leave the 32-bit range
 * makes the whole result empty. Scroll speed and the rows reached after an elapsed count are
 * worked out separately.
 */
#include "play/stage_timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kro {

namespace {

constexpr int32_t int32_max = std::numeric_limits<int32_t>::max();
constexpr int32_t int32_min = std::numeric_limits<int32_t>::min();

// These constants are the game's own 32-bit floats, widened.
constexpr double one_sixtieth = static_cast<double>(1.0f / 60.0f);
constexpr double one_hundredth = static_cast<double>(0.01f);
constexpr double half_percent = static_cast<double>(0.005f);

// Percent of a row covered by the Perfect, Great and Good windows, per DIFFICULTY 0..2.
constexpr int32_t window_percent[3][3] = {{40, 85, 90}, {30, 80, 85}, {20, 70, 80}};

bool fits_int32(double value) { return std::isfinite(value) && value >= int32_min && value <= int32_max; }

}  // namespace

std::optional<StageTiming> stage_timing(const Chart& chart, int32_t difficulty) {
    StageTiming timing;
    timing.rows_per_beat = std::max(1, chart.rows_per_beat);
    const int32_t rows = timing.rows_per_beat;
    timing.bpm = chart.bpm;
    if (!(timing.bpm > 0.0f)) {
        // A tempo that is missing comes from row seconds, for example 0.25 s at 2 rows per beat
        // gives 60 / 0.5 = 120. The floor of 0.000001 s keeps the division finite.
        timing.bpm = static_cast<float>(60.0 / (std::max(chart.row_seconds, 0.000001) * rows));
    }
    if (!(timing.bpm > 0.0f) || !std::isfinite(timing.bpm)) return std::nullopt;

    // Worked in 64 bits: strt 300 gives 200 × 240 = 48000 units, which is start tick 480.
    const int64_t start_units = (static_cast<int64_t>(chart.strt) - 100) * 240;
    if (start_units < int32_min || start_units > int32_max) return std::nullopt;
    timing.start_tick = static_cast<int32_t>(std::nearbyint(static_cast<double>(start_units) * one_hundredth));

    // strt / 100.0, not an integer division: it is what puts chart row 0 on first_row_time_s.
    const double offset = (chart.first_row_time_s - chart.strt / 100.0) * 240.0;
    if (!fits_int32(std::round(offset))) return std::nullopt;
    timing.offset_ticks = static_cast<int32_t>(std::lround(offset));

    // At 120 bpm and 2 rows per beat: 240 / 2 = 120 ticks per beat, so 60 per row. Rounding
    // absorbs the float error of one_sixtieth.
    const double ticks_per_row = std::nearbyint(240.0 / (timing.bpm * one_sixtieth) / rows);
    if (!fits_int32(ticks_per_row)) return std::nullopt;
    timing.ticks_per_row = std::max(1, static_cast<int32_t>(ticks_per_row));

    const int32_t t = timing.ticks_per_row;
    const int32_t h = t / 2;
    const int32_t d = std::clamp(difficulty, 0, 2);
    for (int32_t w = 0; w < 3; ++w) {
        // With 60 ticks per row and difficulty 0, Perfect covers 40% of the row. 40 × 60 × 0.005
        // gives a half width of 12, so the window is 18..42 around the middle tick 30.
        const double width = static_cast<double>(window_percent[d][w]) * t * half_percent;
        const int32_t half_width = static_cast<int32_t>(std::nearbyint(width));
        timing.window_low[w] = h - half_width;
        timing.window_high[w] = h + half_width;
    }
    return timing;
}

int32_t pixels_per_row(uint32_t options, int32_t chart_rows_per_beat) {
    int32_t pixels = 30;
    switch (options & 0x70u) {
    case 0x10u: pixels = 60; break;
    case 0x20u: pixels = 120; break;
    case 0x40u: pixels = 240; break;
    default: break;
    }
    // Bits 0x70 of 0x10, 0x20 or 0x40 give 60, 120 or 240 pixels, and anything else gives 30. For
    // example, 0x20 gives 120 at 2 rows per beat and 60 at any other count.
    return chart_rows_per_beat == 2 ? pixels : pixels / 2;
}

int32_t rows_at_elapsed(int64_t elapsed, int32_t rows_per_beat) {
    const int64_t r = std::max(1, rows_per_beat);
    // Checked before multiplying so that elapsed × r cannot overflow 64 bits.
    if (elapsed > std::numeric_limits<int64_t>::max() / r) return int32_max;
    if (elapsed < std::numeric_limits<int64_t>::min() / r) return int32_min;
    // Elapsed 28800 at 2 rows per beat gives 57600 / 14400 = 4 rows.
    return static_cast<int32_t>(std::clamp<int64_t>(elapsed * r / elapsed_units_per_beat, int32_min, int32_max));
}

}  // namespace kro
