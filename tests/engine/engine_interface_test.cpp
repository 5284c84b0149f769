// The flat interface: answers before the engine exists, and the settings and asset entry points.
// The engine is created once per process and never destroyed, so each test sets what it reads.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_interface.h"

namespace kro {
namespace {

// Calls engine_create on every use and expects current_engine to hand back one shared engine each
// time. The engine then carries state from test to test, so every test first sets or drains
// whatever it later checks.
Engine& engine() {
    engine_create();  // without an OpenGL context the renderer does not start; the engine exists all the same
    Engine* created = current_engine();
    EXPECT_NE(created, nullptr);
    return *created;
}

// Pops requests until next_asset_request returns null, so the queue is empty whatever earlier
// tests left in it.
void drain_requests() {
    while (next_asset_request() != nullptr) {
    }
}

// Each returned pointer is copied into a std::string at once, because the text is only expected to
// last until the next call (see ReturnedRequestTextLivesUntilTheNextCall).
std::vector<std::string> all_requests() {
    std::vector<std::string> requests;
    while (const char* request = next_asset_request()) requests.emplace_back(request);
    return requests;
}

// Runs in a fresh process in which nothing has created the engine yet.
void check_answers_without_engine() {
    // Exit code 3 marks a child that already had an engine, which keeps that case apart from a
    // wrong answer (code 1).
    if (current_engine() != nullptr) std::exit(3);
    // The answers expected with no engine: no frame due even at a far time, 0xFFFFFFFF as the
    // empty sound poll, no request, setting 0, and still a count of 12.
    bool ok = frame_due(1e9) == 0 && poll_sound_event() == 0xFFFFFFFFu && next_asset_request() == nullptr &&
              machine_setting(0) == 0 && machine_setting_count() == 12;
    // None of the following calls may create the engine or fail; the check at the end confirms the
    // engine still does not exist after all of them.
    engine_tick(0.0, -1.0, 640, 480);
    input_event(2, 1, 0.0);
    insert_coin();
    set_coin_mode(1, 1);
    add_credits(3);
    provide_texture("white", 1, 1);
    texture_missing("a");
    provide_sprite("s", "T a 0 0 1 1 0 0 1 1", 19);
    sprite_missing("s");
    const uint8_t bytes[] = {1, 2};
    add_dancer_file("rage.3dm", bytes, 2);
    close_screens();
    set_audio_offset(40);
    const int32_t values[] = {1};
    set_machine_settings(values, 1);
    set_wide(1);
    set_scene_opacity(50);
    set_unlock_all(1);
    set_song_substitution(1);
    ok = ok && current_engine() == nullptr;
    // The result leaves the child only through its exit code, which EXPECT_EXIT matches against 0;
    // the empty pattern places no demand on stderr.
    std::exit(ok ? 0 : 1);
}

TEST(EngineInterfaceDeathTest, EveryEntryPointAnswersNotEngagedBeforeCreation) {
    // The threadsafe style re-runs the test binary for the child, so the child starts in a new
    // process where no earlier test has created the shared engine.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(check_answers_without_engine(), testing::ExitedWithCode(0), "");
}

TEST(EngineInterface, CreationKeepsOneEngineWithItsDefaults) {
    Engine& first = engine();
    engine_create();
    EXPECT_EQ(current_engine(), &first);

    // A local Engine shows the defaults without touching the shared one, which earlier tests may
    // have changed.
    const Engine fresh;
    EXPECT_EQ(fresh.coins.coins_per_credit, 5);
    EXPECT_EQ(fresh.renderer.opacity, 1.0f);
    EXPECT_EQ(fresh.renderer.position_2d, -1);
    EXPECT_EQ(fresh.renderer.opacity_3d, -1);
    // Index 6 defaults to 4, which set_machine_settings with a count of 0 brings back at the end
    // of SettingsEntryPoints.
    EXPECT_EQ(fresh.machine_settings.values, (std::array<int32_t, 12>{0, 1, 1, 1, 0, 5, 4, 2, 0, 0, 0, 0}));
}

TEST(EngineInterface, EachTickStartsFromAnEmptyDrawList) {
    Engine& e = engine();
    // Both the 2D and 3D sides are filled by hand, so an empty list after the tick proves the tick
    // cleared them itself.
    close_screens();  // nothing engaged draws anything
    const Vertex2D corner{0, 0, 0, 0, 1, 1, 1, 1};
    append_quad(e.draw_list, 1, corner, corner, corner, corner);
    e.draw_list.vertices_3d.resize(3);
    e.draw_list.batches_3d.resize(1);
    // A music position of -1 stands for no music, as in the clock tests.
    engine_tick(1000.0, -1.0, 640, 480);
    EXPECT_TRUE(e.draw_list.vertices_2d.empty());
    EXPECT_TRUE(e.draw_list.batches_2d.empty());
    EXPECT_TRUE(e.draw_list.vertices_3d.empty());
    EXPECT_TRUE(e.draw_list.batches_3d.empty());
}

TEST(EngineInterface, SettingsEntryPoints) {
    Engine& e = engine();
    struct Opacity {
        int32_t percent;
        float opacity;
    };
    // The percentage becomes a fraction clamped to 0..1: 55 gives 0.55, 150 gives 1 and -20 gives
    // 0. The last case leaves full opacity for later tests.
    for (const Opacity& c : {Opacity{55, 0.55f}, Opacity{150, 1.0f}, Opacity{-20, 0.0f}, Opacity{100, 1.0f}}) {
        set_scene_opacity(c.percent);
        EXPECT_FLOAT_EQ(e.renderer.opacity, c.opacity) << c.percent;
    }
    // Any non-zero value turns wide on: 2 reads as true.
    set_wide(2);
    EXPECT_TRUE(e.renderer.wide);
    set_wide(0);
    EXPECT_FALSE(e.renderer.wide);
    // The audio offset stays within what the calibration can measure.
    const struct {
        int32_t given;
        int32_t kept;
    } offsets[] = {{-35, -35}, {400, 400}, {401, 400}, {INT32_MAX, 400}, {-150, -150}, {-151, -150}, {INT32_MIN, -150}};
    for (const auto& c : offsets) {
        set_audio_offset(c.given);
        EXPECT_EQ(e.audio_offset, c.kept) << c.given;
    }
    set_unlock_all(7);
    set_song_substitution(0);
    EXPECT_TRUE(e.unlock_all);
    EXPECT_FALSE(e.song_substitution);

    const int32_t values[] = {1, 2, 3, 0, 1, 10, 5};
    // Only seven values are given, so index 7 keeps its default of 2. Indices 12 and -1 lie
    // outside the 12 settings and read 0.
    set_machine_settings(values, 7);
    EXPECT_EQ(machine_setting_count(), 12);
    EXPECT_EQ(machine_setting(6), 5);
    EXPECT_EQ(machine_setting(7), 2);
    EXPECT_EQ(machine_setting(12), 0);
    EXPECT_EQ(machine_setting(-1), 0);
    // A count of 0 restores the defaults, so index 6 goes from 5 back to 4.
    set_machine_settings(values, 0);
    EXPECT_EQ(machine_setting(6), 4);
}

TEST(EngineInterface, CoinsReachTheHostAsSoundEvents) {
    Engine& e = engine();
    // Empties the sound queue so the events below are the only ones in it.
    while (poll_sound_event() != 0xFFFFFFFFu) {
    }
    e.coins.coins = 0;
    set_coin_mode(2, 0);
    // Two coins under this mode queue event 0 and then 21, and add_credits(3) then lifts the coin
    // count from 2 to 8.
    insert_coin();
    insert_coin();
    EXPECT_EQ(poll_sound_event(), 0u);
    EXPECT_EQ(poll_sound_event(), 21u);
    EXPECT_EQ(poll_sound_event(), 0xFFFFFFFFu);
    add_credits(3);
    EXPECT_EQ(e.coins.coins, 8);
    // Under this mode the coin is not counted and no sound is queued, and the engine reports
    // no_charge.
    set_coin_mode(0, 1);
    insert_coin();
    EXPECT_EQ(e.coins.coins, 8);
    EXPECT_EQ(poll_sound_event(), 0xFFFFFFFFu);
    EXPECT_TRUE(e.coins.no_charge);
}

TEST(EngineInterface, AssetRequestsAndAnswers) {
    Engine& e = engine();
    drain_requests();
    // A request is lowercased, loses its extension and is prefixed with its kind and scope: "Song"
    // with "Logo.SPR" becomes "spr:song/logo". An empty scope leaves no slash: "tex:white".
    request_sprite(e.assets, "Song", "Logo.SPR");
    request_texture(e.assets, "", "white");
    ASSERT_EQ(all_requests(), (std::vector<std::string>{"spr:song/logo", "tex:white"}));
    EXPECT_EQ(next_asset_request(), nullptr);

    // Answering the sheet queues its frame images under the sheet's scope, once each.
    const std::string definition = "TYPE ANI\nT a.tga 0 0 8 8 0 0 8 8\nT A.TGA 8 0 8 8 0 0 8 8\nT b.tga 0 0 1 1 0 0 1 1";
    // a.tga and A.TGA fold to the same name, so three frames yield only two texture requests.
    provide_sprite("song/logo", definition.data(), static_cast<int32_t>(definition.size()));
    EXPECT_EQ(all_requests(), (std::vector<std::string>{"tex:song/a", "tex:song/b"}));
    const SpriteSheet* sheet = find_sprite(e.assets, "song", "logo");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->type, sprite_type_ani);
    EXPECT_EQ(sheet->frames.size(), 3u);

