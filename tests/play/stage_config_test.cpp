/*
 * Feeds text to parse_stage_cfg and checks the StageConfig it returns: four offsets, a list of
 * modes, each holding groups of songs, and a track table addressed by index. One case reads a
 * sample that mixes comment lines, CR LF and LF endings, tabs, repeated spaces, unknown keywords
 * and a last line with no line feed. Other cases check how OFFSET is read, a set of texts that
 * must be refused whole, and random truncation and corruption of the sample. Each refusal is
 * checked through expect_refused, so a failed parse must leave no partial modes, tracks or offsets
 * behind.
 */
#include "play/stage_config.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kro {
namespace {

// Checks the whole shape of a refusal, not just ok: modes and tracks empty and offsets all zero,
// so a parse that stops halfway must not keep what it had read; what labels the failing case.
void expect_refused(const StageConfig& config, const std::string& what) {
    EXPECT_FALSE(config.ok) << what;
    EXPECT_TRUE(config.modes.empty() && config.tracks.empty()) << what;
    EXPECT_EQ(config.offsets, (std::array<int32_t, 4>{})) << what;
}

const char* const sample =
    "// stage configuration\r\n"
    "OFFSET 10 20 30 40\r\n"
    "MODE_NAME NORMAL   // the first mode\n"
    "SONG_NUM 4\n"
    "SONG 3 7 abc\n"
    "\tSONG  5\t8  first.stf second.stf ignored\n"
    "SONG_NUM\n"
    "MODE_NAME\n"
    "TRACK 3 song_a title_a\r\n"
    "TRACK 1 song_b title_b\n"
    "song 1 1 lower-case keyword ignored\n"
    "UNKNOWN words\n"
    "TRACK 3 song_c title_c";  // no final line feed

TEST(ParseStageCfg, ReadsModesGroupsSongsAndTracks) {
    StageConfig config = parse_stage_cfg(sample);
    ASSERT_TRUE(config.ok);
    EXPECT_EQ(config.offsets, (std::array<int32_t, 4>{10, 20, 30, 40}));
    ASSERT_EQ(config.modes.size(), 2u);
    EXPECT_EQ(config.modes[0].name, "NORMAL");
    ASSERT_EQ(config.modes[0].groups.size(), 2u);
    // SONG_NUM 4 does not size the group; the group holds only the two SONG lines that follow it.
    ASSERT_EQ(config.modes[0].groups[0].size(), 2u);
    EXPECT_TRUE(config.modes[0].groups[1].empty());
    const StageSong& one = config.modes[0].groups[0][0];
    EXPECT_EQ(one.level, 3);
    EXPECT_EQ(one.song_index, 7);
    // A single name after the two numbers is expanded into name_1.stf and name_2.stf and kept as
    // base_name.
    EXPECT_EQ(one.step_file_1, "abc_1.stf");
    EXPECT_EQ(one.step_file_2, "abc_2.stf");
    EXPECT_EQ(one.base_name, "abc");
    const StageSong& two = config.modes[0].groups[0][1];
    EXPECT_EQ(two.level, 5);
    EXPECT_EQ(two.song_index, 8);
    EXPECT_EQ(two.step_file_1, "first.stf");
    EXPECT_EQ(two.step_file_2, "second.stf");
    // With two names, both are used as written and base_name stays empty; the third word is
    // dropped.
    EXPECT_EQ(two.base_name, "");
    EXPECT_EQ(config.modes[1].name, "");  // MODE_NAME without a word
    EXPECT_TRUE(config.modes[1].groups.empty());
    // The table is sized to the highest index plus one: TRACK 3 gives four entries, and indexes 0
    // and 2, never set, stay as empty pairs.
    ASSERT_EQ(config.tracks.size(), 4u);
    EXPECT_EQ(config.tracks[0].first, "");
    EXPECT_EQ(config.tracks[1].first, "song_b");
    EXPECT_EQ(config.tracks[1].second, "title_b");
    EXPECT_EQ(config.tracks[2].second, "");
    EXPECT_EQ(config.tracks[3].first, "song_c");  // a later line with the same index replaces it
    EXPECT_EQ(config.tracks[3].second, "title_c");
}

// Every case line follows an earlier OFFSET 9 9 9 9, so a later OFFSET must overwrite all four
// values instead of leaving stale 9s. Reading stops at the first word that is not a number ("x" in
// the third case, "//" in the first), and numbers past the fourth are ignored.
TEST(ParseStageCfg, Offsets) {
    struct Case {
        const char* line;
        std::array<int32_t, 4> offsets;
    };
    const Case cases[] = {
        {"OFFSET 5 -6 // two numbers", {5, -6, 0, 0}},
        {"OFFSET 1 2 3", {1, 2, 0, 0}},  // without all four, the third and fourth are 0
        {"OFFSET 1 x 3 4", {1, 0, 0, 0}},
        {"OFFSET", {0, 0, 0, 0}},
        {"OFFSET 1 2 3 4 5", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        StageConfig config = parse_stage_cfg(std::string("OFFSET 9 9 9 9\nMODE_NAME M\nTRACK 0 a b\n") + c.line + "\n");
        ASSERT_TRUE(config.ok) << c.line;
        EXPECT_EQ(config.offsets, c.offsets) << c.line;
    }
    // With no OFFSET line the offsets stay zero; one MODE_NAME and one TRACK are the least a text
    // needs for ok.
    StageConfig none = parse_stage_cfg("MODE_NAME M\nTRACK 0 a b");
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.offsets, (std::array<int32_t, 4>{}));
}

// The rules are: at least one mode and one track; SONG_NUM needs an open mode; SONG needs that
// mode's own group; SONG needs two integers and a name, each within int32; TRACK needs an index
// from 0 to 999 and two strings. One bad line refuses the whole text, even when valid lines follow
// it.
TEST(ParseStageCfg, RefusesTexts) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"modes but no track", "MODE_NAME M\nSONG_NUM\nSONG 1 2 abc\n"},
        {"a track but no mode", "TRACK 0 a b\n"},
        {"SONG_NUM before a mode", "SONG_NUM 3\nMODE_NAME M\nTRACK 0 a b\n"},
        {"SONG before a mode", "SONG 1 2 abc\nMODE_NAME M\nTRACK 0 a b\n"},
        {"SONG before the mode's first group", "MODE_NAME M\nSONG_NUM\nMODE_NAME N\nSONG 1 2 abc\nTRACK 0 a b\n"},
        {"SONG without a name", "MODE_NAME M\nSONG_NUM\nSONG 3 7\nTRACK 0 a b\n"},
        {"SONG with a word for its level", "MODE_NAME M\nSONG_NUM\nSONG x 7 abc\nTRACK 0 a b\n"},
        {"SONG level beyond int32", "MODE_NAME M\nSONG_NUM\nSONG 2147483648 7 abc\nTRACK 0 a b\n"},
        {"TRACK with one string", "MODE_NAME M\nTRACK 0 a\n"},
        {"TRACK without an index", "MODE_NAME M\nTRACK a b\n"},
        {"TRACK with a negative index", "MODE_NAME M\nTRACK -1 a b\n"},
        {"TRACK above 999", "MODE_NAME M\nTRACK 1000 a b\n"},
        {"TRACK far above 999", "MODE_NAME M\nTRACK 4000000000 a b\n"},
        {"the rest after a refusal", "MODE_NAME M\nTRACK 0 a\nTRACK 1 a b\n"},
    };
    for (const Case& c : cases) expect_refused(parse_stage_cfg(c.text), c.what);
    // 999 is the largest accepted track index; 1000 is refused above.
    EXPECT_TRUE(parse_stage_cfg("MODE_NAME M\nTRACK 999 a b\n").ok);
}

// Seed 3 makes the 5000 runs the same on every run. Each run cuts the sample to a random length
// from 0 to its full size and overwrites one character with one drawn from noise. Only results
// with ok set are checked further; for the rest the test only needs the parser to return.
TEST(ParseStageCfg, SurvivesTruncatedAndCorruptedText) {
    const std::string text = sample;
    std::mt19937 random(3);
    const char noise[] = " \n\r/0123456789-xSONG_MTRACK";
    for (int i = 0; i < 5000; ++i) {
        std::string corrupted = text.substr(0, random() % (text.size() + 1));
        // sizeof noise - 1 leaves out the terminating NUL, so only the listed characters are
        // drawn.
        if (!corrupted.empty()) corrupted[random() % corrupted.size()] = noise[random() % (sizeof noise - 1)];
        StageConfig config = parse_stage_cfg(corrupted);
        if (config.ok) {
            ASSERT_FALSE(config.modes.empty());
            ASSERT_FALSE(config.tracks.empty());
            // The 1000 bound follows from the largest accepted index, 999.
            ASSERT_LE(config.tracks.size(), 1000u);
        }
    }
}

}  // namespace
}  // namespace kro
