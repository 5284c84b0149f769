#pragma once
// The frame loop shared by the game modes: raise the window for its first seconds, poll events
// stamped with one input time, pace to 60 frames per second unless vertical sync does it, tick
// the engine, swap, and watch whether vertical sync really paces.

#include <functional>

union SDL_Event;
struct SDL_WindowEvent;

namespace kro::desktop {

struct App;

// What a mode adds to the shared frame. Each step may be left empty.
struct FrameSteps {
    std::function<void(App&, const SDL_Event&)> handle_event;  // app.event_time holds the stamp
    // After the events of every iteration, ticked or not; false ends the iteration there (no
    // pacing, tick or swap), and the loop then asks keep_running as after any iteration.
    std::function<bool(App&)> after_events;
    std::function<double(App&)> music_position;                // ms, or -1 (the default) for none
    std::function<void(App&)> after_tick;                      // before the buffer swap
    std::function<bool(App&)> keep_running;                    // default: app.keep_running
};

// Runs frames while the mode's condition holds (checked after each iteration, skipped or not).
void run_frame_loop(App& app, const FrameSteps& steps);

// One iteration. `previous_poll` is the poll time of the previous iteration (ticked or not);
// returns this iteration's poll time. Sets app.event_time to the midpoint of the two.
double run_frame(App& app, const FrameSteps& steps, double previous_poll);

// Raise step: while the window is young, brings it to the front at most every 150 ms.
void raise_window_step(App& app, double now);

// Vsync watchdog after the swap, given the time from just before the tick to after the swap.
// Returns true when the loop should sleep 1 ms.
bool watch_vsync(App& app, double frame_ms);

// The play mode's window events: focus loss releases every held pad in the engine; showing,
// restoring or refocusing the window lets vertical sync pace again when it can.
void handle_window_event(App& app, const SDL_WindowEvent& event);

}  // namespace kro::desktop
