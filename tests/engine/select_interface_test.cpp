// The select screen inside the engine: loading the selection, the stage counter, ticks and input
// through the frame, events and sounds through the interface, and the choice the host reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "screens/select_fixture.h"

namespace kro {
namespace {

const std::string animation = R"({"source":"SEL.BGA","strt":0,"layers":[{"index":0,"name":"pic.tga","keys":[{"tick":0,"visible":1},{"tick":9,"visible":1}]}]})";

int32_t load_selection(const std::string& stage_cfg, const std::string& mode = animation) {
    return select_load(stage_cfg.data(), static_cast<int32_t>(stage_cfg.size()), mode.data(),
                       static_cast<int32_t>(mode.size()), animation.data(), static_cast<int32_t>(animation.size()),
                       animation.data(), static_cast<int32_t>(animation.size()), animation.data(),
                       static_cast<int32_t>(animation.size()));
}

std::vector<std::string> all_requests() {
    std::vector<std::string> requests;
    while (const char* request = next_asset_request()) requests.emplace_back(request);
    return requests;
}

std::vector<int32_t> all_events() {
    std::vector<int32_t> events;
    while (const int32_t event = select_take_event()) events.push_back(event);
    return events;
}

std::vector<uint32_t> all_sounds() {
    std::vector<uint32_t> sounds;
    for (uint32_t s = poll_sound_event(); s != no_sound_event; s = poll_sound_event()) sounds.push_back(s);
    return sounds;
}

// A fresh game: no screens, the default coins, flags and machine settings.
Engine& fresh_engine(int32_t players, int32_t stage) {
    engine_create();
    Engine& engine = *current_engine();
    close_screens();
    all_requests();
    all_sounds();
    engine.machine_settings = MachineSettings{};
    engine.coins = CoinState{};
    engine.unlock_all = false;
    engine.song_substitution = false;
    engine.play_state = PlayState{};
    engine.play_state.players = players;
    engine.play_state.stage = stage;
    return engine;
}

// Host time after `steps` select steps since the clock's restart at 0 (four ticks a step).
double after_steps(int32_t steps) { return (steps * 4) * 1000.0 / 240 + 0.001; }

// Frames of one step each up to `steps` steps since the restart (a frame runs at most 60 ticks).
void run_to(int32_t steps) {
    const double target = after_steps(steps);
    for (double now = current_engine()->clock.origin; ; now += 1000.0 / 60) {
        engine_tick(std::min(now, target), -1.0, 640, 480);
        if (now >= target) return;
    }
}

TEST(SelectInterface, LoadNeedsAllFiveTexts) {
    Engine& engine = fresh_engine(1, 0);
    EXPECT_EQ(load_selection("MODE_NAME x\n"), 0);  // no track: refused
    EXPECT_FALSE(engine.stage_config);
    EXPECT_TRUE(engine.select_mode_document);
    EXPECT_TRUE(all_requests().empty());
    select_start(0.0);
    EXPECT_FALSE(engine.select);
    EXPECT_EQ(select_take_event(), 0);

    EXPECT_EQ(load_selection(test::select_config_text(), "{"), 0);
    EXPECT_FALSE(engine.select_mode_document);

    ASSERT_EQ(load_selection(test::select_config_text()), 1);
    const std::vector<std::string> requests = all_requests();
    // The play screen's assets for the first document, then its layer image, and each later
    // document's image.
    EXPECT_NE(std::find(requests.begin(), requests.end(), "spr:gamescr"), requests.end());
    EXPECT_NE(std::find(requests.begin(), requests.end(), "tex:sel/pic"), requests.end());
}

TEST(SelectInterface, StageCounterAndOneScreen) {
    Engine& engine = fresh_engine(1, 0);
    ASSERT_EQ(load_selection(test::select_config_text()), 1);
    select_start(100.0);
    select_start(200.0);
    EXPECT_EQ(engine.play_state.stage, 2);
    ASSERT_TRUE(engine.select);
    EXPECT_EQ(engine.select->state, select_state_song);  // the second stage opens on the songs
    EXPECT_EQ(engine.clock.origin, 200.0);
    EXPECT_EQ(all_events(), std::vector<int32_t>{select_event_music_stop + 1});
    select_stop();
    EXPECT_FALSE(engine.select);
}

TEST(SelectInterface, FirstStageOpensTheModeSelectWithItsMusic) {
    Engine& engine = fresh_engine(1, 0);
    ASSERT_EQ(load_selection(test::select_config_text()), 1);
    select_start(0.0);
    EXPECT_EQ(engine.play_state.stage, 1);
    EXPECT_EQ(all_events(), std::vector<int32_t>{1});
    EXPECT_EQ(select_music_track(), 4);
}

TEST(SelectInterface, ChoiceThroughTheFrameAndTheTitleCard) {
    Engine& engine = fresh_engine(1, 1);
    ASSERT_EQ(load_selection(test::select_config_text()), 1);
    all_requests();
    select_start(0.0);
    run_to(13);  // past the opening
    all_events();
    all_sounds();

    // Nothing chosen yet: the choice reads as nothing.
    EXPECT_STREQ(select_step_file(0), "");
    EXPECT_EQ(select_song_level(), 0);
    select_show_title();
    EXPECT_EQ(engine.select->state, select_state_song);

    // Up-right twice picks slot 1 of stage 2's group; a release passes through as well.
    input_event(3, 1, after_steps(13));
    input_event(3, 0, after_steps(13));
    run_to(14);
    EXPECT_EQ(all_sounds(), (std::vector<uint32_t>{3u | 2u << 8, 255u | 3u << 8, 255u | 6u << 8}));
    EXPECT_FALSE(engine.select->held[3]);
    input_event(3, 1, after_steps(14));
    run_to(15);
    run_to(45);
    EXPECT_EQ(all_events(), (std::vector<int32_t>{4, 4, 4, 5}));

    EXPECT_STREQ(select_step_file(0), "l0g1s1_1");
    EXPECT_STREQ(select_step_file(1), "track5");
    EXPECT_EQ(select_song_level(), 1);
    EXPECT_EQ(play_state_mode_options(), 0);
    EXPECT_EQ(play_state_stage_players(), 1);
    EXPECT_EQ(engine.play_state.slot, 1);

    select_preload_titles();
    EXPECT_EQ(all_requests(), (std::vector<std::string>{"tex:title/title5_1", "tex:title/title5_2", "tex:title/title5_3",
                                                        "tex:title/title5_4", "tex:title/title5_5"}));
    select_show_title();
    EXPECT_EQ(engine.select->state, select_state_title_card);
    run_to(144);
    EXPECT_TRUE(all_events().empty());
    run_to(146);
    EXPECT_EQ(all_events(), std::vector<int32_t>{6});

    select_stop();
    EXPECT_EQ(select_music_track(), 0);
    EXPECT_STREQ(select_step_file(0), "");
    EXPECT_EQ(select_song_level(), 0);
}

TEST(SelectInterface, PlayStateWordsForTheStage) {
    Engine& engine = fresh_engine(3, 1);
    engine.play_state.play_mode = 7;
    engine.play_state.category = 1;
    engine.play_state.options = {0x1040, 0x2000};
    EXPECT_EQ(play_state_mode_options(), 0x4);
    EXPECT_EQ(play_state_stage_players(), 1);
    EXPECT_EQ(play_state_options(0), 0x1040);
    EXPECT_EQ(play_state_options(1), 0x2000);
    EXPECT_EQ(play_state_options(2), 0);
}

TEST(SelectInterface, EvaluationLeadsTheDispatchButTheSelectStillHearsThePads) {
    Engine& engine = fresh_engine(1, 1);
    ASSERT_EQ(load_selection(test::select_config_text()), 1);
    select_start(0.0);
    EXPECT_EQ(first_engaged_screen(engine), ScreenSlot::select);
    engine.evaluation = start_evaluation({StageResult{}, StageResult{}}, AssetLibrary{}, false, false, false);
    EXPECT_EQ(first_engaged_screen(engine), ScreenSlot::evaluation);
    input_event(0, 1, 0.0);
    EXPECT_TRUE(engine.select->held[0]);
    engine.evaluation.reset();

    // A play session under the select screen gets no pad events; without the select screen it does.
    engine.play_session.emplace();
    input_event(3, 1, 0.0);
    EXPECT_TRUE(engine.play_session->input_queue.empty());
    select_stop();
    input_event(3, 1, 0.0);
    EXPECT_EQ(engine.play_session->input_queue.size(), 1u);
    close_screens();
    EXPECT_FALSE(engine.play_session);
}

TEST(SelectInterface, CountersRiseInTheMachineSettings) {
    Engine& engine = fresh_engine(3, 1);
    engine.machine_settings.values[setting_clear_condition_1] = 29;
    engine.play_state.play_mode = 1;
    engine.play_state.slot = 0;
    engine.play_state.grade_rank = 1;
    ASSERT_EQ(load_selection(test::select_config_text()), 1);
    select_start(0.0);  // stage 2 of four: group 4
    EXPECT_EQ(machine_setting(setting_clear_condition_1), 30);
    set_unlock_all(1);
    select_start(0.0);  // unlock all counts nothing
    EXPECT_EQ(machine_setting(setting_clear_condition_1), 30);
    set_unlock_all(0);
}

}  // namespace
}  // namespace kro
