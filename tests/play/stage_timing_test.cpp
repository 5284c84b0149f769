#include "play/stage_timing.h"

#include <gtest/gtest.h>

#include <limits>

#include "session_fixtures.h"

namespace kro {
namespace {

struct TimingCase {
    float bpm;
    int32_t rows_per_beat;
    int32_t strt;
    double first_row_time_s;
    int32_t difficulty;
    int32_t ticks_per_row;
    int32_t half_width[3];
    int32_t start_tick;
    int32_t offset_ticks;
    uint32_t speed_bits;
    int32_t pixels;
};

TEST(StageTiming, ClockConstantsAndWindows) {
    const TimingCase cases[] = {
        // 240 / (150 / 60) / 4 = 24; hw = nearbyint(pct x 24 x 0.005).
        {150.0f, 4, 100, 1.0, 1, 24, {4, 10, 10}, 0, 0, 0x10, 30},
        {150.0f, 4, 100, 1.0, 0, 24, {5, 10, 11}, 0, 0, 0x00, 15},
        {150.0f, 4, 100, 1.0, 2, 24, {2, 8, 10}, 0, 0, 0x40, 120},
        // 300 x 0.005f is 1.49999997 in float: half-width 1, not 2.
        {240.0f, 4, 100, 1.0, 2, 15, {1, 5, 6}, 0, 0, 0x20, 60},
        // DIFFICULTY outside 0..2 is clamped.
        {240.0f, 4, 100, 1.0, 7, 15, {1, 5, 6}, 0, 0, 0x30, 15},
        {240.0f, 4, 100, 1.0, -3, 15, {3, 6, 7}, 0, 0, 0x10, 30},
        // 175 bpm with 4 rows: 20.57 ticks per row round to 21.
        {175.0f, 4, 100, 1.0, 1, 21, {3, 8, 9}, 0, 0, 0x10, 30},
        // 145 bpm with 2 rows: 49.66 -> 50 (30 x 50 x 0.005f is just below 7.5); the scroll speeds
        // are not halved at 2 rows per beat.
        {145.0f, 2, 100, 1.0, 1, 50, {7, 20, 21}, 0, 0, 0x10, 60},
        {145.0f, 2, 100, 1.0, 1, 50, {7, 20, 21}, 0, 0, 0x70, 30},
        // The start in hundredths: (250 - 100) x 240 x 0.01 = 360; offset (1.2 - 2.5) x 240 = -312.
        {120.0f, 2, 250, 1.2, 1, 60, {9, 24, 25}, 360, -312, 0x40, 240},
        // strt / 100.0 keeps the fraction: (0.5 - 0.33) x 240 = 40.8 -> 41 (an integer 33 / 100
        // would give 120).
        {120.0f, 2, 33, 0.5, 1, 60, {9, 24, 25}, -161, 41, 0, 30},
        // 14400 / (2400 x 4) is 1.5, but 1/60 as a float is a little above 1/60: 1.49999996 -> 1.
        {2400.0f, 4, 100, 1.0, 1, 1, {0, 0, 0}, 0, 0, 0, 15},
        {1600.0f, 4, 100, 1.0, 1, 2, {0, 1, 1}, 0, 0, 0, 15},
        {3000.0f, 4, 100, 1.0, 0, 1, {0, 0, 0}, 0, 0, 0, 15},
    };
    for (const TimingCase& c : cases) {
        Chart chart = test::make_chart(c.bpm, c.rows_per_beat, {});
        chart.strt = c.strt;
        chart.first_row_time_s = c.first_row_time_s;
        const std::optional<StageTiming> timing = stage_timing(chart, c.difficulty);
        const std::string what = std::to_string(c.bpm) + " bpm, " + std::to_string(c.rows_per_beat) +
                                 " rows, difficulty " + std::to_string(c.difficulty);
        ASSERT_TRUE(timing) << what;
        EXPECT_EQ(timing->ticks_per_row, c.ticks_per_row) << what;
        EXPECT_EQ(timing->start_tick, c.start_tick) << what;
        EXPECT_EQ(timing->offset_ticks, c.offset_ticks) << what;
        const int32_t h = c.ticks_per_row / 2;
        for (int w = 0; w < 3; ++w) {
            EXPECT_EQ(timing->window_low[w], h - c.half_width[w]) << what << " window " << w;
            EXPECT_EQ(timing->window_high[w], h + c.half_width[w]) << what << " window " << w;
        }
        EXPECT_EQ(pixels_per_row(c.speed_bits, c.rows_per_beat), c.pixels) << what;
    }
}

TEST(StageTiming, TempoFromRowSecondsWhenTheChartHasNone) {
    Chart chart = test::make_chart(0.0f, 4, {});
    chart.row_seconds = 0.1;  // 60 / (0.1 x 4) = 150 bpm
    const std::optional<StageTiming> timing = stage_timing(chart, 1);
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->bpm, 150.0f);
    EXPECT_EQ(timing->ticks_per_row, 24);
}

TEST(StageTiming, OutOfRangeStagesAreRefused) {
    Chart slow = test::make_chart(1e-6f, 4, {});  // 3.6e9 ticks per row
    EXPECT_FALSE(stage_timing(slow, 1));
    Chart slowest_fitting = test::make_chart(1.8e-6f, 4, {});  // about 2.0e9 ticks per row
    EXPECT_TRUE(stage_timing(slowest_fitting, 1));

    Chart far_start = test::make_chart(150.0f, 4, {});
    far_start.strt = 9'000'000;  // (strt - 100) x 240 leaves the 32-bit range
    EXPECT_FALSE(stage_timing(far_start, 1));

    Chart far_offset = test::make_chart(150.0f, 4, {});
    far_offset.first_row_time_s = 1e8;
    EXPECT_FALSE(stage_timing(far_offset, 1));
}

TEST(StageTiming, RowsAtElapsedTruncateTowardsZeroAndSaturate) {
    EXPECT_EQ(rows_at_elapsed(14399, 4), 3);
    EXPECT_EQ(rows_at_elapsed(-14399, 4), -3);
    EXPECT_EQ(rows_at_elapsed(-3599, 4), 0);
    EXPECT_EQ(rows_at_elapsed(std::numeric_limits<int64_t>::max() / 2, 1 << 30), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(rows_at_elapsed(-(int64_t{1} << 50), 1 << 20), std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace kro
