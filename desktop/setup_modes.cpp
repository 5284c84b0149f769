#include "desktop/setup_modes.h"

#include <SDL.h>

#include <functional>
#include <string>

#include "desktop/app.h"
#include "desktop/frame_shell.h"
#include "desktop/game_window.h"
#include "desktop/key_code_name.h"
#include "engine/engine_interface.h"

namespace kro::desktop {
namespace {

constexpr int mode_closed = 0;
constexpr int mode_finished = 1;
constexpr int mode_failed = 2;

// SDL, settings, a 640 x 480 window (never full screen: the user's flag stays in the settings for
// the later save) and the engine. False after shutting SDL down again.
bool start_setup_mode(App& app) {
    if (!start_game_sdl(app)) return false;
    app.settings = load_settings();
    Settings windowed = app.settings;
    windowed.fullscreen = false;
    if (!create_game_window(app, windowed, 640, 480) || !engine_create()) {
        SDL_Quit();
        return false;
    }
    return true;
}

bool spanish(const App& app) { return app.settings.language == "es"; }

bool is_close(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// What a setup screen makes of the window's input, and how its result is kept.
struct SetupScreenRoad {
    void (*key_press)(App& app, int scancode);
    void (*click)(double x, double y, int32_t window_width, int32_t window_height);
    int32_t (*result)();                           // 0 while the screen is open
    void (*keep_result)(App& app, int32_t result);  // saves what the result asks to save
    std::function<double(App&)> music_position;    // -1 for none when empty
};

// The screen's frame loop: it ends when the window closes (nothing is saved) or the screen has a
// result; then the game mode ends.
int run_setup_screen(App& app, const SetupScreenRoad& road) {
    bool closed = false;
    FrameSteps steps;
    steps.handle_event = [&closed, &road](App& app, const SDL_Event& event) {
        if (closed) return;
        if (is_close(event)) {
            closed = true;
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            road.key_press(app, event.key.keysym.scancode);
        } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            int width = 1, height = 1;  // the window's size in the coordinates of its mouse events
            SDL_GetWindowSize(app.window, &width, &height);
            road.click(event.button.x, event.button.y, width, height);
        }
    };
    steps.music_position = road.music_position;
    steps.keep_running = [&closed, &road](App&) { return !closed && road.result() == 0; };
    run_frame_loop(app, steps);

    if (!closed) road.keep_result(app, road.result());
    end_game_mode(app);
    return closed ? mode_closed : mode_finished;
}

}  // namespace

int run_keys() {
    App app;
    if (!start_setup_mode(app)) return mode_failed;
    keymap_start(app.settings.keys.c_str(), spanish(app) ? 1 : 0);
    SetupScreenRoad road;
    road.key_press = [](App&, int scancode) {
        if (scancode == SDL_SCANCODE_ESCAPE) {
            keymap_key("Escape");  // Escape has no key-code name of its own
        } else if (const std::string name = key_code_name(scancode); !name.empty()) {
            keymap_key(name.c_str());
        }
    };
    road.click = keymap_click;
    road.result = keymap_state;
    road.keep_result = [](App& app, int32_t state) {
        if (state != 1) return;  // cancelled
        app.settings.keys = keymap_result();
        save_settings(app.settings);  // a failed save is not reported
    };
    return run_setup_screen(app, road);
}

int run_calibrate() {
    App app;
    if (!start_setup_mode(app)) return mode_failed;
    audio_open(app.mixer);  // without a device the click track's position stays unknown
    calibration_start(app.settings.audioOffset, spanish(app) ? 1 : 0);
    const std::string track(reinterpret_cast<const char*>(click_track_data()), size_t(click_track_size()));

    SetupScreenRoad road;
    road.key_press = [](App& app, int scancode) {
        // Every other key, named or not, is a tap at this frame's event time.
        if (scancode == SDL_SCANCODE_ESCAPE) {
            calibration_cancel();
        } else {
            calibration_tap(app.event_time);
        }
    };
    road.click = calibration_click;
    road.result = calibration_action;
    road.keep_result = [](App& app, int32_t action) {
        if (action != 1) return;  // cancelled
        app.settings.audioOffset = calibration_value();
        save_settings(app.settings);  // a failed save is not reported
    };
    // After the events and right before the tick: start or release the click track as the screen
    // wants it, and hand the engine its position.
    bool playing = false;
    road.music_position = [&track, &playing](App& app) {
        const bool wanted = click_track_wanted() != 0;
        if (wanted && !playing) play_wav_bytes(app.mixer, track, true);
        if (!wanted && playing) release_music(app.mixer);
        playing = wanted;
        return wanted ? music_position_ms(app.mixer) : -1.0;
    };
    return run_setup_screen(app, road);
}

}  // namespace kro::desktop
