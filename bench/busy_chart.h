#pragma once
// The busy chart the play benchmarks run: 2,048 rows at 150 bpm with 4 rows per beat, one or two
// arrows on the left pad and one on the right pad of every row.

#include <cstdint>
#include <random>

#include "play/chart_document.h"

namespace kro::bench {

inline constexpr int32_t busy_chart_rows = 2048;

inline Chart busy_chart() {
    Chart chart;
    chart.bpm = 150.0f;
    chart.rows_per_beat = 4;
    chart.row_seconds = 0.1;
    chart.strt = 100;
    chart.first_row_time_s = 1.0;
    chart.ok = true;
    std::mt19937 random(5);
    for (int32_t row = 1; row <= busy_chart_rows; ++row) {
        const auto left = static_cast<uint16_t>(1u << random() % 5 | 1u << random() % 5);
        const auto right = static_cast<uint16_t>(1u << random() % 5);
        chart.steps.push_back(ChartStep{row, 0.0, left, right});
    }
    return chart;
}

}  // namespace kro::bench
