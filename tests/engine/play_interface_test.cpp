// The play session inside the engine: loading a stage, starting it, its clock, input and sounds.

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/engine_interface.h"

namespace kro {
namespace {

// The tempo is spliced in as raw text so a test can pass a tiny value such as "0.000001"; the
// chart holds two steps, at rows 2 and 6.
std::string chart_json(const std::string& bpm = "150", int32_t cd_track = 7) {
    return R"({"source":"song","bpm":)" + bpm + R"(,"rows_per_beat":4,"cd_track":)" + std::to_string(cd_track) +
           R"(,"strt":100,"first_row_time_s":1,"row_seconds":0.1,"steps":[)"
           R"({"row":2,"time_s":1.2,"pad_left":"10000","pad_right":"00000","extra":"000"},)"
           R"({"row":6,"time_s":1.6,"pad_left":"00100","pad_right":"00000","extra":"000"}]})";
}

// A minimal well-formed document with no layers, used as both the song and the game view.
const std::string song_json = R"({"source":"song","strt":0,"layers":[]})";

// engine_create leaves the same process-wide engine in place (current_engine), so each part the
// tests change is reset by hand, and pending sound events are drained so none from an earlier test
// can reach a later poll.
Engine& fresh_engine() {
    engine_create();
    Engine& engine = *current_engine();
    close_screens();
    while (poll_sound_event() != no_sound_event) {
    }
    engine.clock = EngineClock{};
    engine.chart.reset();
    engine.song_document.reset();
    engine.audio_offset = 0;
    engine.coins = CoinState{};
    engine.assets = AssetLibrary{};
    return engine;
}

// load_stage takes the chart, song and game view as pointer and length pairs; it returns 1 when
// the chart and song both parsed.
int32_t load(const std::string& chart, const std::string& song, const std::string& game_view) {
    return load_stage(chart.data(), static_cast<int32_t>(chart.size()), song.data(), static_cast<int32_t>(song.size()),
                      game_view.data(), static_cast<int32_t>(game_view.size()));
}

// play_start refuses to start without these six arrow textures; each one is given as id 1 at
// 64x64.
void provide_arrows(Engine& engine) {
    for (const char* name : {"arrow01", "arrow02", "arrow03", "arrow04", "arrow05", "arrow06"}) {
        set_texture(engine.assets, name, Texture{1, 64, 64});
    }
}

// The engine is shared by every test of the executable: leave it as a fresh one would be.
class PlayInterface : public ::testing::Test {
protected:
    // Resets the engine and then marks the session over, so the next test starts from an idle
    // engine whatever this one left behind.
    void TearDown() override {
        fresh_engine();
        current_engine()->play_state = PlayState{};
        current_engine()->totals = SessionTotals{};
        current_engine()->session_over = true;
    }
};

// Starts a play with fixed options; only the host time and the music position, passed last, vary
// between callers.
int32_t start_single(double now, double music) { return play_start(0, 0x1, 0, 1, 0, 0, 1, 0, 0, now, music); }

TEST_F(PlayInterface, LoadStageKeepsWhatParsed) {
    Engine& engine = fresh_engine();
    EXPECT_EQ(chart_cd_track(), 0);
    // A song that does not parse makes the load return 0, but the parsed chart is still kept and
    // its CD track is reported.
    EXPECT_EQ(load(chart_json(), "{", song_json), 0);
    EXPECT_TRUE(engine.chart);
    EXPECT_FALSE(engine.song_document);
    EXPECT_EQ(chart_cd_track(), 7);

    // A game view that does not parse still gives 1, and leaves an empty game view document.
    EXPECT_EQ(load(chart_json("150", 9), song_json, "not json"), 1);
    EXPECT_EQ(chart_cd_track(), 9);
    EXPECT_TRUE(engine.game_view_document.layers.empty());
    EXPECT_TRUE(engine.game_view_document.source.empty());
    // The play screen's assets are queued.
    bool arrows_requested = false;
    while (const char* request = next_asset_request()) arrows_requested |= std::string(request) == "tex:arrow01";
    EXPECT_TRUE(arrows_requested);

    // A tempo so slow that a row would outlast the 32-bit tick count is refused.
    EXPECT_EQ(load(chart_json("0.000001"), song_json, song_json), 0);
    EXPECT_FALSE(engine.chart);
    EXPECT_EQ(chart_cd_track(), 0);
}

TEST_F(PlayInterface, PlayStartNeedsTheArrowsAndConsumesTheChart) {
    Engine& engine = fresh_engine();
    ASSERT_EQ(load(chart_json(), song_json, song_json), 1);
    // A start refused for lack of arrows still consumes the chart, so the second attempt finds
    // nothing loaded.
    EXPECT_EQ(start_single(1000.0, 0.0), 0);
    EXPECT_FALSE(engine.play_session);
    EXPECT_EQ(chart_cd_track(), 0);
    EXPECT_EQ(start_single(1000.0, 0.0), 0);  // nothing loaded any more

    provide_arrows(engine);
    ASSERT_EQ(load(chart_json(), song_json, song_json), 1);
    set_audio_offset(40);
    EXPECT_EQ(start_single(100000.0, 5000.0), 1);
    ASSERT_TRUE(engine.play_session);
    // The origin is the host time minus the music position plus the audio offset: 100000 - 5000 +
    // 40 = 95040.
    EXPECT_EQ(engine.clock.origin, 95040.0);
    EXPECT_EQ(engine.clock.ticks_done, 0);
    EXPECT_EQ(engine.play_session->settings.totals, &engine.totals);
    EXPECT_EQ(engine.play_session->settings.difficulty, engine.machine_settings.values[setting_difficulty]);
    EXPECT_FALSE(engine.play_session->settings.show_dancer);  // asked for, but no dancer is loaded
    EXPECT_EQ(play_take_cue(), 0);
    EXPECT_EQ(play_stage_over(), 0);
    // close_screens ends the session; the stage still does not count as over afterwards.
    close_screens();
    EXPECT_EQ(play_stage_over(), 0);
}

TEST_F(PlayInterface, TicksFollowTheClockAndPadsAreQueuedWithTheirTick) {
    Engine& engine = fresh_engine();
    provide_arrows(engine);
    ASSERT_EQ(load(chart_json(), song_json, song_json), 1);
    ASSERT_EQ(start_single(0.0, 0.0), 1);
    // A tick is 1000 / 240 ms; a host time just past 10 ticks, with a music position of -1 for
    // none, leaves tick_count at 10.
    engine_tick(1000.0 / 240 * 10 + 0.001, -1.0, 640, 480);
    EXPECT_EQ(engine.play_session->tick_count, 10);

    // The event time is 12.5 ticks after the origin, which rounds down to tick 12; the pad number
    // is queued as given.
    input_event(3, 1, 1000.0 / 240 * 12 + 0.5);  // falls on tick 12
    input_event(12, 1, 50.0);                    // not a panel
    ASSERT_EQ(engine.play_session->input_queue.size(), 1u);
    EXPECT_EQ(engine.play_session->input_queue[0].tick, 12);
    EXPECT_EQ(engine.play_session->input_queue[0].pad, 3u);
    // The tick that passes 12 consumes the queued press and flashes lane 3 of player 0.
    engine_tick(1000.0 / 240 * 13 + 0.001, -1.0, 640, 480);
    EXPECT_EQ(engine.play_session->lane_flash[0][3].state, LaneFlashState::pressed);

    // While the evaluation is up the pads are its own.
    engine.evaluation = start_evaluation({}, AssetLibrary{}, false, false, false);
    input_event(4, 1, 1000.0);
    EXPECT_TRUE(engine.play_session->input_queue.empty());
    close_screens();
}

TEST_F(PlayInterface, FollowsTheMusicAndHandsOutItsSounds) {
    Engine& engine = fresh_engine();
    provide_arrows(engine);
    ASSERT_EQ(load(chart_json(), song_json, song_json), 1);
    ASSERT_EQ(start_single(0.0, 0.0), 1);
    // Two seconds of music at host time 1 s: the clock jumps to the music and plays every tick.
    engine_tick(1000.0, 2000.0, 640, 480);
    EXPECT_EQ(engine.clock.origin, -1000.0);
    EXPECT_EQ(engine.play_session->tick_count, 480);

    // poll_sound_event packs a sound's first value in the low byte and its second in the next, so
    // 7 and 7 read back as 7 | 7 << 8 = 1799.
    append_sound(engine.play_session->sounds, 7, 7, false);
    insert_coin();
    EXPECT_EQ(poll_sound_event(), 0u);  // the engine's coin first
    EXPECT_EQ(poll_sound_event(), 7u | 7u << 8);
    EXPECT_EQ(poll_sound_event(), no_sound_event);
    close_screens();
}

TEST_F(PlayInterface, FinishStageStartsTheEvaluationOnlyWhenSomeoneCleared) {
    Engine& engine = fresh_engine();
    // With no play session there is nothing to finish, so finish_stage returns 0.
    EXPECT_EQ(finish_stage(0.0), 0);
    provide_arrows(engine);
    engine.play_state = PlayState{};
    engine.play_state.stage = 1;

    ASSERT_EQ(load(chart_json(), song_json, song_json), 1);
    ASSERT_EQ(start_single(0.0, 0.0), 1);
    engine.play_session->players[0].result = PlayResult::failed_at_end;
    engine.session_over = false;
    // A player who failed gives no evaluation and ends the session.
    EXPECT_EQ(finish_stage(500.0), 0);
    EXPECT_EQ(session_over(), 1);
    EXPECT_FALSE(engine.evaluation);

    ASSERT_EQ(load(chart_json(), song_json, song_json), 1);
    ASSERT_EQ(start_single(0.0, 0.0), 1);
    engine.play_session->players[0].result = PlayResult::cleared;
    engine.play_session->players[0].perfect = 2;
    // A cleared player starts an evaluation that copies that player's results, and the engine
    // clock's origin is moved to the finishing time.
    EXPECT_EQ(finish_stage(500.0), 1);
    ASSERT_TRUE(engine.evaluation);
    EXPECT_TRUE(engine.play_session);  // stays beneath the evaluation
    EXPECT_EQ(engine.evaluation->results[0].perfect, 2);
    EXPECT_TRUE(engine.evaluation->results[0].played);
    EXPECT_FALSE(engine.evaluation->results[1].played);
    EXPECT_EQ(engine.clock.origin, 500.0);
    EXPECT_EQ(session_over(), 0);  // stage 1 of 4
    close_screens();

    // Versus on stage 1 of 2 battle stages: an evaluation that is already finished, game not over.
    ASSERT_EQ(load(chart_json(), song_json, song_json), 1);
    ASSERT_EQ(play_start(0, 0x3 | 0x400, 0, 1, 0, 0, 1, 0, 0, 0.0, 0.0), 1);
    engine.play_session->players[0].result = PlayResult::cleared;
    engine.play_session->players[1].result = PlayResult::cleared;
    EXPECT_EQ(finish_stage(0.0), 1);
    EXPECT_EQ(session_over(), 0);
    EXPECT_EQ(evaluation_done(), 1);
    EXPECT_EQ(engine.totals.points_total, (std::array<int32_t, 2>{50, 50}));
    close_screens();
}

}  // namespace
}  // namespace kro
