/*
 * Checks parse_chart against chart JSON text: the full written form, documents it must refuse,
 * header defaults, and how each step's pad strings and extra flags become masks and per-row flags.
 * A refused document yields a Chart with ok false and every field empty or zero, not a partly
 * filled one. The last test feeds every truncated prefix and thousands of randomly corrupted
 * copies of a good document, and requires any accepted result to still hold the header and flag
 * invariants.
 */
#include "play/chart_document.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kro {
namespace {

// A chart document around the given steps and extra top-level members.
std::string chart_text(const std::string& steps, const std::string& members = "\"row_seconds\":0.1") {
    // chart_text("") gives {"row_seconds":0.1,"steps":[]}; the default members supply row_seconds
    // because a document without it is refused.
    return "{" + members + ",\"steps\":[" + steps + "]}";
}

// A refusal must leave a default Chart: no source, steps or flags, and zero tempo fields; `what`
// names the failing case.
void expect_refused(const Chart& chart, const std::string& what) {
    EXPECT_FALSE(chart.ok) << what;
    EXPECT_TRUE(chart.source.empty() && chart.steps.empty() && chart.extra.empty()) << what;
    EXPECT_EQ(chart.rows_per_beat, 0) << what;
    EXPECT_EQ(chart.bpm, 0.0f) << what;
    EXPECT_EQ(chart.row_seconds, 0.0) << what;
}

TEST(ParseChart, ReadsTheWrittenForm) {
    Chart chart = parse_chart(
        "{\"source\":\"SONG_1.STF\",\"bpm\":150,\"rows_per_beat\":4,\"cd_track\":12,\"strt\":150,"
        "\"first_row_time_s\":1.535,\"row_seconds\":0.1,\"steps\":["
        "{\"row\":8,\"time_s\":2.335,\"pad_left\":\"00100\",\"pad_right\":\"10001\",\"extra\":\"001\"},"
        "{\"row\":9,\"time_s\":2.435,\"pad_left\":\"00000\",\"pad_right\":\"00000\",\"extra\":\"100\"}]}");
    ASSERT_TRUE(chart.ok);
    EXPECT_EQ(chart.source, "SONG_1.STF");
    EXPECT_EQ(chart.bpm, 150.0f);
    EXPECT_EQ(chart.rows_per_beat, 4);
    EXPECT_EQ(chart.cd_track, 12);
    EXPECT_EQ(chart.strt, 150);
    EXPECT_EQ(chart.first_row_time_s, 1.535);
    EXPECT_EQ(chart.row_seconds, 0.1);
    ASSERT_EQ(chart.steps.size(), 1u);  // row 9 has no arrow
    EXPECT_EQ(chart.steps[0].row, 8);
    EXPECT_EQ(chart.steps[0].time_s, 2.335);
    // Character i of a pad string sets bit i, so "00100" gives 0b00100 and "10001" gives bits 0
    // and 4.
    EXPECT_EQ(chart.steps[0].left, 0b00100);
    EXPECT_EQ(chart.steps[0].right, 0b10001);
    // Flags are indexed by row and the vector grows to the last flagged row plus one: row 8's
    // "001" stores 2, and row 9's "100" stores 1 even though that row adds no step.
    EXPECT_EQ(chart.extra, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 2, 1}));
}

TEST(ParseChart, RefusesDocuments) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Numbers must fit int32 (2147483648 and -2147483649 do not), 1e999 reads as infinity, and
    // rows above 65535 are refused even when they only carry a flag. Without bpm the tempo is
    // derived as 60 / (2 x row_seconds): 0.001 gives 30000, above the 10000 cap; 1e-300 overflows
    // float; 1e300 gives about 3e-299, which rounds to 0 as a float.
    const Case cases[] = {
        {"not JSON", "{\"row_seconds\":0.1,\"steps\":[}"},
        {"empty text", ""},
        {"steps an object", "{\"row_seconds\":0.1,\"steps\":{}}"},
        {"no steps", "{\"row_seconds\":0.1}"},
        {"a top-level array", "[{\"row_seconds\":0.1,\"steps\":[]}]"},
        {"row_seconds 0", chart_text("", "\"row_seconds\":0")},
        {"row_seconds negative", chart_text("", "\"row_seconds\":-0.1")},
        {"row_seconds a string", chart_text("", "\"row_seconds\":\"0.1\"")},
        {"row_seconds true", chart_text("", "\"row_seconds\":true")},
        {"row_seconds missing", chart_text("", "\"bpm\":120")},
        {"rows_per_beat beyond int32", chart_text("", "\"row_seconds\":0.1,\"rows_per_beat\":2147483648")},
        {"strt beyond int32", chart_text("", "\"row_seconds\":0.1,\"strt\":-2147483649")},
        {"cd_track infinite", chart_text("", "\"row_seconds\":0.1,\"cd_track\":1e999")},
        {"row beyond int32", chart_text("{\"row\":3e9,\"pad_left\":\"1\"}")},
        {"row above 65535", chart_text("{\"row\":65536,\"pad_left\":\"00000\"}")},
        {"row far above 65535 with a flag", chart_text("{\"row\":2000000000,\"extra\":\"1\"}")},
        {"tempo above 10000", chart_text("", "\"row_seconds\":0.1,\"bpm\":10000.01")},
        {"tempo beyond float", chart_text("", "\"row_seconds\":0.1,\"bpm\":1e39")},
        {"derived tempo infinite", chart_text("", "\"row_seconds\":1e-300")},
        {"derived tempo too fast", chart_text("", "\"row_seconds\":0.001")},
        {"derived tempo rounds to 0", chart_text("", "\"row_seconds\":1e300")},
    };
    // Each case is parsed independently, and its label travels with every failed expectation.
    for (const Case& c : cases) expect_refused(parse_chart(c.text), c.what);
}

