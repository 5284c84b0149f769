// Closing a stage: records, versus sums and whether an evaluation starts and the game goes on.

#include <gtest/gtest.h>

#include "play/stage_finish.h"

namespace kro {
namespace {

// miss is fixed at 2 and max_combo equals perfect, so sums over stages are easy to predict: two
// stages give miss 4, and combos 7 and 7 give 14.
PlayerState player(PlayResult result, int32_t perfect, int32_t score) {
    PlayerState p;
    p.result = result;
    p.perfect = perfect;
    p.miss = 2;
    p.max_combo = perfect;
    p.score = score;
    return p;
}

// Only player 1 takes part; player 2's letter 'F' is still copied into results[1].
FinishedStage single(PlayResult result, char letter = 'B') {
    FinishedStage stage;
    stage.taking_part = {true, false};
    stage.players[0] = player(result, 10, 12345);
    stage.grade_letters = {letter, 'F'};
    return stage;
}

// A failure in danger, a failure at the end, and a default FinishedStage with nobody taking part
// all end the session with no evaluation. The same state and totals are reused across the three
// calls.
TEST(StageFinish, NobodyClearedEndsTheGameWithoutEvaluation) {
    PlayState state;
    SessionTotals totals;
    for (const FinishedStage& stage : {single(PlayResult::failed_in_danger), single(PlayResult::failed_at_end),
                                       FinishedStage{}}) {
        const StageFinish finish = finish_stage_results(stage, MachineSettings{}, state, totals);
        EXPECT_FALSE(finish.evaluation);
        EXPECT_TRUE(finish.session_over);
    }
}

TEST(StageFinish, ASingleClearedStageGoesOn) {
    PlayState state;
    state.stage = 1;
    SessionTotals totals;
    const StageFinish finish = finish_stage_results(single(PlayResult::cleared), MachineSettings{}, state, totals);
    EXPECT_TRUE(finish.evaluation);
    EXPECT_FALSE(finish.session_over);
    EXPECT_FALSE(finish.evaluation_game_over);
    EXPECT_FALSE(finish.evaluation_hidden);
    EXPECT_TRUE(finish.results[0].played);
    EXPECT_EQ(finish.results[0].perfect, 10);
    EXPECT_EQ(finish.results[0].miss, 2);
    EXPECT_EQ(finish.results[0].score, 12345);
    EXPECT_EQ(finish.results[0].grade_letter, 'B');
    EXPECT_FALSE(finish.results[1].played);
    EXPECT_EQ(finish.results[1].grade_letter, 'F');
    // The letter 'B' becomes grade rank 3, the same number the stage-end table uses for B.
    EXPECT_EQ(state.grade_rank, 3);

    state.stage = 4;  // STAGE NUMBER 4 by default
    const StageFinish last = finish_stage_results(single(PlayResult::cleared), MachineSettings{}, state, totals);
    // Reaching the last stage ends the session but still shows an evaluation, marked as the
    // game-over evaluation.
    EXPECT_TRUE(last.session_over);
    EXPECT_TRUE(last.evaluation_game_over);
}

// In versus, each call adds the stage's versus_points into totals.sums and reports the running
// sums as the score, not the stage score of 999. Example: 120 and then 60 give 180 for player 1,
// and 80 and then 90 give 170 for player 2. perfect, miss and max_combo are summed the same way,
// so max_combo is 7 + 7 = 14 rather than a maximum.
TEST(StageFinish, VersusCarriesTheGameSumsAndHidesEarlyEvaluations) {
    PlayState state;
    state.play_mode = 4;
    state.stage = 1;
    SessionTotals totals;
    totals.versus_points = {120, 80};
    FinishedStage stage;
    stage.versus = true;
    stage.taking_part = {true, true};
    stage.players = {player(PlayResult::cleared, 10, 999), player(PlayResult::cleared, 7, 999)};
    stage.grade_letters = {'A', 'C'};

    const StageFinish first = finish_stage_results(stage, MachineSettings{}, state, totals);
    EXPECT_TRUE(first.evaluation);
    EXPECT_TRUE(first.evaluation_hidden);  // stage 1 of 2 battle stages
    EXPECT_FALSE(first.session_over);
    EXPECT_EQ(first.results[0].score, 120);
    EXPECT_EQ(first.results[1].perfect, 7);
    // 'C' maps to 4, one past B's 3.
    EXPECT_EQ(state.grade_rank, 4);  // player 2's rank

    state.stage = 2;
    totals.versus_points = {60, 90};
    const StageFinish second = finish_stage_results(stage, MachineSettings{}, state, totals);
    EXPECT_FALSE(second.evaluation_hidden);
    EXPECT_TRUE(second.session_over);
    EXPECT_TRUE(second.evaluation_game_over);
    EXPECT_EQ(second.results[0].score, 180);
    EXPECT_EQ(second.results[1].score, 170);
    EXPECT_EQ(second.results[0].perfect, 20);
    EXPECT_EQ(second.results[0].miss, 4);
    EXPECT_EQ(second.results[1].max_combo, 14);
    // The sums stay in totals, so the caller must pass the same SessionTotals to every stage of a
    // game.
    EXPECT_EQ(totals.sums[0].perfect, 20);
}

// Finishing stage 4 in play mode 2 with the extra stage set ends the session and resets
// extra_stage to 0.
TEST(StageFinish, TheLastStageClearsTheExtraStage) {
    PlayState state;
    state.play_mode = 2;
    state.stage = 4;
    state.extra_stage = 1;
    SessionTotals totals;
    const StageFinish finish = finish_stage_results(single(PlayResult::cleared, 'A'), MachineSettings{}, state, totals);
    EXPECT_TRUE(finish.session_over);
    EXPECT_EQ(state.extra_stage, 0);
}

}  // namespace
}  // namespace kro
