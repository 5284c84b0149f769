// The evaluation screen inside the engine: its dispatch row, start presses, sounds and end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "support/bga_keys.h"
#include "tests/engine/shared_engine.h"

namespace kro {
namespace {

// Builds a new evaluation on the shared, cleared engine. Player 1 always played, with 100
// perfects, and player 2 played only when asked. The clock and coins are then reset so tick counts
// and sound events start from zero.
Engine& engine_with_evaluation(bool player2_played) {
    Engine& engine = test::cleared_engine();
    StageResult played;
    played.played = true;
    played.perfect = 100;
    engine.evaluation = start_evaluation({played, player2_played ? played : StageResult{}}, AssetLibrary{}, false,
                                         false, false);
    engine.clock = EngineClock{};
    engine.coins = CoinState{};
    return engine;
}

TEST(EvaluationInterface, TicksByTheClockAndSoundsThroughThePoll) {
    Engine& engine = engine_with_evaluation(false);
    EXPECT_EQ(evaluation_done(), 0);
    // Nine ticks at 240 per second end at 1000/240*9 ms. The extra 0.001 keeps rounding from
    // leaving tick 8 undue, and the evaluation steps on every fourth tick, giving 3 frames.
    engine_tick(1000.0 / 240 * 9 + 0.001, -1.0, 640, 480);  // ticks 0..8 are due: steps on 0, 4, 8
    EXPECT_EQ(engine.evaluation->frames, 3);
    insert_coin();
    // The engine's coin sound first, then the evaluation's first row sound.
    EXPECT_EQ(poll_sound_event(), 0u);
    EXPECT_EQ(poll_sound_event(), 8u | 1u << 8);
    EXPECT_EQ(poll_sound_event(), no_sound_event);
}

TEST(EvaluationInterface, CentrePressesOfPlayersWhoPlayedSkip) {
    Engine& engine = engine_with_evaluation(false);
    input_event(7, 1, 0.0);  // player 2's centre: player 2 did not play
    input_event(2, 0, 0.0);  // a release never reaches the evaluation
    input_event(1, 1, 0.0);  // not a centre panel
    EXPECT_FALSE(engine.evaluation->skip);
    // Player 1 played, so this press on player 1's centre panel sets skip.
    input_event(2, 1, 0.0);
    EXPECT_TRUE(engine.evaluation->skip);

    // A fresh evaluation starts with skip off, and now player 2's centre press counts too.
    Engine& again = engine_with_evaluation(true);
    input_event(7, 1, 0.0);
    EXPECT_TRUE(again.evaluation->skip);
}

TEST(EvaluationInterface, DoneOnlyInItsLastState) {
    Engine& engine = engine_with_evaluation(false);
    engine.evaluation->state = EvaluationState::fade;
    EXPECT_EQ(evaluation_done(), 0);
    engine.evaluation->state = EvaluationState::done;
    EXPECT_EQ(evaluation_done(), 1);
    // close_screens drops the evaluation, so done reads 0 again. session_over only mirrors the
    // engine's flag.
    close_screens();
    EXPECT_EQ(evaluation_done(), 0);
    engine.session_over = false;
    EXPECT_EQ(session_over(), 0);
    engine.session_over = true;
    EXPECT_EQ(session_over(), 1);
}

// A finished play session engaged in the engine: player 1 alone (or both in versus play).
PlaySession& finished_session(Engine& engine, PlayResult result, bool versus = false) {
    // emplace replaces any session an earlier test left on the shared engine.
    PlaySession& session = engine.play_session.emplace();
    session.active = {true, versus};
    session.versus = versus;
    session.players[0].result = result;
    session.players[0].perfect = 10;
    session.players[1].result = versus ? result : PlayResult::not_playing;
    return session;
}

TEST(EvaluationInterface, FinishStageStartsTheEvaluationOverTheSession) {
    Engine& engine = engine_with_evaluation(false);
    close_screens();
    EXPECT_EQ(finish_stage(500.0), 0);  // no session

    // A session failed at its end starts no evaluation: finish_stage returns 0 and marks the
    // session over.
    finished_session(engine, PlayResult::failed_at_end);
    engine.session_over = false;
    EXPECT_EQ(finish_stage(500.0), 0);
    EXPECT_EQ(session_over(), 1);
    EXPECT_FALSE(engine.evaluation.has_value());

    // An evaluation of an earlier stage, still engaged and done, gives way to the new one.
    engine_with_evaluation(true).evaluation->state = EvaluationState::done;
    finished_session(engine, PlayResult::cleared);
    // Play state and settings go back to defaults, so the grade comes only from the session's
    // results.
    engine.play_state = PlayState{};
    engine.play_state.stage = 1;
    engine.machine_settings = MachineSettings{};
    EXPECT_EQ(finish_stage(750.0), 1);
    EXPECT_EQ(session_over(), 0);
    ASSERT_TRUE(engine.evaluation.has_value());
    EXPECT_TRUE(engine.play_session.has_value());  // stays beneath the evaluation
    EXPECT_EQ(engine.evaluation->results[0].perfect, 10);
    // Ten perfects and nothing else grade as 'S'.
    EXPECT_EQ(engine.evaluation->results[0].grade_letter, 'S');
    EXPECT_FALSE(engine.evaluation->results[1].played);
    // The clock restarts at the time passed to finish_stage, with no ticks done.
    EXPECT_DOUBLE_EQ(engine.clock.origin, 750.0);
    EXPECT_EQ(engine.clock.ticks_done, 0);
    EXPECT_EQ(evaluation_done(), 0);
    close_screens();
}

TEST(EvaluationInterface, VersusBeforeItsLastBattleStageIsFinishedAtOnce) {
    Engine& engine = engine_with_evaluation(false);
    close_screens();
    finished_session(engine, PlayResult::cleared, true);
    engine.play_state = PlayState{};
    // With this play mode at stage 1, the evaluation is expected to be done at once while the
    // session continues.
    engine.play_state.play_mode = 4;
    engine.play_state.stage = 1;
    EXPECT_EQ(finish_stage(0.0), 1);
    EXPECT_EQ(session_over(), 0);
    EXPECT_EQ(evaluation_done(), 1);
    close_screens();
}

TEST(EvaluationInterface, TheGameViewPlaysOverAFadingEvaluation) {
    Engine& engine = engine_with_evaluation(false);
    PlaySession& session = engine.play_session.emplace();
    set_texture(engine.assets, "view", Texture{300, 8, 8});
    session.game_view_document.layers.push_back(BgaLayer{0, "view.tga", {}});
    // The keys place the view so that its corner sits at x 300 at view time 300, the time checked
    // below.
    session.game_view_document.layers[0].keys = {test::white_key(0), test::white_key(1000, 1000)};
    std::vector<std::string> missing;
    session.game_view_player = build_bga(session.game_view_document, engine.assets, missing);
    engine.evaluation->state = EvaluationState::fade;
    engine.evaluation->view_time = 300;
    engine.evaluation->view_alpha = 0.5f;
    engine.evaluation->fade_alpha = 0.1f;
    // In the fade state the game view is drawn last, over the evaluation, so the last batch uses
    // the view's texture 300.
    engine_tick(0.0, -1.0, 640, 480);
    ASSERT_FALSE(engine.draw_list.batches_2d.empty());
    const DrawBatch& last = engine.draw_list.batches_2d.back();
    EXPECT_EQ(last.texture_id, 300);
    const Vertex2D& corner = engine.draw_list.vertices_2d[static_cast<size_t>(last.first)];
    EXPECT_FLOAT_EQ(corner.x, 300);  // at the evaluation's view time
    EXPECT_FLOAT_EQ(corner.r, 0.5f); // darkened by the view's alpha, not the fade alpha

    // In the grade state the view is not drawn.
    engine.evaluation->state = EvaluationState::grade;
    engine_tick(0.0, -1.0, 640, 480);
    EXPECT_TRUE(engine.draw_list.batches_2d.empty());  // no sprites loaded: nothing at all
    close_screens();
}

TEST(EvaluationInterface, TheServiceMenuReplacesIt) {
    Engine& engine = engine_with_evaluation(false);
    // Starting the service menu drops the evaluation entirely.
    service_start();
    EXPECT_FALSE(engine.evaluation.has_value());
    close_screens();
}

}  // namespace
}  // namespace kro
