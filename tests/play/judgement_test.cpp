#include <gtest/gtest.h>

#include <random>
#include <string>

#include "play/play_session.h"
#include "session_fixtures.h"

namespace kro {
namespace {

using test::make_chart;
using test::single_settings;
using test::start_session;

// Ticks until the next tick opens the window of `row`.
void run_until_window_opens(PlaySession& session, int32_t row) {
    while (session.judged_row_at(session.tick_count) != row) session.tick();
}

// The grade of a lone row on panel 0 pressed when its window counter is `counter`.
Grade grade_at_counter(int32_t difficulty, int32_t counter) {
    PlaySession session = start_session(make_chart(150.0f, 4, {{2, 0b1}}), single_settings(difficulty));
    run_until_window_opens(session, 2);
    for (int32_t i = 1; i < counter; ++i) session.tick();
    session.push_input(session.tick_count, 0, true);
    session.tick();
    EXPECT_EQ(session.window_counter, counter);
    return session.rows[0].grade[0];
}

TEST(Judgement, GradeByWindowCounterAtTwentyFourTicksPerRow) {
    const Grade P = Grade::perfect, G = Grade::great, O = Grade::good, B = Grade::bad;
    // Counters 1..23 of the window, per DIFFICULTY.
    const Grade expected[3][23] = {
        // 0: Perfect 7..17, Great 2..22, Good 1..23.
        {O, G, G, G, G, G, P, P, P, P, P, P, P, P, P, P, P, G, G, G, G, G, O},
        // 1: Perfect 8..16, Great 2..22 (Good's 85 % also rounds to 2..22), Bad at 1 and 23.
        {B, G, G, G, G, G, G, P, P, P, P, P, P, P, P, P, G, G, G, G, G, G, B},
        // 2: Perfect 10..14, Great 4..20, Good 2..22.
        {B, O, O, G, G, G, G, G, G, P, P, P, P, P, G, G, G, G, G, G, O, O, B},
    };
    for (int32_t d = 0; d < 3; ++d) {
        for (int32_t counter = 1; counter <= 23; ++counter) {
            EXPECT_EQ(grade_at_counter(d, counter), expected[d][counter - 1])
                << "difficulty " << d << ", counter " << counter;
        }
    }
}

struct WholeChart {
    float bpm;
    int32_t rows_per_beat;
    int32_t ticks_per_row;
    Grade best;  // what a press in the middle of every window earns
};

// A scripted player on a whole chart of rows 1..240 on the same panels: every row of both players
// is graded exactly once. At 175 bpm with 4 rows, some rows last T - 1 ticks and their windows never
// close, so presses left over from one row would grade the next row at once.
TEST(Judgement, ScriptedPlayerGradesEveryRowOnceOverWholeCharts) {
    const WholeChart charts[] = {
        {175.0f, 4, 21, Grade::perfect},
        {145.0f, 2, 50, Grade::perfect},
        // With one tick per row no window counter lies within any window: the best is Bad.
        {3000.0f, 4, 1, Grade::bad},
    };
    for (const WholeChart& c : charts) {
        PlaySession session = start_session(test::make_run(c.bpm, c.rows_per_beat, 1, 240, 0b00101, 0b10010),
                                            single_settings(1));
        const std::string what = std::to_string(c.bpm) + " bpm";
        ASSERT_EQ(session.ticks_per_row, c.ticks_per_row) << what;
        ASSERT_TRUE(session.active[0] && session.active[1]) << what;
        test::ScriptedPlayer player;
        test::run_session(session, &player);
        ASSERT_TRUE(session.stage_over()) << what;
        for (int32_t p = 0; p < 2; ++p) {
            const PlayerState& s = session.players[p];
            EXPECT_EQ(s.perfect + s.great + s.good + s.bad + s.miss, 240) << what << " player " << p;
            EXPECT_EQ(s.miss, 0) << what;
            for (const ChartRow& row : session.rows) {
                EXPECT_EQ(row.grade[p], c.best) << what << " row " << row.row << " player " << p;
            }
        }
    }
}

TEST(Judgement, DoublePlayTakesAllTenPanelsForPlayerOne) {
    PlaySettings settings = single_settings(1);
    settings.double_play = true;
    PlaySession session = start_session(test::make_run(150.0f, 4, 1, 40, 0b00001, 0b10000), settings);
    ASSERT_EQ(session.rows[0].mask[0], 0b1000000001);
    ASSERT_FALSE(session.active[1]);
    test::ScriptedPlayer player;
    test::run_session(session, &player);
    EXPECT_EQ(session.players[0].perfect, 40);
    EXPECT_EQ(session.players[1].result, PlayResult::not_playing);
}

TEST(Judgement, PressOnTheClosedTickCountsForTheNextRow) {
    // 24 ticks per row: each window is open for 23 ticks and closed for one.
    PlaySession session = start_session(make_chart(150.0f, 4, {{2, 0b1}, {3, 0b1}}), single_settings(1));
    while (session.judged_row_at(session.tick_count + 1) != 3) session.tick();
    session.push_input(session.tick_count, 0, true);
    session.tick();
    EXPECT_FALSE(session.window_open);
    EXPECT_EQ(session.judged_row, 2);
    EXPECT_EQ(session.pressed[0], 0b1);
    EXPECT_EQ(session.rows[0].grade[0], Grade::none);
    session.tick();
    EXPECT_EQ(session.window_counter, 1);
    EXPECT_EQ(session.rows[0].grade[0], Grade::miss);
    EXPECT_EQ(session.rows[1].grade[0], Grade::bad);
}

TEST(Judgement, EveryArrowOfARowMustBePressedWithinItsWindow) {
    PlaySession session = start_session(make_chart(150.0f, 4, {{2, 0b101}, {3, 0b101}}), single_settings(1));
    run_until_window_opens(session, 2);
    for (int i = 0; i < 5; ++i) session.tick();
    session.push_input(session.tick_count, 0, true);
    session.tick();
    EXPECT_EQ(session.rows[0].grade[0], Grade::none);
    for (int i = 0; i < 5; ++i) session.tick();
    session.push_input(session.tick_count, 2, true);
    session.tick();
    EXPECT_EQ(session.window_counter, 12);
    EXPECT_EQ(session.rows[0].grade[0], Grade::perfect);

    // Row 3: panel 0 in its window, panel 2 only on the closed tick after it.
    run_until_window_opens(session, 3);
    session.push_input(session.tick_count + 3, 0, true);
    while (session.judged_row_at(session.tick_count + 1) != 4) session.tick();
    session.push_input(session.tick_count, 2, true);
    session.tick();
    EXPECT_EQ(session.pressed[0], 0b100);
    EXPECT_EQ(session.rows[1].grade[0], Grade::none);
    session.tick();
    EXPECT_EQ(session.rows[1].grade[0], Grade::miss);
    EXPECT_EQ(session.players[0].miss, 1);
}

TEST(Judgement, LaterStepOfTheSameRowIsTheOneJudged) {
    PlaySession session = start_session(make_chart(150.0f, 4, {{2, 0b1}, {2, 0b100}}), single_settings(1));
    run_until_window_opens(session, 2);
    for (int i = 0; i < 10; ++i) session.tick();
    session.push_input(session.tick_count, 0, true);
    session.tick();
    EXPECT_EQ(session.rows[0].grade[0], Grade::none);
    EXPECT_EQ(session.rows[1].grade[0], Grade::none);
    run_until_window_opens(session, 3);
    session.tick();
    EXPECT_EQ(session.rows[0].grade[0], Grade::none);
    EXPECT_EQ(session.rows[1].grade[0], Grade::miss);
}

TEST(Judgement, InputQueueDropsUnknownPadsAndReleasesChangeNothing) {
    PlaySession session = start_session(make_chart(150.0f, 4, {{2, 0b1}}), single_settings(1));
    session.push_input(0, 10, true);
    session.push_input(0, 12, true);
    session.push_input(0, 0xFFFFFFFFu, true);
    EXPECT_TRUE(session.input_queue.empty());
    session.push_input(0, 3, false);
    session.push_input(5, 3, true);
    session.tick();
    EXPECT_EQ(session.pressed[0], 0);
    EXPECT_EQ(session.lane_flash[0][3].state, LaneFlashState::none);
    EXPECT_EQ(session.input_queue.size() - session.input_head, 1u);  // the press waits for tick 5
    while (session.tick_count <= 5) session.tick();
    EXPECT_EQ(session.lane_flash[0][3].state, LaneFlashState::pressed);
    EXPECT_TRUE(session.input_queue.empty());
}

TEST(Judgement, RowZeroIsAMissOnceTheJudgedRowFirstChanges) {
    PlaySession session = start_session(make_chart(150.0f, 4, {{0, 0b1}, {4, 0b1}}, 0b10), single_settings(1));
    session.push_input(0, 0, true);
    run_until_window_opens(session, 1);
    EXPECT_EQ(session.rows[0].grade[0], Grade::none);
    session.tick();
    EXPECT_EQ(session.rows[0].grade[0], Grade::miss);
    EXPECT_EQ(session.rows[0].grade[1], Grade::miss);
}

TEST(Judgement, RowChangesStartTheLightsAndChartFlags) {
    Chart chart = make_chart(150.0f, 4, {{8, 0b1}});
    chart.extra = {1, 2};  // row 0: camera cut and light 2; row 1: lights 0 and 1
    Dancer dancer;  // attached but not shown: it still cuts its camera
    PlaySettings settings = single_settings(1);
    settings.dancer = &dancer;
    PlaySession session = start_session(std::move(chart), settings);
    // Each cut is one step of the dancer's generator.
    uint32_t cuts_state = dancer.generator_state;
    const auto cut = [&] { cuts_state = cuts_state * 1103515245u + 12345u; };
    // Lights started by the coming tick only.
    const auto started_by_tick = [&] {
        session.lights = StageLights{};
        session.tick();
        std::string lights;
        for (int32_t i = 0; i < stage_light_count; ++i) lights += session.lights.timers[i].active ? '1' : '0';
        return lights;
    };
    int32_t lead_in_changes = 0;
    while (!session.started) {
        const int32_t before = session.row;
        const std::string lights = started_by_tick();
        if (session.row == before) continue;
        // Before the start the cue row stays 0: row 0's flags fire on every change.
        EXPECT_EQ(lights, session.row_parity ? "0011011" : "0011111") << "row " << session.row;
        lead_in_changes += 1;
        cut();
        EXPECT_EQ(dancer.generator_state, cuts_state) << "row " << session.row;
    }
    // Tick 0 moves from row 0 to row -10 (240 ticks of lead-in at 24 ticks per row), then every row
    // up to 0.
    EXPECT_EQ(lead_in_changes, 11);
    EXPECT_EQ(session.row, 0);
    std::string lights;
    while (session.row == 0) lights = started_by_tick();
    EXPECT_EQ(session.row, 1);
    EXPECT_EQ(session.cue_row, 1);
    EXPECT_EQ(lights.substr(0, 3), "110");
    EXPECT_EQ(dancer.generator_state, cuts_state);  // row 1 asks for no cut
}

TEST(Judgement, SixtyHertzStepRunsOnEveryFourthTickFromTheFirst) {
    PlaySession session = start_session(make_chart(150.0f, 4, {{8, 0b1}}), single_settings(1));
    session.tick();
    EXPECT_EQ(session.frame_counter, 1);
    for (int i = 0; i < 3; ++i) session.tick();
    EXPECT_EQ(session.frame_counter, 1);
    session.tick();
    EXPECT_EQ(session.frame_counter, 2);
}

TEST(Judgement, DemoPlaysItselfAndIgnoresInput) {
    PlaySettings settings = single_settings(1);
    settings.demo = true;
    settings.seed = 7;
    PlaySession session = start_session(test::make_run(150.0f, 4, 1, 60, 0b1, 0b100), settings);
    session.push_input(0, 0, true);
    EXPECT_TRUE(session.input_queue.empty());
    while (session.tick_count < 240 * 20) session.tick();
    // One draw per row and player, player 1 first: Good below 31 out of 100. Seed 7's sixteenth
    // draw is 30 modulo 100, the last value that still grades Good.
    std::mt19937 draws(7);
    int32_t good = 0;
    bool met_thirty = false;
    for (const ChartRow& row : session.rows) {
        for (int32_t p = 0; p < 2; ++p) {
            const uint32_t draw = draws() % 100;
            met_thirty = met_thirty || draw == 30;
            ASSERT_EQ(row.grade[p], draw < 31 ? Grade::good : Grade::perfect) << row.row << " " << p;
            good += row.grade[p] == Grade::good;
        }
    }
    EXPECT_TRUE(met_thirty);
    EXPECT_GT(good, 0);
    EXPECT_LT(good, 60);
    // No chart end on a demo stage: the results stay open.
    EXPECT_EQ(session.players[0].result, PlayResult::playing);
}

TEST(Judgement, DemoEndsAfterFiftyOneSecondsOrOnACoin) {
    PlaySettings settings = single_settings(1);
    settings.demo = true;
    PlaySession session = start_session(make_chart(150.0f, 4, {{4, 0b1}}), settings);
    EXPECT_FALSE(session.stage_over());  // no coin state attached
    CoinState coins;
    session.settings.coins = &coins;
    EXPECT_FALSE(session.stage_over());
    coins.coins = 1;
    EXPECT_TRUE(session.stage_over());
    coins = CoinState{};
    coins.coins_per_credit = 0;
    EXPECT_TRUE(session.stage_over());
    coins.coins_per_credit = 5;
    session.tick_count = 240 * 51 - 1;
    EXPECT_FALSE(session.stage_over());
    session.tick_count += 1;
    EXPECT_TRUE(session.stage_over());
}

TEST(Judgement, RowLookupsOutsideTheIndexFindNothing) {
    PlaySession session = start_session(make_chart(150.0f, 4, {{3, 0b1}, {-2, 0b1}}), single_settings(1));
    EXPECT_EQ(session.row_index.size(), 4u);
    EXPECT_EQ(session.row_at(-2), nullptr);
    EXPECT_EQ(session.row_at(4), nullptr);
    EXPECT_EQ(session.row_at(1 << 30), nullptr);
    ASSERT_NE(session.row_at(3), nullptr);
    EXPECT_EQ(session.first_note_row, -2);
    EXPECT_EQ(session.last_note_row, 3);
    test::run_session(session, nullptr);  // ticks on past the chart's end
    EXPECT_EQ(session.rows[0].grade[0], Grade::miss);
    EXPECT_EQ(session.rows[1].grade[0], Grade::none);
}

}  // namespace
}  // namespace kro
