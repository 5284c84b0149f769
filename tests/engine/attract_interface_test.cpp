// The attract sequence and the help screen through the engine interface: documents and assets,
// the clock, start presses, results, sounds, and the play state around a game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/shared_engine.h"

namespace kro {
namespace {

class AttractInterface : public test::ClearedEngineTest {};

std::string document(const char* source, const char* image) {
    return std::string("{\"source\":\"") + source + "\",\"layers\":[{\"index\":0,\"name\":\"" + image +
           "\",\"keys\":[{\"tick\":0,\"visible\":1,\"scale\":1,\"alpha\":1},{\"tick\":5000,\"visible\":1}]}]}";
}

int32_t load(const std::string& logo, const std::string& title) {
    return attract_load(logo.data(), static_cast<int32_t>(logo.size()), title.data(), static_cast<int32_t>(title.size()));
}

Engine& fresh_engine(int32_t price) {
    Engine& engine = test::cleared_engine();
    engine.coins.coins_per_credit = price;
    return engine;
}

// Frames until the engaged screen has run `steps` 60 Hz steps since the clock restarted at
// `start` (tick 4k is step k + 1), one step per frame so that no frame reaches the catch-up cap.
void run_steps(double start, int32_t steps) {
    for (int32_t step = 1; step <= steps; ++step)
        engine_tick(start + (4.0 * step - 2.5) * 1000.0 / 240.0, -1.0, 640, 480);
}

TEST_F(AttractInterface, NotEngagedAnswers) {
    fresh_engine(5);
    EXPECT_EQ(attract_take_result(), 0);
    EXPECT_EQ(attract_demo_index(), 0);
    EXPECT_EQ(attract_players(), 0);
    EXPECT_EQ(help_done(), 0);
    stop_play(0.0);
    stop_game(0.0);
}

TEST_F(AttractInterface, LoadParsesBothDocumentsAndQueuesTheirAssets) {
    Engine& engine = fresh_engine(5);
    ASSERT_EQ(load(document("TELVORIN.BGA", "Logo.TGA"), document("START.BGA", "Title.TGA")), 1);
    std::vector<std::string> requests;
    while (const char* request = next_asset_request()) requests.emplace_back(request);
    ASSERT_GE(requests.size(), 5u);
    const auto at = [&requests](const std::string& request) {
        return std::find(requests.begin(), requests.end(), request) - requests.begin();
    };
    EXPECT_LT(at("spr:gamescr"), at("tex:telvorin/logo"));  // the play-screen assets first
    EXPECT_LT(at("tex:telvorin/logo"), at("tex:start/title"));
    // "white" came with the play-screen assets already: each key is queued once.
    EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()),
              (std::vector<std::string>{"tex:intro", "tex:hfont1"}));
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "tex:white"), 1);
    EXPECT_LT(at("tex:start/title"), at("tex:intro"));

    EXPECT_EQ(load("not json", document("START.BGA", "Title.TGA")), 0);
    EXPECT_FALSE(engine.attract_logo_document.has_value());
    EXPECT_TRUE(engine.attract_title_document.has_value());
    EXPECT_EQ(load(document("TELVORIN.BGA", "Logo.TGA"), "{}"), 0);
    EXPECT_TRUE(engine.attract_logo_document.has_value());
    EXPECT_FALSE(engine.attract_title_document.has_value());
}

TEST_F(AttractInterface, LoadEndsASequenceThatDrawsFromTheOldDocuments) {
    Engine& engine = fresh_engine(5);
    ASSERT_EQ(load(document("TELVORIN.BGA", "Logo.TGA"), document("START.BGA", "Title.TGA")), 1);
    attract_start(0.0);
    ASSERT_TRUE(engine.attract.has_value());
    load(document("TELVORIN.BGA", "Logo.TGA"), document("START.BGA", "Title.TGA"));
    EXPECT_FALSE(engine.attract.has_value());
}

