// The play mode's start-up in its fixed order, its fatal errors and its end.
#include <cstdio>
#include <ctime>
#include <string>

#include "desktop/data_folder.h"
#include "desktop/files.h"
#include "desktop/frame_shell.h"
#include "desktop/game_window.h"
#include "desktop/platform/error_box.h"
#include "desktop/play_mode.h"
#include "engine/engine_interface.h"

namespace kro::desktop {
namespace {

// The messages shown by fatal; the failing SDL step's text is appended only on stderr.
constexpr const char* not_extracted = "The game has not been extracted yet.";
constexpr const char* window_failed = "The game window could not be opened.";
constexpr const char* gl_failed = "OpenGL could not be started.";
// All three must be present, or the dancer is given up before any other file is read.
constexpr const char* dancer_files[] = {"rage.3dm", "rage.con", "nonstop.cam"};
// Motion numbers 0 to 39, each with a .mcf and a .ski file; these are optional.
constexpr int32_t motion_numbers = 40;

// SDL's box needs zenity or the X core fonts; where neither is there, the launcher's toolkit
// shows the same box.
void error_box(SDL_Window* parent, const char* message) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Velostep", message, parent) != 0) {
        platform::show_error_box("Velostep", message);
    }
}

// Writes the message and SDL's current error text to stderr, shows the message when a show_error
// callback is set, and returns 2, the game mode's "could not start" result.
int fatal(PlayMode& mode, const std::string& message) {
    std::fprintf(stderr, "%s %s\n", message.c_str(), SDL_GetError());
    if (mode.show_error) mode.show_error(mode.app.window, message.c_str());
    return 2;
}

// A missing asset and an unreadable file both give false; the bytes go to the engine under the
// bare file name, not the key.
bool hand_dancer_file(App& app, const std::string& key, const char* name) {
    const std::filesystem::path* path = find_asset(app.assets, key);
    const std::optional<std::string> bytes = path ? read_file(*path) : std::nullopt;
    if (!bytes) return false;
    add_dancer_file(name, reinterpret_cast<const uint8_t*>(bytes->data()), int32_t(bytes->size()));
    return true;
}

// The core files are checked and stop the load on the first missing one; the material and motion
// files are handed over when found, and only build_dancer decides whether the set is usable.
void load_dancer(App& app) {
    for (const char* name : dancer_files) {
        if (!hand_dancer_file(app, std::string("dancer:") + name, name)) {
            std::fprintf(stderr, "Dancer not available: dancer/%s is missing.\n", name);
            return;
        }
    }
    hand_dancer_file(app, "cfg:mtl", "kro.mtl");
    for (int32_t n = 0; n < motion_numbers; ++n) {
        for (const char* extension : {".mcf", ".ski"}) {
            char name[16];
            // For example n = 7 with ".ski" gives "b07.ski", well within the 16 bytes.
            std::snprintf(name, sizeof name, "b%02d%s", int(n), extension);
            hand_dancer_file(app, std::string("dancer:") + name, name);
        }
    }
    // Set only here; an early return above leaves the flag as it was.
    app.dancer_available = build_dancer() != 0;
    if (!app.dancer_available) std::fprintf(stderr, "Dancer not available: its files could not be read.\n");
}

void settings_to_engine(const Settings& settings) {
    if (settings.machine) set_machine_settings(settings.machine->data(), int32_t(settings.machine->size()));
    // Runs after set_machine_settings, so machine_setting reads the values just handed over.
    set_coin_mode(machine_setting(5), machine_setting(0) == 1);
    set_wide(settings.wide);
    set_scene_opacity(settings.sceneOpacity);
    set_unlock_all(settings.unlockAll);
    set_song_substitution(settings.quorvex);
    set_audio_offset(settings.audioOffset);
}

}  // namespace

// Sound slots sfx:0 to sfx:255 are loaded even when no audio device was opened; missing slots stay
// empty. An invalid key map text falls back to the default map.
void prepare_play_engine(PlayMode& mode, bool open_audio) {
    App& app = mode.app;
    if (open_audio) audio_open(app.mixer);  // without a device the game runs silent
    for (int n = 0; n < 256; ++n) {
        if (const auto* path = find_asset(app.assets, "sfx:" + std::to_string(n))) load_sound_slot(app.mixer, n, *path);
    }
    const ParsedKeyMap keys = parse_key_map(app.settings.keys);
    app.key_map = keys.valid ? keys.map : default_key_map();
    settings_to_engine(app.settings);
    load_dancer(app);
    mode.tables = derive_game_tables(read_asset_text(app, "cfg:stage", ""));
}

// SDL's error text is cleared before each step that can fail, so that a fatal error's line carries
// the failing step's own text (or none), never one left by an earlier, optional step.
int start_play_mode(PlayMode& mode, bool open_window) {
    App& app = mode.app;
    SDL_ClearError();
    // A missing or unparsable settings file gives the defaults; the settings are needed before the
    // window for its width.
    app.settings = load_settings_from(mode.folders.settings_file);
    // Either an unextracted library or a failed asset index gives the same message.
    if (!library_status(mode.folders.library, mode.folders.sounds).extracted ||
        !build_asset_index(app.assets, mode.folders.library, mode.folders.sounds)) {
        return fatal(mode, not_extracted);
    }
    if (open_window) {
        const bool wide = app.settings.wide;
        SDL_ClearError();
        // 1280 x 720 when wide, 960 x 720 otherwise.
        if (!create_game_window(app, app.settings, wide ? 1280 : 960, 720)) return fatal(mode, window_failed);
        SDL_ClearError();
        if (!engine_create()) return fatal(mode, gl_failed);
    }
    // Audio is opened only together with the window.
    prepare_play_engine(mode, open_window);
    SDL_ClearError();
    if (!prepare_title(app)) return fatal(mode, "The game could not start: " + app.error_text + ".");
    return 0;
}

// A failed SDL start returns 2 with no box; a failed mode start closes the mode first; otherwise
// the exit code is whatever the frame loop left in app.result.
int run_play() {
    PlayMode mode;
    mode.folders = {settings_path(), library_dir(), sfx_dir()};
    mode.show_error = error_box;
    App& app = mode.app;

    if (!start_game_sdl(app)) return 2;

    if (start_play_mode(mode, true) != 0) {
        end_game_mode(app);
        return 2;
    }
    FrameSteps steps;
    // The steps hold mode by reference, which is valid because mode outlives run_frame_loop.
    steps.handle_event = [&mode](App&, const SDL_Event& event) { handle_play_event(mode, event); };
    steps.music_position = [](App& a) { return play_music_position(a); };
    steps.after_tick = [&mode](App&) { run_flow_reactions(mode); };
    run_frame_loop(app, steps);
    end_game_mode(app);
    return app.result;
}

}  // namespace kro::desktop
