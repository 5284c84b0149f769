/*
 * Each iteration raises the window when due, drains SDL events and runs the mode's steps. It then
 * either sleeps 1 ms when no frame is due, or ticks the engine with host time, music position and
 * drawable size and swaps. App carries the state between iterations: the raise schedule, the held
 * pads, and the vsync flags that watch_vsync and handle_window_event share.
 */
#include "desktop/frame_shell.h"

#include <SDL.h>

#include <algorithm>

#include "desktop/app.h"
#include "desktop/host_clock.h"
#include "engine/engine_interface.h"

namespace kro::desktop {
namespace {

constexpr double raise_interval_ms = 150.0;
constexpr double fast_frame_ms = 2.0;
constexpr int32_t fast_frames_before_fallback = 9;  // the tenth fast frame in a row gives up

}  // namespace

void raise_window_step(App& app, double now) {
    // Runs only between next_raise and raise_until; a raise at 1000 ms schedules the next one at
    // 1150 ms.
    if (now > app.raise_until || now < app.next_raise) return;
    app.next_raise = now + raise_interval_ms;
    if (app.window && !(SDL_GetWindowFlags(app.window) & SDL_WINDOW_INPUT_FOCUS)) SDL_RaiseWindow(app.window);
}

bool watch_vsync(App& app, double frame_ms) {
    if (app.vsync_pacing) {
        if (frame_ms < fast_frame_ms) {
            // The tenth fast frame in a row takes fast_swaps to 10, above 9, and pacing switches
            // off. A frame of 2 ms or more restarts the count.
            if (++app.fast_swaps > fast_frames_before_fallback) app.vsync_pacing = false;
        } else {
            app.fast_swaps = 0;
        }
        return false;
    }
    return frame_ms < fast_frame_ms;
}

void handle_window_event(App& app, const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        const double now = host_now_ms(app);
        // Each held pad is released with value 0, so the engine does not keep it down while the
        // window has no focus.
        for (const int32_t code : app.held_pads) input_event(code, 0, now);
        app.held_pads.clear();
        break;
    }
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        app.fast_swaps = 0;
        app.vsync_pacing = app.vsync_usable;
        break;
    default:
        break;
    }
}

double run_frame(App& app, const FrameSteps& steps, double previous_poll) {
    raise_window_step(app, host_now_ms(app));

    const double poll = host_now_ms(app);
    // Polls at 100 and 116 ms stamp the events with 108.
    app.event_time = (previous_poll + poll) / 2.0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (steps.handle_event) steps.handle_event(app, event);
    }
    if (steps.after_events && !steps.after_events(app)) return poll;

    if (!app.vsync_pacing && !frame_due(host_now_ms(app))) {
        SDL_Delay(1);
        return poll;
    }

    const uint64_t tick_start = SDL_GetPerformanceCounter();
    const double now = host_now_ms(app);
    int width = 1, height = 1;
    if (app.window) SDL_GL_GetDrawableSize(app.window, &width, &height);
    const double music = steps.music_position ? steps.music_position(app) : -1.0;
    // A zero drawable size reaches the engine as 1 x 1.
    engine_tick(now, music, std::max(width, 1), std::max(height, 1));

    if (steps.after_tick) steps.after_tick(app);
    if (app.window) SDL_GL_SwapWindow(app.window);

    const double frame_ms = double(SDL_GetPerformanceCounter() - tick_start) * app.ms_per_count;
    if (watch_vsync(app, frame_ms)) SDL_Delay(1);
    return poll;
}

void run_frame_loop(App& app, const FrameSteps& steps) {
    double previous_poll = host_now_ms(app);
    // At least one frame runs even when the condition is already false.
    do {
        previous_poll = run_frame(app, steps, previous_poll);
    } while (steps.keep_running ? steps.keep_running(app) : app.keep_running);
}

}  // namespace kro::desktop