TEST_F(AttractInterface, FreePlayGameFromTheTitle) {
    Engine& engine = fresh_engine(0);
    load(document("TELVORIN.BGA", "Logo.TGA"), document("START.BGA", "Title.TGA"));
    attract_start(1000.0);
    EXPECT_EQ(engine.clock.origin, 1000.0);
    run_steps(1000.0, 1);
    ASSERT_EQ(engine.attract->state, attract_state_title);
    input_event(7, 0, 0.0);  // a release is no start press
    input_event(6, 1, 0.0);  // nor is another panel
    input_event(7, 1, 0.0);
    run_steps(1000.0, 2);
    EXPECT_EQ(attract_players(), 2);
    input_event(2, 1, 0.0);
    run_steps(1000.0, 3);
    EXPECT_EQ(attract_players(), 3);
    EXPECT_EQ(attract_take_result(), attract_result_start + 1);
    EXPECT_EQ(attract_take_result(), 0);
    EXPECT_EQ(test::all_sound_events(), (std::vector<uint32_t>{8 | 1 << 8, 8 | 1 << 8}));

    // The host's reaction: a new game with the joined players, then the help screen.
    engine.play_state.stage = 4;
    reset_play_state(attract_players());
    EXPECT_EQ(engine.play_state.players, 3);
    EXPECT_EQ(engine.play_state.slot, 9);
    EXPECT_EQ(play_state_stage(), 0);
    help_start(2000.0);
    EXPECT_EQ(engine.clock.origin, 2000.0);
    EXPECT_EQ(engine.help->players, 3);

    // While the help screen is up the title takes no presses; the help screen does.
    input_event(2, 1, 0.0);
    EXPECT_TRUE(engine.help->press_1);
    EXPECT_FALSE(engine.attract->start_latch_1);
    run_steps(2000.0, 1);
    EXPECT_EQ(engine.help->state, help_fading);
    EXPECT_EQ(test::all_sound_events(), (std::vector<uint32_t>{8 | 1 << 8}));
    run_steps(2000.0, 51);
    EXPECT_EQ(help_done(), 1);

    stop_game(3000.0);
    EXPECT_FALSE(engine.help.has_value());
    EXPECT_EQ(engine.attract->state, attract_state_logo);
    EXPECT_EQ(engine.clock.origin, 3000.0);
    EXPECT_EQ(help_done(), 0);
    close_screens();
}

TEST_F(AttractInterface, DemoAndStopPlay) {
    Engine& engine = fresh_engine(5);
    MachineSettings settings;
    settings.values[setting_demo_sound] = 1;
    engine.machine_settings = settings;
    attract_start(0.0);  // without documents the sequence runs and draws no animation
    engine.attract->next_demo = 6;
    double now = 0.0;
    std::vector<int32_t> results;
    for (int frame = 0; frame < 2000 && engine.attract->state != attract_state_demo; ++frame) {
        now += 1000.0 / 60.0;
        engine_tick(now, -1.0, 640, 480);
        for (int32_t r = attract_take_result(); r != 0; r = attract_take_result()) results.push_back(r - 1);
    }
    EXPECT_EQ(results, (std::vector<int32_t>{attract_result_movie, attract_result_title, attract_result_demo}));
    EXPECT_EQ(attract_demo_index(), 6);
    stop_play(now);
    EXPECT_EQ(engine.attract->state, attract_state_logo);
    EXPECT_EQ(engine.attract->next_demo, 7);
    attract_start(now);  // a fresh sequence
    EXPECT_EQ(engine.attract->next_demo, 0);
    close_screens();
    EXPECT_FALSE(engine.attract.has_value());
}

TEST_F(AttractInterface, SoundsComeInTheEnginesOrder) {
    Engine& engine = fresh_engine(1);
    attract_start(0.0);
    help_start(0.0);
    engine.attract->sounds.events.push_back({8, 1, false});
    engine.help->sounds.events.push_back({9, 1, false});
    service_start();
    engine.service_menu->sounds.events.push_back({30, 0, true});
    insert_coin();
    EXPECT_EQ(test::all_sound_events(), (std::vector<uint32_t>{21, 8 | 1 << 8, 9 | 1 << 8, 30 | 1 << 16}));
    close_screens();
}

}  // namespace
}  // namespace kro
