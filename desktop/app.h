#pragma once
// The host object of a game-mode process (play, key mapping, calibration).

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "desktop/asset_index.h"
#include "desktop/audio.h"
#include "desktop/settings.h"
#include "engine/core/key_map.h"

struct SDL_Window;

namespace kro::desktop {

// Built on the mode's stack at its start. Its members are released in the reverse order of
// declaration: error_text, held_pads, mixer, assets, key_map, settings. It neither closes the
// audio device nor destroys the window: the mode ends with end_game_mode first.
struct App {
    double event_time = 0.0;        // host ms stamped on this frame's input events
    SDL_Window* window = nullptr;   // its GL context stays current on the game thread
    Settings settings;
    KeyMap key_map = default_key_map();
    AssetIndex assets;
    Audio mixer;
    std::set<int32_t> held_pads;    // pad codes 0..9 held down (play mode)
    uint64_t counter_base = 0;      // performance counter at host time 0
    double ms_per_count = 0.0;
    double raise_until = 0.0;       // the window is raised until this host time
    bool vsync_usable = false;      // the swap interval fits the display
    bool vsync_pacing = false;      // the buffer swap currently paces the loop
    int32_t fast_swaps = 0;         // consecutive frames under 2 ms while vsync_pacing
    double next_raise = 0.0;        // earliest host time of the next raise attempt
    bool keep_running = true;       // play mode: the frame loop goes on
    int32_t result = 0;             // play mode: the mode's process result
    bool stage_running = false;
    bool stage_music = false;
    bool evaluation_pending = false;
    bool service_active = false;
    bool title_prepared = false;
    bool demo_stage = false;
    int32_t phase = 0;              // 0 title, 1 help, 2 select, 3 song chosen
    std::string error_text;         // reason of the last failed title preparation
    bool selection_ready = false;
    bool dancer_available = false;
};

// The whole file of an indexed asset, or `fallback`.
inline std::string read_asset_text(const App& app, std::string_view key, std::string_view fallback) {
    return read_asset_text(app.assets, key, fallback);
}

// The start of every game mode: SDL (timer and video, then audio when it can) with the process's
// hints, then the host clock. False when SDL's timer or video cannot start.
bool start_game_sdl(App& app);

// The end of a game mode: the audio device is closed first, then SDL shuts down together with
// the window and its context. The App itself is destroyed afterwards by its owner.
void end_game_mode(App& app);

}  // namespace kro::desktop
