// The play mode's game flow over the real engine and the imported playable game, on an offscreen
// window: scripted key events go through SDL's queue and the frame shell, and host time is moved
// on by one 60 Hz frame per frame, so a whole game takes a few seconds of test time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "desktop/files.h"
#include "desktop/frame_shell.h"
#include "desktop/game_window.h"
#include "desktop/host_clock.h"
#include "desktop/play_mode.h"
#include "desktop/settings.h"
#include "engine/assets/asset_library.h"
#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "gl_window.h"
#include "playable_library.h"
#include "screens/service_menu.h"
#include "support/temp_folder.h"

namespace kro::desktop {
namespace {

namespace fs = std::filesystem;

// Default key map: coin 1 "5", player 1 centre "S", up-left "Q", player 2 centre "K", test F2,
// service F3.
constexpr SDL_Scancode key_coin = SDL_SCANCODE_5;
constexpr SDL_Scancode key_centre = SDL_SCANCODE_S;
constexpr SDL_Scancode key_centre_2 = SDL_SCANCODE_K;  // player 2's centre
constexpr SDL_Scancode key_up_left = SDL_SCANCODE_Q;
constexpr SDL_Scancode key_test = SDL_SCANCODE_F2;
constexpr SDL_Scancode key_service = SDL_SCANCODE_F3;

class PlayFlowGl : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string log;
        data_ = kro::test::playable_data_folder(log);
        ASSERT_FALSE(data_.empty()) << log;
        kro::test::open_gl_window(window_app_, 640, 480);
    }
    static void TearDownTestSuite() {
        close_screens();
        kro::test::close_gl_window(window_app_);
    }

    // A play mode over a copy of the settings file with the given machine settings, on the
    // imported library or on `data` (a copy with documents removed).
    void start(std::vector<int32_t> machine, fs::path data = {}) {
        Settings settings;
        settings.machine = std::move(machine);
        start_with(settings, data);
    }
    void start_with(const Settings& settings, fs::path data = {}) {
        if (data.empty()) data = data_;
        ASSERT_TRUE(window_app_ && window_app_->window);
        close_screens();
        // The engine lives as long as the process: what an earlier test left in it goes, so that
        // each test starts without coins or a setup screen in front and builds its dancer from
        // its own library.
        Engine* engine = current_engine();
        ASSERT_NE(engine, nullptr);
        engine->calibration.reset();
        engine->key_mapping.reset();
        engine->coins = CoinState{};
        engine->dancer.reset();
        mode_ = std::make_unique<PlayMode>();
        mode_->folders = {settings_.path() / "settings.json", data / "library", data / "sfx"};
        ASSERT_TRUE(save_settings_to(mode_->folders.settings_file, settings));
        App& app = mode_->app;
        app.window = window_app_->window;
        start_host_clock(app);
        ASSERT_EQ(start_play_mode(*mode_, false), 0);
        steps_.handle_event = [this](App&, const SDL_Event& event) { handle_play_event(*mode_, event); };
        steps_.music_position = [](App& a) { return play_music_position(a); };
        steps_.after_tick = [this](App&) { run_flow_reactions(*mode_); };
        poll_ = host_now_ms(app);
    }
    void TearDown() override {
        if (mode_) mode_->app.window = nullptr;  // the suite's window
    }