    // An answer of missing stores the asset as absent, so both finds come back empty.
    texture_missing("song/a");
    EXPECT_FALSE(find_texture(e.assets, "song", "a"));
    sprite_missing("song/logo");
    EXPECT_EQ(find_sprite(e.assets, "song", "logo"), nullptr);
    request_sprite(e.assets, "song", "logo");  // missing stays missing: not asked again
    EXPECT_EQ(next_asset_request(), nullptr);

    // A length that cannot be right is taken as no text: an empty sheet, stored as loaded.
    provide_sprite("broken", definition.data(), -4);
    ASSERT_NE(find_sprite(e.assets, "", "broken"), nullptr);
    EXPECT_TRUE(find_sprite(e.assets, "", "broken")->frames.empty());
}

TEST(EngineInterface, ReturnedRequestTextLivesUntilTheNextCall) {
    Engine& e = engine();
    drain_requests();
    // Requests come back in the order they were queued.
    request_texture(e.assets, "t", "one");
    request_texture(e.assets, "t", "two");
    const char* first = next_asset_request();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "tex:t/one");
    const std::string kept = first;  // the host copies what it keeps
    EXPECT_STREQ(next_asset_request(), "tex:t/two");
    EXPECT_EQ(kept, "tex:t/one");
    EXPECT_EQ(next_asset_request(), nullptr);
}

