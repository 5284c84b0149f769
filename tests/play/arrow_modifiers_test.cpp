#include "play/arrow_modifiers.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "play/play_session.h"
#include "session_fixtures.h"

namespace kro {
namespace {

using test::make_chart;
using test::single_settings;
using test::start_session;

// Masks of the first row after the modifiers, for a chart row with left and right panels.
std::array<uint16_t, 2> modified(uint16_t left, uint16_t right, PlaySettings settings) {
    PlaySession session = start_session(make_chart(150.0f, 4, {{1, left}}, right), settings);
    return session.rows[0].mask;
}

PlaySettings with_words(uint32_t a, uint32_t b) {
    PlaySettings settings = single_settings(1);
    settings.options_1 = a;
    settings.options_2 = b;
    return settings;
}

TEST(ArrowModifiers, MersenneTwisterSeedOneRandomArrows) {
    std::mt19937 check(1);
    EXPECT_EQ(check(), 1791095845u);
    EXPECT_EQ(check(), 4282876139u);
    // Draw 0: 1791095845 is odd -> left group, 4282876139 % 3 = 2; draw 1: 3093770124 is even ->
    // left group, 4005303368 % 3 = 2. Both land on panel 2.
    PlaySettings settings = with_words(option_random, 0x1);
    settings.seed = 1;
    EXPECT_EQ(modified(0b00101, 0, settings)[0], 0b00100);
}

TEST(ArrowModifiers, PlayStylesLayOutTheChartPads) {
    PlaySettings versus = with_words(0, 0x3 | option_versus);
    EXPECT_EQ(modified(0b00011, 0b11000, versus), (std::array<uint16_t, 2>{0b00011, 0b00011}));
    PlaySettings alone = with_words(0, 0x2);
    alone.player2_alone = true;
    PlaySession session = start_session(make_chart(150.0f, 4, {{1, 0b00110}}, 0b1), alone);
    EXPECT_EQ(session.rows[0].mask, (std::array<uint16_t, 2>{0, 0b00110}));
    EXPECT_FALSE(session.active[0]);
    EXPECT_EQ(session.players[0].result, PlayResult::not_playing);
    EXPECT_EQ(modified(0b00011, 0b11000, with_words(0, 0x3)), (std::array<uint16_t, 2>{0b00011, 0b11000}));
}

TEST(ArrowModifiers, CopyAndMirrorGivePlayerTwoPlayerOnesArrows) {
    // Panels 0 and 3 mirror to 4 and 1.
    EXPECT_EQ(modified(0b01001, 0b00100, with_words(option_mirror_copy, 0x3))[1], 0b10010);
    EXPECT_EQ(modified(0b01001, 0b00100, with_words(0, 0x3 | option_mirror_copy | option_copy))[1], 0b10010);
    EXPECT_EQ(modified(0b01001, 0b00100, with_words(0, 0x3 | option_copy))[1], 0b01001);
    // Only while both play: with player 2 alone on the chart nothing is copied.
    PlaySettings alone = with_words(option_copy, 0x2);
    alone.player2_alone = true;
    EXPECT_EQ(modified(0b01001, 0b00100, alone)[1], 0b01001);
    PlaySession one = start_session(make_chart(150.0f, 4, {{1, 0b01001}}), with_words(option_copy, 0x1));
    EXPECT_EQ(one.rows[0].mask[1], 0);
}

TEST(ArrowModifiers, NoteRowsAreCountedBeforeTheModifiers) {
    // Player 2 has one row of their own; the copy gives them arrows on all four.
    Chart chart = make_chart(150.0f, 4, {{1, 0b1}, {2, 0b10}, {3, 0b100}});
    chart.steps.push_back(ChartStep{4, 0.0, 0b1000, 0b1});
    PlaySession session = start_session(std::move(chart), with_words(option_copy, 0x3));
    EXPECT_EQ(session.note_rows, (std::array<int32_t, 2>{4, 1}));
    for (const ChartRow& row : session.rows) EXPECT_EQ(row.mask[1], row.mask[0]);
    // At the chart's end one Miss is already more than half of player 2's one note row.
    session.players[1].miss = 1;
    session.row = session.last_note_row + 5;
    session.check_chart_end();
    EXPECT_EQ(session.players[1].result, PlayResult::failed_at_end);
}

TEST(ArrowModifiers, TurnOnlyWhenItIsTheOneBitAmongHigherOptions) {
    struct Case {
        uint32_t word;
        bool turns;
    };
    const Case cases[] = {
        {0x200, true},          {0x200 | 0x80, true},  {0x200 | 0x40, true},   {0x200 | 0x100, false},
        {0x200 | 0x400, false}, {0x200 | 0x7, true},   {0x200 | 0x8000, true}, {0, false},
    };
    for (const Case& c : cases) {
        // A single arrow tells a turn from a mirror: panel 0 turns to 3 (a mirror would give 4).
        const uint16_t expected = c.turns ? 0b01000 : 0b00001;
        EXPECT_EQ(modified(0b00001, 0b00001, with_words(c.word, 0x3))[0], expected) << std::hex << c.word;
        EXPECT_EQ(modified(0b00001, 0b00001, with_words(0, 0x3 | c.word))[1], expected) << std::hex << c.word;
    }
}

TEST(ArrowModifiers, DoublePlayTurnAddsTheTurnedArrows) {
    PlaySettings settings = with_words(option_double_turn, 0x1 | option_double);
    settings.double_play = true;
    EXPECT_EQ(modified(0b1, 0, settings)[0], 0b100000001);
    settings.options_1 = 0;
    settings.options_2 |= option_double_turn;
    EXPECT_EQ(modified(0b00100, 0b00001, settings)[0], 0b0010101100);  // 2 -> 7, 5 -> 3
    EXPECT_EQ(add_double_turn(0b1111111111), 0b1111111111);
}

TEST(ArrowModifiers, MirrorAndTurnAreInvolutions) {
    for (uint16_t panels = 0; panels < 32; ++panels) {
        EXPECT_EQ(mirror_pad(mirror_pad(panels)), panels);
        EXPECT_EQ(turn_pad(turn_pad(panels)), panels);
        EXPECT_EQ(std::popcount(mirror_pad(panels)), std::popcount(panels));
        EXPECT_EQ(std::popcount(turn_pad(panels)), std::popcount(panels));
    }
}

// Over 10,000 seeds with random rows and option words: every mask stays on its pad's panels,
// random arrows never add arrows, and a row mirrored to player 2 and mirrored back is player 1's.
TEST(ArrowModifiers, PropertiesOverTenThousandSeeds) {
    std::mt19937 pick(2024);
    const uint32_t words[] = {0, option_random, option_turn, option_mirror_copy, option_copy,
                              option_random | option_turn, option_mirror_copy | option_random};
    for (uint32_t seed = 0; seed < 10000; ++seed) {
        std::vector<std::pair<int32_t, uint16_t>> rows;
        for (int32_t r = 1; r <= 8; ++r) rows.emplace_back(r, static_cast<uint16_t>(1 + pick() % 31));
        const uint16_t right = static_cast<uint16_t>(1 + pick() % 31);
        const uint32_t a = words[pick() % 7];
        const uint32_t b = words[pick() % 7] & ~option_turn;
        PlaySettings settings = with_words(a, 0x3 | b);
        settings.seed = seed;
        PlaySession session = start_session(make_chart(150.0f, 4, rows, right), settings);
        for (size_t i = 0; i < session.rows.size(); ++i) {
            const std::array<uint16_t, 2> mask = session.rows[i].mask;
            ASSERT_EQ(mask[0] & ~0x1Fu, 0u) << seed;
            ASSERT_EQ(mask[1] & ~0x1Fu, 0u) << seed;
            const uint16_t left = rows[i].second;
            if (a & option_random) {
                ASSERT_NE(mask[0], 0) << seed;
                ASSERT_LE(std::popcount(mask[0]), std::popcount(left)) << seed;
            } else {
                ASSERT_EQ(std::popcount(mask[0]), std::popcount(left)) << seed;
            }
            if (((a | b) & option_mirror_copy) && !(a & (option_random | option_turn)) && !(b & option_random)) {
                ASSERT_EQ(mirror_pad(mask[1]), mask[0]) << seed;
            }
        }
    }
}

}  // namespace
}  // namespace kro
