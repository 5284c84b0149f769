#pragma once
// A song's step chart as the play session keeps it, read from the library's chart document.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kro {

// How a note row was judged for one player.
enum class Grade : int32_t { none = 0, perfect = 1, great = 2, good = 3, bad = 16, miss = 32 };

// One chart row that carries arrows. Mask bit i (0..4) is panel i of the pad in the order
// down-left, up-left, centre, up-right, down-right.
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

// One note row of a running stage: bits 0-4 of a mask are the player's own pad, bits 5-9 the
// second pad in double play.
struct ChartRow {
    int32_t row = 0;
    double time_s = 0.0;
    uint16_t mask_p1 = 0;
    uint16_t mask_p2 = 0;
    Grade grade_p1 = Grade::none;
    Grade grade_p2 = Grade::none;
};

// Rows above this are refused: the extra flags are indexed by row number.
inline constexpr int32_t max_chart_row = 65535;

// Reads a chart document; a refused one comes back with ok false and every other field empty.
Chart parse_chart(std::string_view text);

}  // namespace kro
