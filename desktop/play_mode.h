#pragma once
// The play mode: the arcade game itself, driven frame by frame over the library.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "desktop/app.h"
#include "desktop/game_tables.h"

namespace kro::desktop {

// Where the play mode finds its files, and how it shows a fatal error. The real mode uses the
// data folder and SDL's message box; tests point it elsewhere.
struct PlayFolders {
    std::filesystem::path settings_file;
    std::filesystem::path library;
    std::filesystem::path sounds;
};

using ErrorBoxFn = void (*)(SDL_Window* parent, const char* message);

// The App of the play mode with what only this mode needs: its folders, the game tables derived
// from the library and the error box.
struct PlayMode {
    App app;
    PlayFolders folders;
    GameTables tables;
    ErrorBoxFn show_error = nullptr;
};

// The mode itself (switch --play): 0 the window was closed, 1 Escape (a launcher follows),
// 2 a fatal start-up error.
int run_play();

// Start-up after SDL is up and the host clock runs: settings, library, window, engine, audio,
// sound bank, key map, settings to the engine, dancer, game tables and title. 0 when the game can
// run; 2 after a fatal error, which has been reported (standard error stream and error box).
// `open_window` false leaves the window and the engine to the caller (tests share one window).
int start_play_mode(PlayMode& mode, bool open_window);

// The steps of start-up that follow the engine's creation, up to (not including) the title.
void prepare_play_engine(PlayMode& mode, bool open_audio);

// Answers every pending engine asset request from the library.
void serve_asset_requests(App& app);

// Loads the title and selection documents and starts the attract sequence, once; false with
// app.error_text when the title documents cannot be used.
bool prepare_title(App& app);

// Plays "wav:track" + the number (at least two digits) once on the music voice.
bool play_music_track(App& app, int32_t track);

// A name as the library's keys hold it: blanks trimmed, the folder and the last extension dropped,
// ASCII lower-cased.
std::string name_key(std::string_view text);

// Stores the engine's machine settings in settings.json when they differ from the stored ones.
void save_machine_settings(App& app, const std::filesystem::path& settings_file);

// One frame's work of the play mode around the shared frame shell.
void handle_play_event(PlayMode& mode, const SDL_Event& event);
double play_music_position(App& app);
void run_flow_reactions(PlayMode& mode);

}  // namespace kro::desktop
