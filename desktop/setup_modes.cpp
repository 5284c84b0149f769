#include "desktop/setup_modes.h"

#include <SDL.h>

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

bool is_key_press(const SDL_Event& event) { return event.type == SDL_KEYDOWN && event.key.repeat == 0; }

bool is_left_click(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT;
}

// The window's size in the coordinates of its mouse events.
void window_size(const App& app, int& width, int& height) {
    width = 1;
    height = 1;
    SDL_GetWindowSize(app.window, &width, &height);
}

}  // namespace

int run_keys() {
    App app;
    if (!start_setup_mode(app)) return mode_failed;
    keymap_start(app.settings.keys.c_str(), spanish(app) ? 1 : 0);

    bool closed = false;
    FrameSteps steps;
    steps.handle_event = [&closed](App& app, const SDL_Event& event) {
        if (closed) return;
        if (is_close(event)) {
            closed = true;
        } else if (is_key_press(event)) {
            if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
                keymap_key("Escape");  // Escape has no key-code name of its own
            } else if (const std::string name = key_code_name(event.key.keysym.scancode); !name.empty()) {
                keymap_key(name.c_str());
            }
        } else if (is_left_click(event)) {
            int width, height;
            window_size(app, width, height);
            keymap_click(event.button.x, event.button.y, width, height);
        }
    };
    steps.keep_running = [&closed](App&) { return !closed && keymap_state() == 0; };
    run_frame_loop(app, steps);

    if (closed) {
        end_game_mode(app);
        return mode_closed;
    }
    if (keymap_state() == 1) {
        app.settings.keys = keymap_result();
        save_settings(app.settings);  // a failed save is not reported
    }
    end_game_mode(app);
    return mode_finished;
}

int run_calibrate() {
    App app;
    if (!start_setup_mode(app)) return mode_failed;
    audio_open(app.mixer);  // without a device the click track's position stays unknown
    calibration_start(app.settings.audioOffset, spanish(app) ? 1 : 0);
    const std::string track(reinterpret_cast<const char*>(click_track_data()), size_t(click_track_size()));

    bool closed = false;
    bool playing = false;
    FrameSteps steps;
    steps.handle_event = [&closed](App& app, const SDL_Event& event) {
        if (closed) return;
        if (is_close(event)) {
            closed = true;
        } else if (is_key_press(event)) {
            // Every other key, named or not, is a tap at this frame's event time.
            if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
                calibration_cancel();
            } else {
                calibration_tap(app.event_time);
            }
        } else if (is_left_click(event)) {
            int width, height;
            window_size(app, width, height);
            calibration_click(event.button.x, event.button.y, width, height);
        }
    };
    // After the events and right before the tick: start or release the click track as the screen
    // wants it, and hand the engine its position.
    steps.music_position = [&track, &playing](App& app) {
        const bool wanted = click_track_wanted() != 0;
        if (wanted && !playing) play_wav_bytes(app.mixer, track, true);
        if (!wanted && playing) release_music(app.mixer);
        playing = wanted;
        return wanted ? music_position_ms(app.mixer) : -1.0;
    };
    steps.keep_running = [&closed](App&) { return !closed && calibration_action() == 0; };
    run_frame_loop(app, steps);

    if (closed) {
        end_game_mode(app);
        return mode_closed;
    }
    if (calibration_action() == 1) {
        app.settings.audioOffset = calibration_value();
        save_settings(app.settings);  // a failed save is not reported
    }
    end_game_mode(app);
    return mode_finished;
}

}  // namespace kro::desktop
