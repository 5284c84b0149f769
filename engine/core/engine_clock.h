#pragma once
// The engine's 240 Hz game clock, its 60 Hz frame pacer and the ways it follows a music position.

#include <cstdint>

namespace kro {

inline constexpr double ticks_per_second = 240.0;
inline constexpr double frame_interval_ms = 1000.0 / 60.0;
inline constexpr int64_t normal_catch_up_cap = 60;       // 250 ms of game time per frame
inline constexpr int64_t following_catch_up_cap = 864000;  // one hour, while play follows the music
inline constexpr double music_jump_ms = 120.0;            // a larger error jumps instead of easing

struct EngineClock {
    double origin = 0.0;      // host ms at which tick 0 began
    int64_t ticks_done = 0;   // ticks already handed to the screen since the origin
    double fraction = 0.0;    // progress into the next tick, 0..1, for drawing between ticks
    double frame_due = 0.0;   // host ms at which the next 60 Hz frame is due
};

// The calibration screen's click track, kept in step with the music position.
struct ClickSync {
    double start = 0.0;   // host ms at which the click track's position 0 played
    bool synced = false;  // false until the first music position arrives
};

// Origin := now, ticks 0, fraction 0 (the frame pacer is left alone).
void restart_clock(EngineClock& clock, double now);

// The 60 Hz pacer: true when a frame is due at `now` (up to 2 ms early counts), advancing the
// deadline; a host more than a frame late is re-based to now.
bool take_frame(EngineClock& clock, double now);

// Counts the ticks due at `now`, at most `cap` (the surplus is dropped by moving the origin forward),
// updates the fraction, and returns how many ticks the screen must run (0 or more).
int64_t catch_up_ticks(EngineClock& clock, double now, int64_t cap);

// Pulls the origin toward the music position (less the audio offset): an error beyond 120 ms
// jumps, a smaller one eases 5 % of the way. Returns the catch-up cap for this frame: 864000 while
// following, 60 when no music plays (music negative), in which case the origin is left alone.
int64_t follow_music(EngineClock& clock, double now, double music, int32_t audio_offset);

// The click track's version of the same rule, without an audio offset. A negative music position
// means the track is not playing, and the next position re-synchronises from scratch.
void sync_click_track(ClickSync& sync, double now, double music);

}  // namespace kro
