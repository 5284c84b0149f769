#pragma once
// The two setup modes of the game process: key mapping (--keys) and audio calibration
// (--calibrate). Each shows its engine screen in a 640 x 480 window and stores its result in
// settings.json. Result: 0 the window was closed, 1 the screen finished (saved or cancelled),
// 2 SDL, the window or the engine could not start.

namespace kro::desktop {

int run_keys();
int run_calibrate();

}  // namespace kro::desktop
