/*
 * Tests drive PlaySession through apply_grade, update_frame, check_chart_end, run_ending and tick.
 * They check score, life, combo, danger, versus points and rating, chart-end results, ending key
 * frames, grade letters and how feedback ages. Each test builds its session with the fixture
 * helpers, then writes public fields such as row, life, miss_streak or result directly to reach a
 * state before the call under test. SessionTotals is handed over by pointer in the settings, so a
 * test can read and reset the points and rating the session writes. Expected values are numbers
 * traced by hand from the scoring rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/play_session.h"
#include "session_fixtures.h"

namespace kro {
namespace {

using test::make_chart;
using test::single_settings;
using test::start_session;

// A fresh session on life row 0 where danger does not apply (stage 1, STAGE BREAK 1).
PlaySession fresh_session(PlaySettings settings = single_settings(1)) {
    // Rows 1 to 20 each carry lane 0 for player 1 (mask 0b1) and lane 1 for player 2 (right mask
    // 0b10), so both players have arrows to judge.
    return start_session(test::make_run(150.0f, 4, 1, 20, 0b1, 0b10), settings);
}

// On life row 0, each Perfect adds 1000 score and 0.3 life. The fourth in a row adds another 1000
// and the 0.35 combo bonus, so 3000 becomes 5000 and 15.9 becomes 16.55.
TEST(Scoring, FourPerfectsEarnTheComboBonus) {
    PlaySession session = fresh_session();
    const int32_t scores[] = {1000, 2000, 3000, 5000};
    const float lives[] = {15.3f, 15.6f, 15.9f, 16.55f};
    for (int i = 0; i < 4; ++i) {
        // Lane mask 0b101 covers lanes 0 and 2, which is why only those two lanes flash below
        // while lane 1 stays at none.
        session.apply_grade(0, Grade::perfect, 0b101);
        EXPECT_EQ(session.players[0].score, scores[i]) << i;
        EXPECT_NEAR(session.players[0].life, lives[i], 1e-5f) << i;
    }
    EXPECT_EQ(session.players[0].combo, 4);
    EXPECT_EQ(session.players[0].max_combo, 4);
    EXPECT_EQ(session.players[0].perfect, 4);
    EXPECT_EQ(session.lane_flash[0][0].state, LaneFlashState::hit);
    EXPECT_EQ(session.lane_flash[0][2].state, LaneFlashState::hit);
    EXPECT_EQ(session.lane_flash[0][1].state, LaneFlashState::none);
    EXPECT_TRUE(session.judgement[0].active);
    EXPECT_EQ(session.judgement[0].grade, Grade::perfect);
}

// Every row of the life table, written out from the rules: each column moves a known life.
TEST(Scoring, LifeTableRowByRow) {
    // One row of the life table: the life added by the combo bonus and by each grade, the
    // per-streak extra on a Bad, and the lowest life a Miss can leave.
    struct Row {
        float combo, perfect, great, good, bad, miss, streak, floor;
    };
    const Row table[20] = {
        {0.35f, 0.3f, 0.2f, 0, -3.15f, -6.5f, -2.2f, -5}, {0.25f, 0.2f, 0.1f, 0, -2.2f, -6, -2.25f, -5},
        {0.22f, 0.2f, 0.2f, 0, -2.3f, -6.3f, -2.3f, -6},  {0.2f, 0.3f, 0.2f, 0, -2.5f, -6.6f, -2.35f, -6},
        {0.2f, 0.3f, 0.2f, 0, -3, -7, -2.4f, -7},         {0.2f, 0.4f, 0.3f, 0, -3.5f, -7.5f, -2.42f, -7},
        {0.2f, 0.4f, 0.3f, 0, -3.5f, -8, -2.43f, -7},     {0.2f, 0.4f, 0.3f, 0, -4, -8, -2.6f, -8},
        {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.65f, -8},        {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.7f, -8},
        {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.75f, -8},        {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.8f, -8},
        {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.84f, -8},        {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.86f, -8},
        {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.9f, -8},         {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.91f, -8},
        {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.92f, -8},        {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.93f, -8},
        {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.94f, -8},        {0.2f, 0.4f, 0.3f, 0, -4, -9, -2.95f, -8},
    };
    // Each row gets its own session with settings.life_row set to r, starting from life 15.
    for (int32_t r = 0; r < 20; ++r) {
        SCOPED_TRACE(r);
        const Row& t = table[r];
        PlaySettings settings = single_settings(1);
        settings.life_row = r;
        PlaySession session = fresh_session(settings);
        PlayerState& player = session.players[0];
        // Mirror of the expected life, moved by each step's change and compared within 1e-4.
        float life = 15.0f;
        // Grades lane mask 1 for player 0, then checks the running total against the session's
        // life.
        const auto step = [&](Grade grade, float change, const char* what) {
            session.apply_grade(0, grade, 1);
            life += change;
            EXPECT_NEAR(player.life, life, 1e-4f) << what;
        };
        step(Grade::perfect, t.perfect, "Perfect");
        step(Grade::great, t.great, "Great");
        step(Grade::good, t.good, "Good");
        // The Good above broke the combo, so these three Perfects count from 1 to 3, and the next
        // one reaches 4 and earns the bonus.
        for (int i = 0; i < 3; ++i) step(Grade::perfect, t.perfect, "Perfect");
        step(Grade::perfect, t.perfect + t.combo, "combo bonus");
        step(Grade::bad, t.bad, "Bad");
        step(Grade::miss, t.miss, "Miss");
        // A fourth Bad in a row adds the streak factor four times.
        player.life = life = 40.0f;
        player.miss_streak = 3;
        step(Grade::bad, t.bad + 4 * t.streak, "streak");
        // One above the floor, a Miss (at least -6 on every row) would go below it, so the exact
        // comparison proves life is clamped to the floor.
        player.life = t.floor + 1.0f;
        session.apply_grade(0, Grade::miss, 1);
        EXPECT_EQ(player.life, t.floor) << "floor";
    }
}

TEST(Scoring, GoodBreaksComboAndMissStreak) {
    PlaySession session = fresh_session();
    session.apply_grade(0, Grade::great, 1);
    session.apply_grade(0, Grade::bad, 1);
    EXPECT_EQ(session.players[0].miss_streak, 1);
    EXPECT_EQ(session.players[0].score, 0);  // 500 - 700, never below 0
    // Score goes from 0 to 500 for this Great and to 600 for the Good. max_combo stays 1 because
    // the Bad ended the first combo and the Good ends the second.
    session.apply_grade(0, Grade::great, 1);
    session.apply_grade(0, Grade::good, 1);
    EXPECT_EQ(session.players[0].combo, 0);
    EXPECT_EQ(session.players[0].miss_streak, 0);
    EXPECT_EQ(session.players[0].score, 600);
    EXPECT_EQ(session.players[0].max_combo, 1);
}

TEST(Scoring, FourMissesBringLifeToItsFloor) {
    PlaySession session = fresh_session();
    // Row 0 takes 6.5 per Miss from 15. The fourth Miss would reach -11 but stops at the row's
    // floor of -5.
    const float lives[] = {8.5f, 2.0f, -4.5f, -5.0f};
    for (int i = 0; i < 4; ++i) {
        session.apply_grade(0, Grade::miss, 1);
        EXPECT_NEAR(session.players[0].life, lives[i], 1e-5f) << i;
        EXPECT_EQ(session.players[0].score, 0);
    }
    // No danger even at -5: this session is on stage 1.
    EXPECT_FALSE(session.players[0].danger);
    EXPECT_EQ(session.players[0].miss, 4);
    // Life is capped at 42 on the way up.
    for (int i = 0; i < 200; ++i) session.apply_grade(0, Grade::perfect, 1);
    EXPECT_EQ(session.players[0].life, 42.0f);
}

TEST(Scoring, VersusPointsAndRating) {
    SessionTotals totals;
    PlaySettings settings = single_settings(1);
    settings.options_2 = 0x3 | option_versus;
    settings.totals = &totals;
    PlaySession session = fresh_session(settings);
    ASSERT_TRUE(session.versus);
    // Versus points start at 50 each as soon as the session starts.
    EXPECT_EQ(totals.versus_points, (std::array<int32_t, 2>{50, 50}));
    // Player 0's first three Perfects add 20 versus points each. The fourth and fifth, with the
    // combo at 4 or more, add 30 each: 50 + 60 + 60 = 170.
    for (int i = 0; i < 5; ++i) session.apply_grade(0, Grade::perfect, 1);
    EXPECT_EQ(totals.versus_points[0], 50 + 20 * 3 + 30 * 2);
    totals.versus_points = {0, 0};
    session.apply_grade(0, Grade::perfect, 1);  // combo 6
    EXPECT_EQ(totals.versus_points[0], 30);
    // Player 1's Bad and Miss together add 5 points starting from zero; only their sum is checked.
    session.apply_grade(1, Grade::bad, 1);
    session.apply_grade(1, Grade::miss, 1);
    EXPECT_EQ(totals.versus_points[1], 5);
    session.apply_grade(1, Grade::great, 1);  // combo 1: no bonus
    EXPECT_EQ(totals.versus_points[1], 5 + 15);
    session.apply_grade(1, Grade::good, 1);
    EXPECT_EQ(totals.versus_points[1], 5 + 15 + 10);

    // Rating: 50 / 50 aims at 500; 60 / 40 at 400, one per 60 Hz step; always 300..700.
    totals.versus_points = {50, 50};
    totals.rating = 500;
    // Equal points aim at 500, so a rating already at 500 does not move.
    session.update_frame();
    EXPECT_EQ(totals.rating, 500);
    // A 60 / 40 split aims at 400, and each update_frame moves rating one point toward it. After
    // one call it is 499, while shown_rating still reads 500.
    totals.versus_points = {60, 40};
    session.update_frame();
    EXPECT_EQ(totals.rating, 499);
    EXPECT_EQ(session.shown_rating, 500);
    // 200 steps are more than the 99 still needed, so this also proves the rating stops at the
    // target instead of overshooting.
    for (int i = 0; i < 200; ++i) session.update_frame();
    EXPECT_EQ(totals.rating, 400);
    totals.versus_points = {100, 0};
    for (int i = 0; i < 200; ++i) session.update_frame();
    // All points to player 0 leave the rating at the 300 bound.
    EXPECT_EQ(totals.rating, 300);
    totals.versus_points = {0, 0};
    // With no points on either side, one more step leaves the rating at 300.
    session.update_frame();
    EXPECT_EQ(totals.rating, 300);
}

TEST(Scoring, TotalsResetOnTheFirstStageAndVersusPointsOnEvery) {
    SessionTotals totals;
    totals.points_total = {7, 8};
    totals.rating = 640;
    totals.versus_points = {3, 4};
    PlaySettings settings = single_settings(1);
    settings.totals = &totals;
    settings.stage = 2;
    // A later stage keeps points_total and rating as they were but still restarts versus points at
    // 50 each. shown_rating starts from the carried rating of 640.
    PlaySession second = fresh_session(settings);
    EXPECT_EQ(totals.points_total, (std::array<int32_t, 2>{7, 8}));
    EXPECT_EQ(totals.versus_points, (std::array<int32_t, 2>{50, 50}));
    EXPECT_EQ(second.shown_rating, 640);
    settings.stage = 0;  // a new game; the stage counts as 1
    PlaySession first = fresh_session(settings);
    EXPECT_EQ(first.settings.stage, 1);
    // As a first stage it clears points_total and puts rating back to 500.
    EXPECT_EQ(totals.points_total, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(totals.rating, 500);
    EXPECT_EQ(totals.versus_points, (std::array<int32_t, 2>{50, 50}));
}

TEST(Scoring, DangerAndFailingInDanger) {
    PlaySettings settings = single_settings(2);  // danger row threshold 0
    settings.stage = 2;                          // past STAGE BREAK 1
    PlaySession session = fresh_session(settings);
    // Player 1 is switched off so that player 0 alone decides whether every active player is in
    // danger.
    session.active[1] = false;
    session.players[1].result = PlayResult::not_playing;
    ASSERT_EQ(session.danger_row_threshold, 0);
    session.apply_grade(0, Grade::miss, 1);
    session.apply_grade(0, Grade::miss, 1);  // life 2: below 3, but still on row 0
    EXPECT_FALSE(session.players[0].danger);
    // Moving past the threshold row lets the next Miss set danger. The player keeps playing even
    // though life is now negative.
    session.row = 1;
    session.apply_grade(0, Grade::miss, 1);
    EXPECT_TRUE(session.players[0].danger);
    EXPECT_EQ(session.players[0].life, -4.5f);
    EXPECT_EQ(session.players[0].result, PlayResult::playing);

    // The chart-end check counts the 60 Hz steps in which every active player is in danger; a
    // grade at the floor fails the player only once that count is above 600.
    for (int i = 0; i < 600; ++i) session.check_chart_end();
    // Each call counted one step, since player 0, the only active player, is in danger.
    EXPECT_EQ(session.all_in_danger_frames, 600);
    // The count is exactly 600, not above it, so this Miss only clamps life to -5 and leaves the
    // result at playing.
    session.apply_grade(0, Grade::miss, 1);
    EXPECT_EQ(session.players[0].life, -5.0f);
    EXPECT_EQ(session.players[0].result, PlayResult::playing);
    // The 601st step makes the count exceed 600, so the next Miss at the floor ends player 0 as
    // failed_in_danger.
    session.check_chart_end();
    session.apply_grade(0, Grade::miss, 1);
    EXPECT_EQ(session.players[0].result, PlayResult::failed_in_danger);

    // Climbing back to 3 clears danger and the shared count.
    for (int i = 0; i < 40; ++i) session.apply_grade(0, Grade::perfect, 1);
    EXPECT_FALSE(session.players[0].danger);
    EXPECT_EQ(session.all_in_danger_frames, 0);
}

TEST(Scoring, DangerRowThresholdByDifficultyAndDancerMode) {
    // 34 rows with arrows for either player (30 for player 1, 4 for player 2) and two empty ones.
    Chart chart = make_chart(150.0f, 4, {});
    // Rows 1 to 30 get lane 0 for player 1, rows 31 to 34 get lane 0 for player 2, and rows 35 and
    // 36 stay empty.
    for (int32_t r = 1; r <= 36; ++r) {
        const bool player1 = r <= 30;
        const bool player2 = r > 30 && r <= 34;
        chart.steps.push_back(ChartStep{r, 0.0, uint16_t(player1 ? 0b1 : 0), uint16_t(player2 ? 0b1 : 0)});
    }
    struct Case {
        int32_t difficulty;
        bool dancer;
        int32_t threshold;
    };
    // Difficulties 2 and 3 give the same pair. Dancer mode lowers the threshold at difficulties 0
    // and 1 but raises it from 0 to 6 at 2 and 3.
    const Case cases[] = {{0, false, 20}, {0, true, 17}, {1, false, 17}, {1, true, 11},
                          {2, false, 0},  {2, true, 6},  {3, false, 0},  {3, true, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << (c.dancer ? " dancer" : ""));
        PlaySettings settings = single_settings(c.difficulty);
        settings.options_2 = 0x3 | (c.dancer ? option_dancer_mode : 0);
        EXPECT_EQ(start_session(chart, settings).danger_row_threshold, c.threshold);
    }
}

TEST(Scoring, NoDangerInVersusOrWithoutActivePlayers) {
    PlaySettings settings = single_settings(2);
    settings.stage = 3;
    settings.options_2 = 0x3 | option_versus;
    PlaySession versus = fresh_session(settings);
    // Stage 3, row 5 and three Misses set danger outside versus, as in DangerAndFailingInDanger,
    // so only versus keeps it off here.
    versus.row = 5;
    for (int i = 0; i < 3; ++i) versus.apply_grade(0, Grade::miss, 1);
    EXPECT_FALSE(versus.players[0].danger);

    // A session whose rows carry no arrows has no active player: nobody is "all in danger".
    PlaySession empty = start_session(make_chart(150.0f, 4, {{2, 0}}), single_settings(2));
    ASSERT_FALSE(empty.active[0] || empty.active[1]);
    // With no active player, check_chart_end leaves the count at 0 rather than counting an
    // all-in-danger step.
    empty.check_chart_end();
    EXPECT_EQ(empty.all_in_danger_frames, 0);
}

TEST(Scoring, ChartEndDecidesClearedOrFailed) {
    struct Case {
        float life;
        int32_t misses;
        PlayResult before;
        PlayResult after;
    };
    const Case cases[] = {
        {20.0f, 10, PlayResult::playing, PlayResult::cleared},          // 10 <= 20 / 2
        {20.0f, 11, PlayResult::playing, PlayResult::failed_at_end},
        {1.0f, 0, PlayResult::playing, PlayResult::failed_at_end},      // life <= 1
        {1.5f, 0, PlayResult::failed_at_end, PlayResult::cleared},      // re-evaluated
        {20.0f, 0, PlayResult::failed_in_danger, PlayResult::failed_in_danger},
    };
    for (const Case& c : cases) {
        PlaySession session = fresh_session();
        session.players[0].life = c.life;
        session.players[0].miss = c.misses;
        session.players[0].result = c.before;
        // At last_note_row + 4 nothing is decided yet. One row later the result is set, so the
        // check acts only once row is past last_note_row + 4.
        session.row = session.last_note_row + 4;
        session.check_chart_end();
        // A failed_in_danger result survives the check at both rows.
        EXPECT_EQ(session.players[0].result, c.before) << "not yet past the last row + 4";
        session.row += 1;
        session.check_chart_end();
        EXPECT_EQ(session.players[0].result, c.after) << c.life << " " << c.misses;
    }

    SessionTotals totals;
    PlaySettings settings = single_settings(1);
    settings.options_2 = 0x3 | option_versus;
    settings.totals = &totals;
    PlaySession versus = fresh_session(settings);
    // In versus, life 0 and an earlier failed_at_end are both overridden: both players are cleared
    // once the chart ends.
    versus.players[0].life = 0.0f;
    versus.players[1].result = PlayResult::failed_at_end;
    versus.row = 100;
    versus.check_chart_end();
    EXPECT_EQ(versus.players[0].result, PlayResult::cleared);
    EXPECT_EQ(versus.players[1].result, PlayResult::cleared);
}

// One expected key frame of run_ending: phase, display counter, the hidden and fade_started flags,
// alpha, and stage_over(), checked after the given step.
struct EndingFrame {
    int32_t step;  // 60 Hz steps since the ending began, from 1
    int32_t phase;
    int32_t display;
    bool hidden;
    bool fade_started;
    float alpha;
    bool over;
};

// Runs the ending for `steps` 60 Hz steps and checks the listed steps.
void check_ending(PlaySession& session, Ending expected, const std::vector<EndingFrame>& frames, int32_t steps,
                  std::vector<int32_t>* cue_steps) {
    // frames must be sorted by step. next walks them in order, so a frame whose step is out of
    // order or never reached leaves next short and fails the final size check.
    size_t next = 0;
    for (int32_t step = 1; step <= steps; ++step) {
        session.run_ending();
        ASSERT_EQ(session.ending, expected);
        // take_cue clears the cue, so each step where one was raised is recorded once.
        if (session.take_cue()) cue_steps->push_back(step);
        if (next < frames.size() && frames[next].step == step) {
            const EndingFrame& f = frames[next++];
            EXPECT_EQ(session.ending_phase, f.phase) << "step " << step;
            EXPECT_EQ(session.ending_display, f.display) << "step " << step;
            EXPECT_EQ(session.hidden, f.hidden) << "step " << step;
            EXPECT_EQ(session.fade_started, f.fade_started) << "step " << step;
            EXPECT_NEAR(session.ending_alpha, f.alpha, 1e-4f) << "step " << step;
            EXPECT_EQ(session.stage_over(), f.over) << "step " << step;
        }
    }
    EXPECT_EQ(next, frames.size());
}

TEST(Scoring, EndingKeyFrames) {
    {
        PlaySession session = fresh_session();
        session.players[0].result = PlayResult::failed_in_danger;
        session.players[1].result = PlayResult::not_playing;
        std::vector<int32_t> cues;
        // With nobody left playing, the display follows the step until 82, where the field is
        // hidden and the count holds. At step 240, phase 1 restarts the display from 0. Alpha
        // starts falling at display 120 and reaches 0 at 239, and the stage is over from display
        // 240 on.
        check_ending(session, Ending::everyone_out,
                     {{21, 0, 21, false, false, 1.0f, false},
                      {81, 0, 81, false, false, 1.0f, false},
                      {82, 0, 82, true, false, 1.0f, false},
                      {239, 0, 82, true, false, 1.0f, false},
                      {240, 1, 0, true, false, 1.0f, false},
                      {241, 1, 1, true, false, 1.0f, false},
                      {359, 1, 119, true, false, 1.0f, false},
                      {360, 1, 120, true, false, 0.98f, false},
                      {479, 1, 239, true, false, 0.0f, false},
                      {480, 1, 240, true, false, 0.0f, true},
                      {600, 1, 240, true, false, 0.0f, true}},
                     600, &cues);
        // One cue at step 22 and exactly one queued sound, after which the queue is empty.
        EXPECT_EQ(cues, std::vector<int32_t>{22});
        EXPECT_EQ(take_sound(session.sounds), std::optional<uint32_t>(7u | 7u << 8));
        EXPECT_EQ(take_sound(session.sounds), std::nullopt);
    }
    {
        PlaySession session = fresh_session();
        session.players[0].result = PlayResult::failed_in_danger;
        session.players[1].result = PlayResult::failed_at_end;
        std::vector<int32_t> cues;
        // When a player failed at the end, the display follows the step up to 30 and then runs 112
        // ahead (step 31 shows 143). The fade starts at display 217, alpha falls from display 360
        // to 0 at 591, and the stage is over at step 480.
        check_ending(session, Ending::failed_at_end,
                     {{30, 0, 30, false, false, 1.0f, false},
                      {31, 0, 143, false, false, 1.0f, false},
                      {104, 0, 216, false, false, 1.0f, false},
                      {105, 0, 217, false, true, 1.0f, false},
                      {247, 0, 359, false, true, 1.0f, false},
                      {248, 0, 360, false, true, 0.98f, false},
                      {479, 0, 591, false, true, 0.0f, false},
                      {480, 0, 592, false, true, 0.0f, true}},
                     480, &cues);
        // This ending raises its cue at step 15, earlier than the everyone_out ending.
        EXPECT_EQ(cues, std::vector<int32_t>{15});
    }
    {
        PlaySession session = fresh_session();
        session.players[0].result = PlayResult::cleared;
        session.players[1].result = PlayResult::failed_at_end;
        std::vector<int32_t> cues;
        // A clear holds the display at 120 and ends the stage at step 240, with no cue.
        check_ending(session, Ending::cleared,
                     {{120, 0, 120, false, false, 1.0f, false},
                      {239, 0, 120, false, false, 1.0f, false},
                      {240, 0, 120, false, false, 1.0f, true}},
                     260, &cues);
        EXPECT_TRUE(cues.empty());
    }
    {
        SessionTotals totals;
        PlaySettings settings = single_settings(1);
        settings.options_2 = 0x3 | option_versus;
        settings.totals = &totals;
        PlaySession session = fresh_session(settings);
        session.players[1].result = PlayResult::cleared;
        std::vector<int32_t> cues;
        // In versus the clear ending is shorter: the display stops at 30 and the stage is over at
        // step 60.
        check_ending(session, Ending::cleared,
                     {{30, 0, 30, false, false, 1.0f, false},
                      {59, 0, 30, false, false, 1.0f, false},
                      {60, 0, 30, false, false, 1.0f, true}},
                     60, &cues);
    }
    {
        // Someone still playing: no ending.
        PlaySession session = fresh_session();
        session.players[0].result = PlayResult::failed_in_danger;
        // Player 1 is still playing, so run_ending leaves ending at none and counts no frames.
        session.run_ending();
        EXPECT_EQ(session.ending, Ending::none);
        EXPECT_EQ(session.ending_frames, 0);
    }
}

TEST(Scoring, ChartWithoutRowsEndsEveryoneOutAtOnce) {
    // With no rows at all, neither player has arrows, so both start as not_playing.
    PlaySession session = start_session(make_chart(150.0f, 4, {}), single_settings(1));
    EXPECT_EQ(session.players[0].result, PlayResult::not_playing);
    EXPECT_EQ(session.players[1].result, PlayResult::not_playing);
    // A single tick is enough to start the everyone_out ending and count its first frame.
    session.tick();
    EXPECT_EQ(session.ending, Ending::everyone_out);
    EXPECT_EQ(session.ending_frames, 1);
}

TEST(Scoring, GradeLetters) {
    struct Case {
        int32_t perfect, great, good, bad, miss, max_combo;
        PlayResult result;
        char letter;
    };
    // Player 1's counts are set directly, and each row notes the ratio behind its letter. A Bad
    // keeps a 0.98 ratio at A instead of S, a clear never drops below D, and a fail or not_playing
    // gives F.
    const Case cases[] = {
        {100, 0, 1, 0, 0, 50, PlayResult::cleared, 'S'},   // (100 + 1.5) / 101 >= 0.98
        {100, 0, 0, 1, 0, 100, PlayResult::cleared, 'A'},  // >= 0.98 with a Bad
        {9, 0, 1, 0, 0, 0, PlayResult::cleared, 'A'},      // 0.9
        {8, 0, 2, 0, 0, 0, PlayResult::cleared, 'B'},      // 0.8
        {7, 0, 3, 0, 0, 0, PlayResult::cleared, 'C'},      // 0.7
        {6, 0, 4, 0, 0, 0, PlayResult::cleared, 'D'},      // 0.6
        {5, 0, 5, 0, 0, 0, PlayResult::cleared, 'D'},      // below 0.6 but cleared
        {5, 0, 5, 0, 0, 0, PlayResult::failed_at_end, 'F'},
        {0, 0, 0, 0, 0, 0, PlayResult::cleared, 'D'},
        {0, 0, 0, 0, 0, 0, PlayResult::not_playing, 'F'},
        // In 32-bit floats 3 x 0.9f / 3 is just below 0.9f: B, where doubles would give A.
        {0, 3, 0, 0, 0, 0, PlayResult::cleared, 'B'},
        {0, 6, 0, 1, 0, 0, PlayResult::cleared, 'D'},
    };
    for (const Case& c : cases) {
        PlaySession session = fresh_session();
        PlayerState& s = session.players[1];
        s.perfect = c.perfect;
        s.great = c.great;
        s.good = c.good;
        s.bad = c.bad;
        s.miss = c.miss;
        s.max_combo = c.max_combo;
        s.result = c.result;
        // grade_letter reads only the player index it is given, here player 1.
        EXPECT_EQ(session.grade_letter(1), c.letter)
            << c.perfect << " " << c.great << " " << c.good << " " << c.bad << " " << c.miss << " " << c.max_combo;
    }
}

TEST(Scoring, CueIsTakenOnce) {
    PlaySession session = fresh_session();
    // No cue is raised by starting a session.
    EXPECT_FALSE(session.take_cue());
    session.cue = true;
    EXPECT_TRUE(session.take_cue());
    EXPECT_FALSE(session.take_cue());
}

TEST(Scoring, FeedbackAgesOnTheSixtyHertzStep) {
    PlaySession session = fresh_session();
    session.apply_grade(0, Grade::great, 0b1);
    // The lane flash survives 15 update_frame calls and clears on the 16th, while drawn_lane_flash
    // keeps the last age shown, 15.
    for (int i = 0; i < 15; ++i) session.update_frame();
    EXPECT_EQ(session.lane_flash[0][0].state, LaneFlashState::hit);
    session.update_frame();
    EXPECT_EQ(session.lane_flash[0][0].state, LaneFlashState::none);
    EXPECT_EQ(session.drawn_lane_flash[0][0].frames, 15);
    // After 40 calls in all, the judgement is still shown. The 41st hides it, and drawn_judgement
    // keeps frames 40 and the combo of 1 from the single Great.
    for (int i = 0; i < 24; ++i) session.update_frame();
    EXPECT_TRUE(session.judgement[0].active);
    session.update_frame();
    EXPECT_FALSE(session.judgement[0].active);
    EXPECT_EQ(session.drawn_judgement[0].frames, 40);
    EXPECT_EQ(session.drawn_judgement[0].combo, 1);
}

}  // namespace
}  // namespace kro
