#pragma once
// The game window with its OpenGL 2.1 context, and the choice of swap interval.

#include <cstdint>

namespace kro::desktop {

struct App;
struct Settings;

// Opens the window ("Velostep", centred, visible) and its OpenGL context, fetches the GL entry
// points and sets the vertical-sync and raise state of the App. Multisampling is asked for
// first; a window that cannot have it is made once more without. False on any failure.
bool create_game_window(App& app, const Settings& settings, int width, int height);

// The swap interval that makes vertical sync pace a display of `refresh_hz` at 60 frames per
// second: 1, 2, 4, ... for rates within 1 Hz of a multiple of 60; 0 when no interval fits.
int vsync_interval_for_refresh(int refresh_hz);

// The window flags: desktop full screen or resizable, both OpenGL and high-DPI.
uint32_t game_window_flags(bool fullscreen);

}  // namespace kro::desktop