TEST(EngineInterface, DancerFilesAreStoredByName) {
    Engine& e = engine();
    const uint8_t mesh[] = {'m', 0, 'x'};
    const uint8_t motion[] = {1, 2, 3};
    // Which field a file lands in follows its exact name. "rage.3dm" fills the mesh, while the
    // upper-case name lands among the motions.
    add_dancer_file("rage.3dm", mesh, 3);
    add_dancer_file("RAGE.3DM", motion, 3);  // names are case-sensitive: this one is a motion file
    add_dancer_file("b00a.mcf", motion, 2);
    add_dancer_file("b00a.mcf", motion, 3);  // a second file of one name replaces the first
    // A null pointer with a non-zero length leaves the camera empty.
    add_dancer_file("nonstop.cam", nullptr, 5);
    // The length argument of 3 keeps the embedded zero byte in the comparison.
    EXPECT_EQ(e.dancer_files.mesh, std::string("m\0x", 3));
    EXPECT_EQ(e.dancer_files.camera, "");
    EXPECT_EQ(e.dancer_files.motions.at("RAGE.3DM"), std::string("\1\2\3"));
    EXPECT_EQ(e.dancer_files.motions.at("b00a.mcf"), std::string("\1\2\3"));
}

}  // namespace
}  // namespace kro
