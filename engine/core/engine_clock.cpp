/*
 * Counts game time as whole 240 Hz ticks from a host-millisecond origin, and paces drawing at 60
 * Hz on its own deadline. follow_music returns the cap to pass to catch_up_ticks. Following the
 * music moves the origin rather than the tick count, so a correction shows up as more or fewer
 * ticks due.
 */
#include "engine/core/engine_clock.h"

#include <algorithm>
#include <cmath>

namespace kro {

namespace {

// Whole ticks as a 64-bit count; bounded so that absurd host times cannot overflow the conversion.
int64_t whole_ticks(double ticks) {
    constexpr double limit = 4.0e18;
    // The negated comparison also sends NaN to this branch.
    if (!(ticks > -limit)) return static_cast<int64_t>(-limit);  // also NaN: nothing due
    if (ticks > limit) return static_cast<int64_t>(limit);
    return static_cast<int64_t>(std::floor(ticks));
}

double ticks_since_origin(const EngineClock& clock, double now) {
    return (now - clock.origin) * ticks_per_second / 1000.0;
}

// Moves `origin` toward agreement with an observed error in ms.
double corrected(double origin, double error) {
    // Example: a 200 ms error moves the origin all the way; a 10 ms error moves it 0.5 ms.
    if (std::fabs(error) > music_jump_ms) return origin - error;
    return origin - 0.05 * error;
}

}  // namespace

void restart_clock(EngineClock& clock, double now) {
    clock.origin = now;
    clock.ticks_done = 0;
    clock.fraction = 0.0;
}

bool take_frame(EngineClock& clock, double now) {
    // A frame counts as due up to 2 ms before its deadline.
    if (now < clock.frame_due - 2.0) return false;
    clock.frame_due += frame_interval_ms;
    // Re-basing turns a long stall into one frame instead of a burst of catch-up frames.
    if (now > clock.frame_due + frame_interval_ms) clock.frame_due = now + frame_interval_ms;
    return true;
}

int64_t catch_up_ticks(EngineClock& clock, double now, int64_t cap) {
    double g = ticks_since_origin(clock, now);
    int64_t due = whole_ticks(g) - clock.ticks_done;
    if (due > cap) {
        // Example: cap 60 with 100 ticks due moves the origin 40 ticks (about 166.7 ms) forward,
        // leaving 60 due.
        clock.origin += static_cast<double>(due - cap) * 1000.0 / ticks_per_second;
        g = ticks_since_origin(clock, now);
        due = whole_ticks(g) - clock.ticks_done;
    }
    const int64_t n = std::max<int64_t>(0, due);
    clock.ticks_done += n;
    // If the origin moved later, g can fall below ticks_done; the clamp keeps the fraction at 0.
    clock.fraction = std::clamp(g - static_cast<double>(clock.ticks_done), 0.0, 1.0);
    return n;
}

int64_t follow_music(EngineClock& clock, double now, double music, int32_t audio_offset) {
    if (!(music >= 0.0)) return normal_catch_up_cap;
    // A positive error means the music is ahead; the origin moves earlier, so more ticks fall due.
    const double error = (music - audio_offset) - (now - clock.origin);
    clock.origin = corrected(clock.origin, error);
    return following_catch_up_cap;
}

void sync_click_track(ClickSync& sync, double now, double music) {
    if (!(music >= 0.0)) {
        sync.synced = false;
        return;
    }
    if (!sync.synced) {
        // Chosen so that now - start equals the music position.
        sync.start = now - music;
        sync.synced = true;
        return;
    }
    sync.start = corrected(sync.start, music - (now - sync.start));
}

}  // namespace kro
