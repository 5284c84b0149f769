// The import's converters and the stage's readers are two sides of one format: what one writes the
// other must read back unchanged.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "extract/bga_converter.h"
#include "extract/chart_converter.h"
#include "play/bga_document.h"
#include "play/chart_document.h"
#include "play/document_fixtures.h"

namespace kro {
namespace {

// Writes a random STF file, converts it to JSON with chart_to_json, parses that back, and compares
// steps, masks, times and flags with values worked out here from the same characters.
TEST(DocumentRoundTrip, ChartStepsTimesAndFlags) {
    std::mt19937 random(42);
    // Header order is bpm, rows_per_beat, cd_track, strt; every unset row stays all '0'.
    test::StfFile stf(137.25f, 4, 17, 212);
    struct Expected {
        int32_t row;
        uint16_t left;
        uint16_t right;
    };
    std::vector<Expected> expected;
    std::vector<uint8_t> expected_extra;
    const char digits[] = "0000000112";  // mostly no arrow; '2' is a character that sets nothing
    for (int32_t row = 0; row < 2048; ++row) {
        // About one row in four is filled; the rest keep no arrow and no flag.
        if (random() % 4 != 0) continue;
        std::string chars(13, '0');
        for (char& c : chars) c = digits[random() % 10];
        stf.set_row(static_cast<size_t>(row), chars);
        uint16_t left = 0;
        uint16_t right = 0;
        for (int i = 0; i < 5; ++i) {
            // Characters 0..4 give the left mask and 5..9 the right, character i setting bit i, as
            // the parser reads pad strings.
            if (chars[i] == '1') left |= static_cast<uint16_t>(1 << i);
            if (chars[5 + i] == '1') right |= static_cast<uint16_t>(1 << i);
        }
        if (left || right) expected.push_back({row, left, right});
        // Character 10 sets flag 1 and character 12 sets flag 2; character 11 sets nothing.
        uint8_t flags = (chars[10] == '1' ? 1 : 0) | (chars[12] == '1' ? 2 : 0);
        if (flags && chars != std::string(13, '0')) {
            // The expected flags grow only up to the last flagged row, as the parser's vector
            // does.
            expected_extra.resize(static_cast<size_t>(row) + 1, 0);
            expected_extra[static_cast<size_t>(row)] = flags;
        }
    }
    std::string text = extract::chart_to_json(stf.bytes, "Song_1.STF");
    ASSERT_FALSE(text.empty());
    Chart chart = parse_chart(text);
    ASSERT_TRUE(chart.ok);
    EXPECT_EQ(chart.source, "Song_1.STF");
    EXPECT_EQ(chart.bpm, 137.25f);
    EXPECT_EQ(chart.rows_per_beat, 4);
    EXPECT_EQ(chart.cd_track, 17);
    EXPECT_EQ(chart.strt, 212);
    // 60 / (4 x 137.25) = 60 / 549, about 0.109290 s per row; the tolerance allows for six-decimal
    // text.
    const double row_seconds = 60.0 / (4 * 137.25);
    EXPECT_NEAR(chart.row_seconds, row_seconds, 5e-7);
    EXPECT_NEAR(chart.first_row_time_s, 2.155, 1e-12);
    ASSERT_EQ(chart.steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(chart.steps[i].row, expected[i].row);
        EXPECT_EQ(chart.steps[i].left, expected[i].left);
        EXPECT_EQ(chart.steps[i].right, expected[i].right);
        // Times come from the unrounded row length, then six decimals.
        EXPECT_NEAR(chart.steps[i].time_s, expected[i].row * row_seconds + 2.155, 5e-7) << expected[i].row;
    }
    EXPECT_EQ(chart.extra, expected_extra);
}

// Converts a 45-slot BGA file with bga_to_json and reads it with parse_bga. Every third slot is
// left empty, slots where s % 5 == 0 get no name, and each slot gets s % 7 keys. Slot 35 therefore
// has neither a name nor keys and, like the empty ones, must produce no layer.
TEST(DocumentRoundTrip, AnimationLayersAndKeys) {
    std::mt19937 random(9);
    std::uniform_int_distribution<int> hundredths(-100000, 100000);
    std::vector<test::BgaSlotBytes> slots(45);
    for (size_t s = 0; s < slots.size(); ++s) {
        if (s % 3 == 0) continue;  // no name, no keys: not a layer
        slots[s].name = s % 5 ? "layer" + std::to_string(s) + ".TGA" : "";
        uint16_t tick = 0;
        for (size_t k = 0; k < s % 7; ++k) {
            test::BgaKeyBytes key;
            // Steps of 0..89 keep ticks non-decreasing and allow repeated ticks.
            tick = static_cast<uint16_t>(tick + random() % 90);
            key.tick = tick;
            key.visible = static_cast<uint16_t>(random() % 2);
            // Values with at most two decimals survive five-decimal text up to float rounding.
            for (float& v : key.values) v = static_cast<float>(hundredths(random)) / 100.0f;
            slots[s].keys.push_back(key);
        }
    }
    std::string text = extract::bga_to_json(test::bga_file(128, 9, -75, slots), "Dir/BG_SONG.BGA");
    ASSERT_FALSE(text.empty());
    BgaDocument bga = parse_bga(text);
    ASSERT_TRUE(bga.ok);
    // The source drops the directory and extension and is lower-cased: "Dir/BG_SONG.BGA" becomes
    // "bg_song".
    EXPECT_EQ(bga.source, "bg_song");
    EXPECT_EQ(bga.strt, -75);
    size_t layer = 0;
    for (size_t s = 0; s < slots.size(); ++s) {
        if (slots[s].name.empty() && slots[s].keys.empty()) continue;
        ASSERT_LT(layer, bga.layers.size());
        const BgaLayer& got = bga.layers[layer++];
        // A layer keeps its slot position as its index, so skipped slots leave gaps in the
        // numbering.
        EXPECT_EQ(got.index, static_cast<int32_t>(s));
        EXPECT_EQ(got.name, slots[s].name);
        ASSERT_EQ(got.keys.size(), slots[s].keys.size());
        for (size_t k = 0; k < got.keys.size(); ++k) {
            const test::BgaKeyBytes& want = slots[s].keys[k];
            const BgaKey& key = got.keys[k];
            EXPECT_EQ(key.tick, want.tick);
            // Any nonzero stored visible value reads as true.
            EXPECT_EQ(key.visible, want.visible != 0);
            const float values[10] = {key.x, key.y, key.pivot_x, key.pivot_y, key.scale,
                                      key.rotation, key.red, key.green, key.blue, key.alpha};
            for (int v = 0; v < 10; ++v) EXPECT_EQ(values[v], want.values[v]) << s << "/" << k << "/" << v;
        }
    }
    // No layers beyond the filled slots.
    EXPECT_EQ(layer, bga.layers.size());
}

}  // namespace
}  // namespace kro
