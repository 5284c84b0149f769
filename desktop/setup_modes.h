#pragma once
// The two setup modes of the game process: key mapping (--keys) and audio calibration
// (--calibrate). Each shows its engine screen in a 640 x 480 window and stores its result in
// settings.json. Result: 0 the window was closed, 1 the screen finished (saved or cancelled),
// 2 SDL, the window or the engine could not start.

#include <string>

#include "desktop/frame_shell.h"

namespace kro::desktop {

int run_keys();
int run_calibrate();

// What a setup screen's frames keep from one to the next. The modes run them on their own
// window; tests run them on a shared one.
struct SetupFrames {
    bool closed = false;  // the window was closed: the mode ends at once and saves nothing
    // Calibration: the click track's WAV bytes, whether it plays, and, without an audio device,
    // the host ms at which it silently began, so that taps are still measured against it.
    std::string click_track;
    bool click_playing = false;
    double silent_start = 0.0;
};

// The frame steps of each mode's screen (the engine screen must be started first).
FrameSteps key_mapping_frames(SetupFrames& frames);
FrameSteps calibration_frames(SetupFrames& frames);

}  // namespace kro::desktop