    // One 60 Hz frame later in host time.
    void frame() {
        App& app = mode_->app;
        app.counter_base -= uint64_t(SDL_GetPerformanceFrequency() / 60);
        app.vsync_pacing = true;  // every call ticks: time is ours
        poll_ = run_frame(app, steps_, poll_);
        ++frames_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void key(SDL_Scancode code, bool pressed, bool repeat = false) {
        SDL_Event event{};
        event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = code;
        event.key.windowID = SDL_GetWindowID(mode_->app.window);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // A press held for three frames.
    void tap(SDL_Scancode code) {
        key(code, true);
        frames(3);
        key(code, false);
        frames(3);
    }
    // Runs frames until `done` holds, at most `limit` frames; whether it held.
    bool run_until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // Plays the stage by stepping on the centre panel every six frames until it is over.
    bool play_stage() {
        App& app = mode_->app;
        for (int i = 0; i < 60 * 40 && app.stage_running; ++i) tap(key_centre);
        return !app.stage_running;
    }

    // With SHOW HELP off: one coin, one start, then the first mode and its first song. Returns once
    // the select screen has handed over the song, whether the stage started or not.
    void choose_first_song() {
        tap(key_coin);
        tap(key_centre);  // one credit: player 1 plays alone at once
        ASSERT_TRUE(run_until([&] { return app().phase == 2; }, 300)) << "no game started";
        frames(60);
        tap(key_up_left);  // the first mode, chosen by a second press
        tap(key_up_left);
        frames(240);
        tap(key_up_left);  // the first song
        tap(key_up_left);
        ASSERT_TRUE(run_until([&] { return app().phase != 2; }, 60 * 30)) << "no song was chosen";
    }

    // TEST walks the service menu's main page to EXIT, SERVICE chooses it.
    void leave_service_menu() {
        for (int i = 1; i < service_row_count(service_page_main); ++i) tap(key_test);
        tap(key_service);
        ASSERT_TRUE(run_until([&] { return !app().service_active; }, 60));
    }

    App& app() { return mode_->app; }

    // A copy of the imported data folder in `folder` with one library file removed, or replaced
    // by `text` when that is set.
    static fs::path damaged_copy(const kro::test::TempFolder& folder, const char* file, const char* text = nullptr) {
        const fs::path copy = folder.path() / "Data";
        fs::copy(data_, copy, fs::copy_options::recursive);
        if (file && text) {
            EXPECT_TRUE(write_file(copy / "library" / file, std::string(text)));
        } else if (file) {
            fs::remove(copy / "library" / file);
        }
        return copy;
    }

    static fs::path data_;
    static std::unique_ptr<App> window_app_;
    kro::test::TempFolder settings_;
    std::unique_ptr<PlayMode> mode_;
    FrameSteps steps_;
    double poll_ = 0.0;
    int frames_ = 0;
};
fs::path PlayFlowGl::data_;
std::unique_ptr<App> PlayFlowGl::window_app_;

// Machine settings: GAME MODE, DIFFICULTY, STAGE BREAK, SHOW HELP, DEMO SOUND, COIN SETTING,
// STAGE NUMBER, BATTLE STAGE NUMBER, LANGUAGE, reserved, two CLEAR CONDITION counters.
const std::vector<int32_t> two_stages = {0, 1, 1, 1, 0, 1, 2, 2, 0, 0, 0, 0};
const std::vector<int32_t> no_help = {0, 1, 1, 0, 0, 1, 2, 2, 0, 0, 0, 0};

TEST_F(PlayFlowGl, AWholeGameFromCoinToTheLastEvaluationAndBackToTheTitle) {
    start(two_stages);
    EXPECT_TRUE(app().title_prepared);
    EXPECT_TRUE(app().selection_ready);
    EXPECT_TRUE(app().dancer_available);
    frames(30);

    // Coin, then start twice: the help screen (SHOW HELP is on); a start press ends it.
    tap(key_coin);
    tap(key_centre);
    tap(key_centre);
    ASSERT_TRUE(run_until([&] { return app().phase == 1; }, 300)) << "no game started";
    frames(30);
    tap(key_centre);
    ASSERT_TRUE(run_until([&] { return app().phase == 2; }, 600)) << "the help screen did not end";

    for (int stage = 1; stage <= 2; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        EXPECT_EQ(play_state_stage(), stage);
        frames(60);
        if (stage == 1) {  // the mode select: up-left twice chooses the first mode
            tap(key_up_left);
            tap(key_up_left);
            frames(240);
        }
        tap(key_up_left);  // the first song, chosen by a second press
        tap(key_up_left);
        ASSERT_TRUE(run_until([&] { return app().stage_running; }, 60 * 30)) << "the stage did not start";
        EXPECT_EQ(app().phase, 3);
        ASSERT_TRUE(play_stage()) << "the stage did not end";
        ASSERT_TRUE(app().evaluation_pending) << "the stage was not cleared";
        EXPECT_TRUE(app().held_pads.empty());
        ASSERT_TRUE(run_until([&] { return !app().evaluation_pending; }, 60 * 30)) << "the evaluation did not end";
    }
    // After the last stage's evaluation the game is over: back to the attract sequence.
    EXPECT_EQ(app().phase, 0);
    EXPECT_TRUE(app().title_prepared);
    EXPECT_TRUE(app().keep_running);
}

TEST_F(PlayFlowGl, TestOpensTheServiceMenuAndLeavingItReturnsToTheTitle) {
    start(two_stages);
    tap(key_coin);
    tap(key_centre);
    tap(key_centre);
    ASSERT_TRUE(run_until([&] { return app().phase == 1; }, 300));
    tap(key_test);
    EXPECT_TRUE(app().service_active);
    EXPECT_FALSE(app().title_prepared);
    EXPECT_EQ(app().phase, 0);
    EXPECT_EQ(help_done(), 0);  // the game's screens are gone

    leave_service_menu();
    EXPECT_TRUE(app().title_prepared);
    EXPECT_TRUE(app().keep_running);
    EXPECT_EQ(app().phase, 0);
    // The menu's settings were saved.
    const Settings saved = load_settings_from(mode_->folders.settings_file);
    ASSERT_TRUE(saved.machine);
    EXPECT_EQ(saved.machine->size(), 12u);
}

TEST_F(PlayFlowGl, LeavingTheServiceMenuInEventModeAddsTwoCredits) {
    for (const int32_t game_mode : {0, 1}) {
        SCOPED_TRACE(game_mode);
        std::vector<int32_t> machine = two_stages;
        machine[0] = game_mode;  // 1: EVENT
        machine[5] = 3;          // coins per credit
        start(machine);
        frames(5);
        tap(key_test);
        ASSERT_TRUE(app().service_active);
        leave_service_menu();
        EXPECT_EQ(current_engine()->coins.coins, game_mode == 1 ? 6 : 0);
        EXPECT_EQ(current_engine()->coins.no_charge, game_mode == 1);
    }
}

TEST_F(PlayFlowGl, TheServiceMenuOpenedDuringAStageDropsItAndForgetsHeldPads) {
    start(no_help);
    choose_first_song();
    ASSERT_TRUE(app().stage_running);
    key(key_centre, true);
    frames(2);
    ASSERT_EQ(app().held_pads.count(2), 1u);
    key(key_test, true);
    frame();
    EXPECT_TRUE(app().service_active);
    EXPECT_FALSE(app().stage_running);
    EXPECT_FALSE(app().evaluation_pending);
    EXPECT_TRUE(app().held_pads.empty());
    EXPECT_EQ(app().phase, 0);
    EXPECT_FALSE(current_engine()->play_session);
}

// The song's documents are read when the select screen hands it over. A remix or battle song plays
// on an empty animation; a missing music track only means silence; anything else missing or broken
// leads back to the attract sequence without a word.
TEST_F(PlayFlowGl, ASongThatCannotStartGoesBackToTheTitleQuietly) {
    const auto each_chart = [](const fs::path& library, const std::function<void(const fs::path&)>& act) {
        for (const fs::directory_entry& entry : fs::directory_iterator(library / "charts")) {
            if (entry.path().filename().string().rfind("alpha", 0) == 0) act(entry.path());
        }
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path& library)> change;
        bool starts;
        bool music;
    };
    const Case cases[] = {
        {"as imported", [](const fs::path&) {}, true, true},
        {"a battle song without its animation",
         [](const fs::path& library) {
             std::string config = read_file(library / "stage.cfg").value_or("");
             const size_t at = config.find("TRACK 1 ALPHA");
             ASSERT_NE(at, std::string::npos);
             config.replace(at, 13, "TRACK 1 BATALPHA");
             ASSERT_TRUE(write_file(library / "stage.cfg", config));
             ASSERT_TRUE(fs::remove(library / "bga" / "alpha.json"));
         },
         true, true},
        {"no music", [](const fs::path& library) { ASSERT_TRUE(fs::remove(library / "wav" / "track02.wav")); }, true,
         false},
        {"no chart", [&](const fs::path& library) { each_chart(library, [](const fs::path& f) { fs::remove(f); }); },
         false, false},
        {"a chart that is not JSON",
         [&](const fs::path& library) {
             each_chart(library, [](const fs::path& f) { ASSERT_TRUE(write_file(f, std::string("not json"))); });
         },
         false, false},
        {"no song animation", [](const fs::path& library) { ASSERT_TRUE(fs::remove(library / "bga" / "alpha.json")); },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kro::test::TempFolder folder;
        const fs::path copy = damaged_copy(folder, nullptr);
        c.change(copy / "library");
        start(no_help, copy);
        testing::internal::CaptureStderr();
        choose_first_song();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "");
        EXPECT_EQ(app().stage_running, c.starts);
        EXPECT_EQ(app().stage_music, c.music);
        EXPECT_EQ(app().phase, c.starts ? 3 : 0);
        EXPECT_FALSE(app().evaluation_pending);
        EXPECT_TRUE(app().title_prepared);
        EXPECT_TRUE(app().keep_running);
        EXPECT_FALSE(current_engine()->select);  // the select screen is gone either way
    }
}

TEST_F(PlayFlowGl, EscapeLeavesForTheLauncherAndClosingTheWindowDoesNot) {
    start(two_stages);
    frames(5);
    key(SDL_SCANCODE_ESCAPE, true);
    frame();
    EXPECT_FALSE(app().keep_running);
    EXPECT_EQ(app().result, 1);

    start(two_stages);
    frames(5);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frame();
    EXPECT_FALSE(app().keep_running);
    EXPECT_EQ(app().result, 0);
}

TEST_F(PlayFlowGl, RepeatsAndReleasesNeverReachTheGameAsPresses) {
    start(two_stages);
    // Two credits at one coin each. A repeated coin key counts once and its release not at all:
    // a third coin would be left over at the end.
    key(key_coin, true);
    frame();
    key(key_coin, true, true);
    frame();
    key(key_coin, false);
    frames(3);
    tap(key_coin);
    // Player 1 joins and waits for a partner. A repeat or the release of the held centre taken as
    // a second start press would start the game for player 1 alone.
    key(key_centre, true);
    frames(8);
    key(key_centre, true, true);
    frames(8);
    key(key_centre, false);
    frames(8);
    ASSERT_EQ(app().phase, 0) << "the game started without the partner";
    tap(key_centre_2);
    ASSERT_TRUE(run_until([&] { return app().phase != 0; }, 300));
    EXPECT_EQ(attract_players(), 3);
    EXPECT_EQ(current_engine()->coins.coins, 0);
}

TEST_F(PlayFlowGl, WithoutTheSelectionScreensStartPressesAreIgnoredButTheDemoPlays) {
    testing::internal::CaptureStderr();
    start(two_stages, damaged_copy(settings_, "bga/help.json"));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Selection not ready yet: bga:help is not in the library.\n"), std::string::npos) << errors;
    EXPECT_TRUE(app().title_prepared);
    EXPECT_FALSE(app().selection_ready);

    // The title fades into the demo, which plays the first song of the configuration.
    ASSERT_TRUE(run_until([&] { return app().demo_stage; }, 60 * 60)) << "no demo";
    EXPECT_TRUE(app().stage_running);
    // A coin ends the demo; start presses then reach nothing, the coins still count.
    tap(key_coin);
    ASSERT_TRUE(run_until([&] { return !app().demo_stage; }, 60));
    EXPECT_FALSE(app().stage_running);
    for (int i = 0; i < 4; ++i) tap(key_centre);
    frames(300);
    EXPECT_EQ(app().phase, 0);
    EXPECT_EQ(attract_players(), 0);
    EXPECT_EQ(current_engine()->coins.coins, 1);  // counted, and nobody paid with it
    EXPECT_TRUE(app().held_pads.empty());
}

// Each way the selection documents can fail: the attract sequence runs, nobody can start a game.
TEST_F(PlayFlowGl, EachSelectionFailureIsReportedAndBlocksTheStart) {
    struct Case {
        const char* file;           // removed, or replaced when `text` is set
        const char* text;
        int32_t language;           // machine setting 8: picks the banner document
        const char* message;
    };
    const Case cases[] = {
        {"stage.cfg", nullptr, 0, "cfg:stage is not in the library"},
        {"bga/md_sel1.json", nullptr, 0, "bga:md_sel1 is not in the library"},
        {"bga/cdsel.json", nullptr, 0, "bga:cdsel is not in the library"},
        {nullptr, nullptr, 1, "bga:md_sel2e is not in the library"},  // the library has only md_sel2k
        {nullptr, nullptr, 2, "bga:md_sel2c is not in the library"},
        {"stage.cfg", "MODE_NAME ONLY\r\nSONG_NUM 1\r\n", 0, "stage.cfg or the selection screens could not be read"},
        {"bga/cdsel.json", "{\"layers\":", 0, "stage.cfg or the selection screens could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        kro::test::TempFolder folder;
        const fs::path copy = damaged_copy(folder, c.file, c.text);
        std::vector<int32_t> machine = two_stages;
        machine[8] = c.language;
        testing::internal::CaptureStderr();
        start(machine, copy);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(std::string("Selection not ready yet: ") + c.message + ".\n"), std::string::npos) << errors;
        EXPECT_TRUE(app().title_prepared);
        EXPECT_FALSE(app().selection_ready);
        tap(key_coin);
        tap(key_centre);
        frames(200);
        EXPECT_EQ(app().phase, 0);
        EXPECT_EQ(attract_players(), 0);
    }
}

TEST_F(PlayFlowGl, TheDancerIsBuiltFromTheLibraryOrReportedUnavailable) {
    struct Case {
        const char* file;  // removed, or replaced when `text` is set
        const char* text;
        const char* message;  // "" when the dancer is built
    };
    const Case cases[] = {
        {nullptr, nullptr, ""},
        {"dancer/rage.con", nullptr, "Dancer not available: dancer/rage.con is missing.\n"},
        {"dancer/rage.3dm", "not a mesh", "Dancer not available: its files could not be read.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        kro::test::TempFolder folder;
        const fs::path copy = damaged_copy(folder, c.file, c.text);
        testing::internal::CaptureStderr();
        start(two_stages, copy);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(app().title_prepared);
        if (*c.message == 0) {
            EXPECT_EQ(errors.find("Dancer not available"), std::string::npos) << errors;
            EXPECT_TRUE(app().dancer_available);
            // The material list reaches the engine as kro.mtl: its part takes the texture it names.
            ASSERT_TRUE(current_engine()->dancer);
            ASSERT_FALSE(current_engine()->dancer->parts.empty());
            EXPECT_EQ(current_engine()->dancer->parts[0].texture_name, "skin01.tga");
        } else {
            EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
            EXPECT_FALSE(app().dancer_available);
        }
    }
}

// What settings.json holds reaches the engine at start-up; an invalid key map falls back to the
// default one.
TEST_F(PlayFlowGl, StartUpHandsTheKeyMapAndEverySettingToTheEngine) {
    KeyMap keys = default_key_map();
    keys[2] = "KeyX";  // player 1's centre
    Settings chosen;
    chosen.keys = join_key_map(keys);
    chosen.audioOffset = 37;
    chosen.unlockAll = true;
    chosen.wide = true;
    chosen.sceneOpacity = 55;
    chosen.machine = std::vector<int32_t>{1, 1, 1, 1, 0, 3, 2, 2, 0, 0, 0, 0};  // EVENT, three coins a credit
    Settings plain;
    plain.keys = "KeyA,KeyA";
    plain.quorvex = true;  // each flag set alone, so that no two can stand in for each other
    plain.machine = two_stages;

    struct Case {
        const Settings& settings;
        KeyMap key_map;
        int32_t audio_offset;
        bool unlock_all, song_substitution, wide;
        float opacity;
        int32_t coins_per_credit;
        bool no_charge;
    };
    const Case cases[] = {
        {chosen, keys, 37, true, false, true, 0.55f, 3, true},
        {plain, default_key_map(), 0, false, true, false, 1.0f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.audio_offset);
        start_with(c.settings);
        const Engine& engine = *current_engine();
        EXPECT_EQ(app().key_map, c.key_map);
        EXPECT_EQ(engine.audio_offset, c.audio_offset);
        EXPECT_EQ(engine.unlock_all, c.unlock_all);
        EXPECT_EQ(engine.song_substitution, c.song_substitution);
        EXPECT_EQ(engine.renderer.wide, c.wide);
        EXPECT_FLOAT_EQ(engine.renderer.opacity, c.opacity);
        EXPECT_EQ(engine.coins.coins_per_credit, c.coins_per_credit);
        EXPECT_EQ(engine.coins.no_charge, c.no_charge);
    }
}

TEST_F(PlayFlowGl, AssetRequestsAreAnsweredFromTheLibrary) {
    start(two_stages);
    Engine* engine = current_engine();
    ASSERT_NE(engine, nullptr);
    const fs::path png = data_ / "library" / "png";
    // A scoped request is answered by the name without its scope first.
    app().assets.asset_files["png:abc_1"] = png / "arrow01.png";
    app().assets.asset_files["png:title/abc_1"] = png / "alphapic.png";
    app().assets.asset_files["png:title/only"] = png / "alphapic.png";
    app().assets.asset_files["png:broken"] = data_ / "library" / "stage.cfg";
    app().assets.asset_files.erase("png:white");
    request_texture(engine->assets, "title", "abc_1");
    request_texture(engine->assets, "title", "only");
    request_texture(engine->assets, "", "white");
    request_texture(engine->assets, "", "broken");
    request_texture(engine->assets, "", "nowhere");
    request_sprite(engine->assets, "", "gamescr.spr");
    serve_asset_requests(app());
    EXPECT_EQ(next_asset_request(), nullptr);

    const auto texture = [&](const char* scope, const char* name) {
        return find_texture(engine->assets, scope, name).value_or(Texture{});
    };
    EXPECT_EQ(texture("title", "abc_1").width, 16);  // arrow01: 2 x 2 blocks
    EXPECT_EQ(texture("title", "only").width, 640);
    EXPECT_EQ(texture("", "white").width, 1);  // made up when the library has none
    EXPECT_NE(texture("", "white").id, 0);
    EXPECT_EQ(texture("", "broken").id, 0);  // not a picture: missing
    EXPECT_EQ(texture("", "nowhere").id, 0);
    EXPECT_NE(find_sprite(engine->assets, "", "gamescr.spr"), nullptr);
}

TEST_F(PlayFlowGl, MachineSettingsAreSavedOnlyWhenTheyChanged) {
    start(two_stages);
    const fs::path file = mode_->folders.settings_file;
    fs::remove(file);
    save_machine_settings(app(), file);
    EXPECT_FALSE(fs::exists(file));  // equal to the stored ones

    std::vector<int32_t> changed = two_stages;
    changed[6] = 3;
    set_machine_settings(changed.data(), int32_t(changed.size()));
    save_machine_settings(app(), file);
    const Settings saved = load_settings_from(file);
    ASSERT_TRUE(saved.machine);
    EXPECT_EQ(*saved.machine, changed);
}

TEST_F(PlayFlowGl, PlayStartWithoutALoadedChartAnswersZero) {
    start(two_stages);
    EXPECT_EQ(play_start(0, 1, 0, 1, 0, 0, 1, 0, 0, host_now_ms(app()), 0.0), 0);
    EXPECT_EQ(chart_cd_track(), 0);
}

}  // namespace
}  // namespace kro::desktop