TEST(ParseChart, AcceptsLimits) {
    // 65535 is the highest accepted row, and a bpm of exactly 10000 passes.
    EXPECT_TRUE(parse_chart(chart_text("{\"row\":65535,\"extra\":\"1\"}")).ok);
    EXPECT_TRUE(parse_chart(chart_text("", "\"row_seconds\":0.1,\"bpm\":10000")).ok);
    // The range check comes after truncation toward zero, so -2147483648.9 and 2147483647.9 land
    // on the int32 limits instead of being refused.
    Chart chart = parse_chart(chart_text("", "\"row_seconds\":0.1,\"strt\":-2147483648.9,\"cd_track\":2147483647.9"));
    ASSERT_TRUE(chart.ok);
    // Written as a subtraction because the literal 2147483648 does not fit an int.
    EXPECT_EQ(chart.strt, -2147483647 - 1);
    EXPECT_EQ(chart.cd_track, 2147483647);
    EXPECT_TRUE(parse_chart(chart_text("")).ok);  // a chart without steps
}

TEST(ParseChart, HeaderDefaults) {
    struct Case {
        const char* members;
        int32_t rows_per_beat;
        float bpm;
    };
    const Case cases[] = {
        {"\"row_seconds\":0.125,\"rows_per_beat\":0", 2, 240.0f},
        {"\"row_seconds\":0.125", 2, 240.0f},
        {"\"row_seconds\":0.125,\"rows_per_beat\":-4,\"bpm\":-1", 2, 240.0f},
        {"\"row_seconds\":0.125,\"rows_per_beat\":4.9", 4, 120.0f},  // truncated, then used for the tempo
        {"\"row_seconds\":0.125,\"rows_per_beat\":4,\"bpm\":true", 4, 120.0f},
        {"\"row_seconds\":0.125,\"rows_per_beat\":4,\"bpm\":99.5", 4, 99.5f},
    };
    for (const Case& c : cases) {
        Chart chart = parse_chart(chart_text("", c.members));
        ASSERT_TRUE(chart.ok) << c.members;
        EXPECT_EQ(chart.rows_per_beat, c.rows_per_beat) << c.members;
        EXPECT_EQ(chart.bpm, c.bpm) << c.members;
    }
    // Members of the wrong type fall back to their defaults, "" and 0.0. strt -1.9 truncates
    // toward zero, to -1 rather than -2.
    Chart chart = parse_chart(chart_text("", "\"row_seconds\":0.1,\"source\":5,\"strt\":-1.9,\"first_row_time_s\":\"1\""));
    ASSERT_TRUE(chart.ok);
    EXPECT_EQ(chart.source, "");
    EXPECT_EQ(chart.strt, -1);
    EXPECT_EQ(chart.first_row_time_s, 0.0);
}

