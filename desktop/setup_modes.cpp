#include "desktop/setup_modes.h"

#include <SDL.h>

#include <string>

#include "desktop/app.h"
#include "desktop/game_window.h"
#include "desktop/host_clock.h"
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

// What a setup screen makes of the window's input.
struct SetupScreenRoad {
    void (*key_press)(App& app, int scancode);
    void (*click)(double x, double y, int32_t window_width, int32_t window_height);
    int32_t (*result)();  // 0 while the screen is open
};

// The frames both screens share: they react only to the window's close, key presses (not their
// repeats) and left mouse-button presses, and run until the screen has a result. A close ends the
// frame at once, before anything else of it runs.
FrameSteps setup_frames(SetupFrames& frames, SetupScreenRoad road) {
    FrameSteps steps;
    steps.handle_event = [&frames, road](App& app, const SDL_Event& event) {
        if (frames.closed) return;
        if (is_close(event)) {
            frames.closed = true;
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            road.key_press(app, event.key.keysym.scancode);
        } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            int width = 1, height = 1;  // the window's size in the coordinates of its mouse events
            if (app.window) SDL_GetWindowSize(app.window, &width, &height);
            road.click(event.button.x, event.button.y, width, height);
        }
    };
    steps.after_events = [&frames](App&) { return !frames.closed; };
    steps.keep_running = [&frames, road](App&) { return !frames.closed && road.result() == 0; };
    return steps;
}

// The screen's frames until it has a result or the window closes (nothing is saved then); then
// the mode ends.
int run_setup_screen(App& app, const SetupFrames& frames, const FrameSteps& steps, void (*keep_result)(App&)) {
    run_frame_loop(app, steps);
    if (!frames.closed) keep_result(app);
    end_game_mode(app);
    return frames.closed ? mode_closed : mode_finished;
}

void map_key(App&, int scancode) {
    if (scancode == SDL_SCANCODE_ESCAPE) {
        keymap_key("Escape");  // Escape has no key-code name of its own
    } else if (const std::string name = key_code_name(scancode); !name.empty()) {
        keymap_key(name.c_str());
    }
}

// Every key but Escape, named or not, is a tap at this frame's event time.
void tap_or_cancel(App& app, int scancode) {
    if (scancode == SDL_SCANCODE_ESCAPE) {
        calibration_cancel();
    } else {
        calibration_tap(app.event_time);
    }
}

// Starts or releases the click track as the screen wants it, on every frame, ticked or not.
void follow_click_track_wish(App& app, SetupFrames& frames) {
    const bool wanted = click_track_wanted() != 0;
    if (wanted && !frames.click_playing) {
        play_wav_bytes(app.mixer, frames.click_track, true);
        frames.silent_start = host_now_ms(app);
    }
    if (!wanted && frames.click_playing) release_music(app.mixer);
    frames.click_playing = wanted;
}

// The click track's position for the engine: the mixer's while it plays one; without an audio
// device the track runs silently on the host clock from its start, so that taps are still measured.
double click_track_position(App& app, const SetupFrames& frames) {
    if (!frames.click_playing) return -1.0;
    const double heard = music_position_ms(app.mixer);
    return heard >= 0.0 ? heard : host_now_ms(app) - frames.silent_start;
}

}  // namespace

FrameSteps key_mapping_frames(SetupFrames& frames) {
    return setup_frames(frames, {map_key, keymap_click, keymap_state});
}

FrameSteps calibration_frames(SetupFrames& frames) {
    FrameSteps steps = setup_frames(frames, {tap_or_cancel, calibration_click, calibration_action});
    steps.after_events = [&frames](App& app) {
        if (frames.closed) return false;
        follow_click_track_wish(app, frames);
        return true;
    };
    steps.music_position = [&frames](App& app) { return click_track_position(app, frames); };
    return steps;
}

int run_keys() {
    App app;
    if (!start_setup_mode(app)) return mode_failed;
    keymap_start(app.settings.keys.c_str(), spanish(app) ? 1 : 0);
    SetupFrames frames;
    return run_setup_screen(app, frames, key_mapping_frames(frames), [](App& app) {
        if (keymap_state() != 1) return;  // cancelled
        app.settings.keys = keymap_result();
        save_settings(app.settings);  // a failed save is not reported
    });
}

int run_calibrate() {
    App app;
    if (!start_setup_mode(app)) return mode_failed;
    audio_open(app.mixer);  // without a device the click track runs silently
    calibration_start(app.settings.audioOffset, spanish(app) ? 1 : 0);
    SetupFrames frames;
    frames.click_track.assign(reinterpret_cast<const char*>(click_track_data()), size_t(click_track_size()));
    return run_setup_screen(app, frames, calibration_frames(frames), [](App& app) {
        if (calibration_action() != 1) return;  // cancelled
        app.settings.audioOffset = calibration_value();
        save_settings(app.settings);  // a failed save is not reported
    });
}

}  // namespace kro::desktop
