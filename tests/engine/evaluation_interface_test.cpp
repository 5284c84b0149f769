// The evaluation screen inside the engine: its dispatch row, start presses, sounds and end.

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "tests/engine/shared_engine.h"

namespace kro {
namespace {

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
    input_event(2, 1, 0.0);
    EXPECT_TRUE(engine.evaluation->skip);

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
    close_screens();
    EXPECT_EQ(evaluation_done(), 0);
    engine.session_over = false;
    EXPECT_EQ(session_over(), 0);
    engine.session_over = true;
    EXPECT_EQ(session_over(), 1);
}

TEST(EvaluationInterface, TheServiceMenuReplacesIt) {
    Engine& engine = engine_with_evaluation(false);
    service_start();
    EXPECT_FALSE(engine.evaluation.has_value());
    close_screens();
}

}  // namespace
}  // namespace kro