TEST(ParseChart, PadMasksAndExtraFlags) {
    struct Case {
        const char* step;
        bool appended;
        uint16_t left;
        uint16_t right;
        std::vector<uint8_t> extra;
    };
    // A step is appended only when one of its pad masks is nonzero, but its flags count either
    // way. Only the first five characters of a pad string count, so the tenth '1' in "0000000001"
    // is dropped. Characters other than '1' set nothing, so "1x1" gives 5. A non-string member is
    // ignored. In the extra string only the first character (1) and the third (2) count, so "010"
    // stores nothing and leaves the vector empty.
    const Case cases[] = {
        {"\"pad_left\":\"00000\",\"pad_right\":\"00000\",\"extra\":\"001\"", false, 0, 0, {0, 0, 2}},
        {"\"pad_left\":\"00000\",\"pad_right\":\"00000\",\"extra\":\"010\"", false, 0, 0, {}},
        {"\"pad_left\":\"1\"", true, 1, 0, {}},
        {"\"pad_left\":\"0000000001\",\"pad_right\":\"11111\"", true, 0, 31, {}},
        {"\"pad_left\":\"1x1\",\"pad_right\":11111", true, 5, 0, {}},
        {"\"pad_right\":\"01\",\"extra\":\"11\"", true, 0, 2, {0, 0, 1}},
        {"\"pad_right\":\"01\",\"extra\":\"101\"", true, 0, 2, {0, 0, 3}},
        {"\"pad_right\":\"01\",\"extra\":1", true, 0, 2, {}},
    };
    for (const Case& c : cases) {
        // Every case sits at row 2, so any flags appear as {0, 0, flags}.
        Chart chart = parse_chart(chart_text(std::string("{\"row\":2,\"time_s\":0.5,") + c.step + "}"));
        ASSERT_TRUE(chart.ok) << c.step;
        ASSERT_EQ(chart.steps.size(), c.appended ? 1u : 0u) << c.step;
        if (c.appended) {
            EXPECT_EQ(chart.steps[0].row, 2);
            EXPECT_EQ(chart.steps[0].time_s, 0.5);
            EXPECT_EQ(chart.steps[0].left, c.left) << c.step;
            EXPECT_EQ(chart.steps[0].right, c.right) << c.step;
        }
        EXPECT_EQ(chart.extra, c.extra) << c.step;
    }
}

TEST(ParseChart, ExtraFlagsByRow) {
    // Steps keep document order and only those with arrows are kept. The two kept steps are row -3
    // and the final entry without a row.
    Chart chart = parse_chart(chart_text(
        "{\"row\":-3,\"pad_left\":\"1\",\"extra\":\"1\"},{\"row\":0,\"extra\":\"101\"},"
        "{\"row\":4,\"extra\":\"1\"},{\"row\":1,\"extra\":\"001\"},{\"row\":4,\"extra\":\"001\"},"
        "{\"time_s\":9,\"pad_left\":\"01\"}"));
    ASSERT_TRUE(chart.ok);
    // Row 0 counts like any other, row 4 is overwritten, row -3 is ignored.
    EXPECT_EQ(chart.extra, (std::vector<uint8_t>{3, 2, 0, 0, 2}));
    ASSERT_EQ(chart.steps.size(), 2u);
    EXPECT_EQ(chart.steps[0].row, -3);
    EXPECT_EQ(chart.steps[1].row, 0);  // a missing row reads as 0
    EXPECT_EQ(chart.steps[1].time_s, 9.0);
}

// Every strict prefix of the good document, the empty one included, must be refused.
TEST(ParseChart, SurvivesTruncatedAndCorruptedText) {
    const std::string good = chart_text(
        "{\"row\":8,\"time_s\":2.335,\"pad_left\":\"00100\",\"pad_right\":\"10000\",\"extra\":\"001\"},"
        "{\"row\":12,\"time_s\":2.735,\"pad_left\":\"11000\",\"pad_right\":\"00000\",\"extra\":\"000\"}",
        "\"source\":\"a\",\"bpm\":150,\"rows_per_beat\":4,\"row_seconds\":0.1");
    ASSERT_TRUE(parse_chart(good).ok);
    for (size_t size = 0; size < good.size(); ++size) {
        ASSERT_FALSE(parse_chart(good.substr(0, size)).ok) << size;
    }
    // A fixed seed makes the 5000 corruptions the same on every run; each replaces three
    // characters with JSON-ish noise.
    std::mt19937 random(7);
    // sizeof noise - 1 leaves out the terminating zero, so it is never picked.
    const char noise[] = "{}[]\",:0123456789-.e\\ x";
    for (int i = 0; i < 5000; ++i) {
        std::string text = good;
        for (int flips = 0; flips < 3; ++flips) {
            text[random() % text.size()] = noise[random() % (sizeof noise - 1)];
        }
        Chart chart = parse_chart(text);
        // An accepted corrupt document must still have a positive row length and tempo, at least
        // one row per beat, and flags for at most rows 0..65535.
        if (chart.ok) {
            ASSERT_GT(chart.row_seconds, 0.0);
            ASSERT_GT(chart.bpm, 0.0f);
            ASSERT_GE(chart.rows_per_beat, 1);
            ASSERT_LE(chart.extra.size(), 65536u);
        }
    }
}

}  // namespace
}  // namespace kro
