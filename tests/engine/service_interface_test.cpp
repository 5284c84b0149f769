// The service menu through the engine interface: its textures, buttons, music requests, sounds,
// input, drawing and the settings it hands back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/shared_engine.h"

namespace kro {
namespace {

class ServiceInterface : public test::ClearedEngineTest {};

TEST_F(ServiceInterface, WithoutAMenuTheEntryPointsAnswerNotEngaged) {
    test::cleared_engine();
    service_input(1, 1);
    EXPECT_EQ(service_cd_request(), -1);
    EXPECT_EQ(service_end(), 0);
}

TEST_F(ServiceInterface, PrepareQueuesTheMenuTexturesAndStartTakesThem) {
    Engine& engine = test::cleared_engine();
    service_prepare();
    std::vector<std::string> requests;
    while (const char* request = next_asset_request()) requests.emplace_back(request);
    EXPECT_EQ(requests, (std::vector<std::string>{"tex:hfont1", "tex:white"}));
    set_texture(engine.assets, "hfont1", Texture{5, 256, 256});
    texture_missing("white");
    service_start();
    ASSERT_TRUE(engine.service_menu.has_value());
    EXPECT_EQ(engine.service_menu->font.id, 5);
    EXPECT_FALSE(texture_loaded(engine.service_menu->white));
    close_screens();
    EXPECT_FALSE(engine.service_menu.has_value());
}

TEST_F(ServiceInterface, ButtonsSoundsAndMusicRequests) {
    Engine& engine = test::cleared_engine();
    service_start();
    insert_coin();                      // the engine's own sound comes first
    service_input(0, 1);                // TEST: stop sound, stop music, next row
    EXPECT_TRUE(engine.service_menu->test_held);
    service_input(0, 0);
    EXPECT_FALSE(engine.service_menu->test_held);
    service_input(2, 1);
    EXPECT_TRUE(engine.service_menu->clear_held);
    EXPECT_EQ(engine.service_menu->rows[0], 1);
    service_input(1, 0);                // a released SERVICE does nothing
    service_input(7, 1);                // nor does an unknown button
    EXPECT_EQ(engine.service_menu->page, 0);
    EXPECT_EQ(service_cd_request(), 0);
    EXPECT_EQ(service_cd_request(), -1);
    EXPECT_EQ(test::all_sound_events(), (std::vector<uint32_t>{0, 255}));

    for (int i = 0; i < 4; ++i) service_input(0, 1);  // down to SOUND TEST
    service_input(1, 1);
    EXPECT_EQ(service_cd_request(), 0);
    service_input(1, 1);  // CD
    EXPECT_EQ(service_cd_request(), 1);
    service_input(0, 1);
    service_input(1, 1);  // EFFECT 1, looped on voice 0
    EXPECT_EQ(test::all_sound_events(), (std::vector<uint32_t>{255, 255, 255, 255, 255, 1 | 1 << 16}));
    close_screens();
}

TEST_F(ServiceInterface, PanelsReachTheMenuAndItIsDrawnFirst) {
    Engine& engine = test::cleared_engine();
    set_texture(engine.assets, "white", Texture{6, 2, 2});
    service_start();
    input_event(7, 1, 0.0);
    input_event(3, 1, 0.0);
    input_event(3, 0, 0.0);
    EXPECT_TRUE(engine.service_menu->panels[7]);
    EXPECT_FALSE(engine.service_menu->panels[3]);
    engine.service_menu->page = 3;
    engine_tick(1000.0, -1.0, 640, 480);  // no GL here: the draw list is what is checked
    EXPECT_EQ(engine.draw_list.vertices_2d.size(), 72u * 6u);
    close_screens();
}

TEST_F(ServiceInterface, EndTakesTheSavedSettingsNotTheWorkingOnes) {
    Engine& engine = test::cleared_engine();
    const int32_t values[] = {0, 1, 1, 1, 0, 3, 4, 2, 0, 0, 9, 9};
    set_machine_settings(values, 12);
    service_start();
    for (int i = 0; i < 4; ++i) service_input(0, 1);
    service_input(1, 1);  // COIN OPTION
    service_input(1, 1);  // COIN SETTING 3 -> 4, not saved
    for (int i = 0; i < 3; ++i) service_input(0, 1);
    service_input(1, 1);  // EXIT drops the edit
    EXPECT_EQ(service_end(), 0);  // still open: only the main page's EXIT ends it
    service_input(1, 1);  // opens COIN OPTION again, still on its EXIT row
    service_input(0, 1);  // round to COIN SETTING
    service_input(1, 1);  // 3 -> 4
    service_input(1, 1);  // 4 -> 5
    service_input(0, 1);
    service_input(0, 1);
    service_input(1, 1);  // SAVE AND EXIT
    engine.service_menu->working.values[1] = 2;  // an unsaved edit is not taken
    for (int i = 0; i < 2; ++i) service_input(0, 1);
    ASSERT_EQ(engine.service_menu->rows[0], 6);
    service_input(1, 1);  // EXIT
    EXPECT_EQ(service_end(), 1);
    EXPECT_FALSE(engine.service_menu.has_value());
    EXPECT_EQ(machine_setting(5), 5);
    EXPECT_EQ(machine_setting(1), 1);
    EXPECT_EQ(machine_setting(10), 9);
    EXPECT_EQ(service_end(), 0);
    set_machine_settings(nullptr, 0);
}

}  // namespace
}  // namespace kro
