// The play mode's game flow: the input gate before the tick, the sound drain and the reactions
// to the screens' results after it.
#include <ctime>
#include <string>

#include "desktop/files.h"
#include "desktop/frame_shell.h"
#include "desktop/host_clock.h"
#include "desktop/key_code_name.h"
#include "desktop/play_mode.h"
#include "engine/engine_interface.h"

namespace kro::desktop {
namespace {

// Control codes from the key map, as handle_key uses them: 0 to 9 are pads, 10 and 11 are coins,
// and 12 to 14 are the service keys.
constexpr int32_t code_test = 12;
constexpr int32_t code_service = 13;
constexpr int32_t code_clear = 14;
// SDL's scancode for Escape, compared against the raw key rather than the key map.
constexpr int32_t escape_scancode = 41;
// The value poll_sound_event returns once its queue is empty.
constexpr uint32_t no_sound_event = 0xFFFFFFFF;

// The current time cut to 32 bits and reinterpreted as signed, passed to play_start as its seed.
int32_t calendar_seed() { return int32_t(uint32_t(std::time(nullptr))); }

// The music position the play session starts from.
double stage_start_music(App& app) {
    // Zero when the stage has no music or the mixer reports no positive position yet.
    if (!app.stage_music) return 0.0;
    const double position = music_position_ms(app.mixer);
    return position > 0.0 ? position : 0.0;
}

// True when the engine accepts the chart, song and game-view documents together.
bool load_stage_texts(const std::string& chart, const std::string& song, const std::string& game_view) {
    return load_stage(chart.data(), int32_t(chart.size()), song.data(), int32_t(song.size()), game_view.data(),
                      int32_t(game_view.size())) != 0;
}

// Clears the stage, evaluation and phase before stopping the game, so the next flow pass is back
// in phase 0 and takes attract results once the title is prepared.
void back_to_title(App& app) {
    app.stage_running = false;
    app.evaluation_pending = false;
    app.phase = 0;
    release_music(app.mixer);
    stop_game(host_now_ms(app));
}

// Tears down whichever of the title, stage or evaluation is running before the service screens
// open. Clearing title_prepared makes service_reactions load the title afresh when the menu ends.
void enter_service_menu(PlayMode& mode) {
    App& app = mode.app;
    if (app.title_prepared) {
        app.title_prepared = false;
        app.demo_stage = false;
        release_music(app.mixer);
    }
    app.phase = 0;
    if (app.stage_running || app.evaluation_pending) {
        app.stage_running = false;
        app.evaluation_pending = false;
        stop_music(app.mixer);
        app.held_pads.clear();  // no release events: the screens that held them are gone
    }
    close_screens();
    service_prepare();
    serve_asset_requests(app);
    service_start();
    app.service_active = true;
}

// The checks run in a fixed order: the test key, the other service keys inside the menu, coins,
// Escape, and then the pad gate. An earlier match returns before the later ones are tried.
void handle_key(PlayMode& mode, const SDL_KeyboardEvent& key) {
    App& app = mode.app;
    const bool pressed = key.type == SDL_KEYDOWN;
    const bool repeat = key.repeat != 0;
    const int32_t code = control_for_key(app.key_map, key_code_name(int(key.keysym.scancode)));

    // A first press of the test key opens the menu, or, when the menu is already open, sends
    // button 0 to it.
    if (code == code_test && pressed && !repeat) {
        if (app.service_active) {
            service_input(0, 1);
        } else {
            enter_service_menu(mode);
        }
        return;
    }
    // Inside the menu, the test release and the service and clear keys become buttons 0, 1 and 2
    // (code minus 12), with key repeats dropped.
    if (app.service_active && (code == code_test || code == code_service || code == code_clear)) {
        if (!repeat) service_input(code - code_test, pressed);
        return;
    }
    // Either coin key inserts one coin per press; releases and repeats do nothing.
    if (code == 10 || code == 11) {
        if (pressed && !repeat) insert_coin();
        return;
    }
    // Escape counts only on the title. It ends the mode with result 1, which run_play documents as
    // being followed by the launcher.
    if (key.keysym.scancode == escape_scancode && pressed && app.title_prepared) {
        app.result = 1;
        app.keep_running = false;
        return;
    }
    // Only pads 0 to 9 go past this point; unmapped keys give codes outside that range.
    if (code < 0 || code > 9) return;
    // Outside a stage, pads pass only on the title, in the service menu or during evaluation.
    // While the selection failed to load, the centre pads 2 and 7 on the title in phase 0 are
    // dropped.
    if (!app.stage_running) {
        if (!app.evaluation_pending && !app.service_active && !app.title_prepared) return;
        const bool centre = code == 2 || code == 7;
        if (!app.selection_ready && app.title_prepared && app.phase == 0 && centre) return;
    }
    // held_pads records each pad that is down, so the stage and service code can clear them when
    // their screens go away without waiting for release events.
    if (repeat) return;
    if (pressed) {
        app.held_pads.insert(code);
    } else {
        app.held_pads.erase(code);
    }
    input_event(code, pressed, app.event_time);
}

void start_demo(PlayMode& mode) {
    App& app = mode.app;
    int32_t index = attract_demo_index();
    // Clamps the engine's index into the table, so -3 becomes 0 and any index of demo_rows or more
    // becomes demo_rows - 1.
    index = index < 0 ? 0 : index >= demo_rows ? demo_rows - 1 : index;
    const DemoRow& row = mode.tables.demos[size_t(index)];
    const std::filesystem::path* chart_file = row.chart.empty() ? nullptr : find_chart(app.assets, row.chart);
    const std::filesystem::path* song_file = nullptr;
    for (const SongRow& song : mode.tables.songs) {
        // Song number 0 never matches, so a demo row with song 0 has no song file and the demo is
        // stopped.
        if (song.song != 0 && song.song == row.song) {
            song_file = find_asset(app.assets, "bga:" + song.animation);
            break;
        }
    }
    const std::optional<std::string> chart = chart_file ? read_file(*chart_file) : std::nullopt;
    const std::optional<std::string> song = song_file ? read_file(*song_file) : std::nullopt;
    if (!chart || !song || !load_stage_texts(*chart, *song, read_asset_text(app, "bga:gameview", "{}"))) {
        stop_play(host_now_ms(app));
        return;
    }
    serve_asset_requests(app);
    // Demo music plays only when setting 4 is 1 and the track could be started; otherwise
    // stage_start_music gives 0.
    app.stage_music = machine_setting(4) == 1 && play_music_track(app, song_music_track(row.song));
    const double now = host_now_ms(app);
    const double music = stage_start_music(app);
    // A refused start is handled like a failed load: stop_play ends the demo attempt.
    if (play_start(0, 0, 0, 1, 0, 0, calendar_seed(), 1, 0, now, music)) {
        app.stage_running = true;
        app.demo_stage = true;
    } else {
        stop_play(host_now_ms(app));
    }
}

// The song's animation: the remix and battle songs play on an empty one.
std::optional<std::string> song_animation(const App& app, const std::string& song) {
    // Songs named like "remix03" or "battle2" get the empty layer list; any other song needs its
    // own "bga:" document.
    if (song.rfind("remix", 0) == 0 || song.rfind("bat", 0) == 0) return std::string("{\"layers\":[]}");
    if (!find_asset(app.assets, "bga:" + song)) return std::nullopt;
    return read_asset_text(app, "bga:" + song, "");
}

void start_song(PlayMode& mode) {
    App& app = mode.app;
    app.phase = 3;
    // The selection's answers are all read before select_stop is called, and the machine settings
    // are saved before the stage is loaded.
    const std::string step = name_key(select_step_file(0));
    const std::string song = name_key(select_step_file(1));
    const std::filesystem::path* chart_file = find_chart(app.assets, step);
    const int32_t players = play_state_stage_players();
    const int32_t level = select_song_level();
    const int32_t stage = play_state_stage();
    const int32_t mode_word = play_state_mode_options();
    const int32_t options_1 = play_state_options(0);
    const int32_t options_2 = play_state_options(1);
    select_stop();
    save_machine_settings(app, mode.folders.settings_file);

    // The chart is read only after the animation was found, so a missing chart file, animation or
    // chart text all lead back to the title.
    const std::optional<std::string> song_text = chart_file ? song_animation(app, song) : std::nullopt;
    const std::optional<std::string> chart = song_text ? read_file(*chart_file) : std::nullopt;
    if (!chart || !load_stage_texts(*chart, *song_text, read_asset_text(app, "bga:gameview", "{}"))) {
        back_to_title(app);
        return;
    }
    bool show_dancer = false;
    // Bit 0x800 of the mode word asks for the dancer, which is shown only when
    // app.dancer_available is set.
    if ((mode_word & 0x800) && app.dancer_available) {
        set_dancer_routine(step.c_str());
        show_dancer = true;
    }
    serve_asset_requests(app);
    app.stage_music = play_music_track(app, chart_cd_track());
    const double now = host_now_ms(app);
    const double music = stage_start_music(app);
    // Bit 0x4 means double play; alone is 1 only for two players without double play. For example,
    // a mode word of 0x4 with 2 players gives double_play 1 and alone 0.
    const int32_t double_play = (mode_word & 0x4) ? 1 : 0;
    const int32_t alone = !double_play && players == 2;
    if (play_start(options_1, players | mode_word | options_2, double_play, stage, level, show_dancer, calendar_seed(), 0,
                   alone, now, music)) {
        app.stage_running = true;
    } else {
        back_to_title(app);
    }
}

// Phase 2 makes run_flow_reactions read the selection's events each frame.
void start_select(App& app) {
    app.phase = 2;
    release_music(app.mixer);
    select_start(host_now_ms(app));
}

// Result 1 starts track 1, result 2 releases the music and result 3 starts a demo. Result 4 resets
// the players and goes to help (phase 1 with track 3) when setting 3 is nonzero, or straight to
// selection otherwise. The loop stops at 4, so results after it are not taken in this frame.
void take_attract_results(PlayMode& mode) {
    App& app = mode.app;
    while (const int32_t result = attract_take_result()) {
        if (result == 1) {
            play_music_track(app, 1);
        } else if (result == 2) {
            release_music(app.mixer);
        } else if (result == 3) {
            start_demo(mode);
        } else if (result == 4) {
            reset_play_state(attract_players());
            if (machine_setting(3) != 0) {
                app.phase = 1;
                help_start(host_now_ms(app));
                play_music_track(app, 3);
            } else {
                start_select(app);
            }
            return;
        }
    }
}

// Events 1 to 3 play the selection's track and event 4 releases the music. Event 5 preloads the
// titles and serves their textures before showing one. Event 6 starts the song and stops reading,
// because the phase is now 3.
void take_select_events(PlayMode& mode) {
    App& app = mode.app;
    while (const int32_t event = select_take_event()) {
        if (event >= 1 && event <= 3) {
            play_music_track(app, select_music_track());
        } else if (event == 4) {
            release_music(app.mixer);
        } else if (event == 5) {
            select_preload_titles();
            serve_asset_requests(app);
            select_show_title();
        } else if (event == 6) {
            start_song(mode);
            return;
        }
    }
}

// A cue stops the music in every stage, but a demo stage ends in run_flow_reactions instead. A
// real stage that is over goes to evaluation when finish_stage succeeds, or back to the title
// otherwise.
void stage_reactions(App& app) {
    if (play_take_cue()) stop_music(app.mixer);
    if (app.demo_stage) return;
    if (!play_stage_over()) return;
    stop_music(app.mixer);
    app.stage_running = false;
    app.held_pads.clear();
    if (finish_stage(host_now_ms(app))) {
        app.evaluation_pending = true;
    } else {
        back_to_title(app);
    }
}

void service_reactions(PlayMode& mode) {
    App& app = mode.app;
    // A request of 0 stops the music, a positive request plays that track, and a negative request
    // leaves the music as it is.
    const int32_t request = service_cd_request();
    if (request == 0) {
        stop_music(app.mixer);
    } else if (request > 0) {
        play_music_track(app, request);
    }
    // On leaving the menu, settings are saved before the coin mode is set from settings 5 and 0.
    // Setting 0 equal to 1 also adds two credits before the title is prepared again.
    if (!service_end()) return;
    app.service_active = false;
    app.held_pads.clear();
    stop_music(app.mixer);
    stop_all_sounds(app.mixer);
    save_machine_settings(app, mode.folders.settings_file);
    set_coin_mode(machine_setting(5), machine_setting(0) == 1);
    if (machine_setting(0) == 1) add_credits(2);
    if (!prepare_title(app)) app.keep_running = false;  // ends quietly with result 0
}

}  // namespace

void handle_play_event(PlayMode& mode, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        mode.app.keep_running = false;
        break;
    case SDL_WINDOWEVENT:
        handle_window_event(mode.app, event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handle_key(mode, event.key);
        break;
    default:
        break;
    }
}

// -1 tells the caller there is no music clock: there is no running stage, or the stage has no
// music.
double play_music_position(App& app) {
    return app.stage_running && app.stage_music ? music_position_ms(app.mixer) : -1.0;
}

// Each frame this drains the engine's sound codes first, then reacts to the stage, a finished
// demo, the current phase, a finished evaluation and the service menu, in that order.
void run_flow_reactions(PlayMode& mode) {
    App& app = mode.app;
    for (uint32_t code = poll_sound_event(); code != no_sound_event; code = poll_sound_event()) {
        play_sound_code(app.mixer, code);
    }
    if (app.stage_running) stage_reactions(app);
    // A finished demo releases its music and stops play without an evaluation, so the title's
    // attract results are taken again.
    if (app.demo_stage && play_stage_over()) {
        app.demo_stage = false;
        app.stage_running = false;
        release_music(app.mixer);
        stop_play(host_now_ms(app));
    }
    // Phases: 0 is the title, 1 is help, 2 is selection and 3 is a song stage (set in start_song).
    if (app.phase == 0 && app.title_prepared) take_attract_results(mode);
    if (app.phase == 1 && help_done()) start_select(app);
    if (app.phase == 2) take_select_events(mode);
    if (app.evaluation_pending && evaluation_done()) {
        app.evaluation_pending = false;
        // After evaluation, an ended session returns to the title and any other session goes back
        // to selection.
        if (session_over()) {
            back_to_title(app);
        } else {
            start_select(app);
        }
    }
    if (app.service_active) service_reactions(mode);
}

}  // namespace kro::desktop
