#pragma once
// A song's step chart as the play session keeps it, read from the library's chart document.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "play/chart_row.h"

namespace kro {

struct ChartStep {
    int32_t row = 0;
    double time_s = 0.0;
    uint16_t left = 0;
    uint16_t right = 0;
};

struct Chart {
    std::string source;
    double first_row_time_s = 0.0;
    double row_seconds = 0.0;   // > 0 in a chart that is ok
    float bpm = 0.0f;           // > 0 in a chart that is ok
    int32_t rows_per_beat = 0;  // >= 1 in a chart that is ok
    int32_t strt = 0;           // start of the music, in hundredths of a second
    int32_t cd_track = 0;
    std::vector<ChartStep> steps;
    std::vector<uint8_t> extra;  // per row number: extra flags (bits 0 and 1), up to the last flagged row
    bool ok = false;
};

// Rows above this are refused: the extra flags are indexed by row number.
inline constexpr int32_t max_chart_row = 65535;

// Reads a chart document; a refused one comes back with ok false and every other field empty.
Chart parse_chart(std::string_view text);

}  // namespace kro
