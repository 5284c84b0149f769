/*
 * Flash timers for the stage lights. start refills a timer to its full duration, countdown lowers
 * every active one by one step and stops it at zero, and level scales what remains by intensity.
 * Light numbers out of range are clamped to the nearest light.
 */
#include "play/stage_lights.h"

#include <algorithm>

namespace kro {

namespace {

int32_t clamp_light(int32_t light) { return std::clamp(light, 0, stage_light_count - 1); }

}  // namespace

void StageLights::start(int32_t light) {
    LightTimer& timer = timers[static_cast<size_t>(clamp_light(light))];
    timer.active = true;
    timer.remaining = timer.duration;
}

void StageLights::countdown() {
    for (LightTimer& timer : timers) {
        if (!timer.active) continue;
        timer.remaining -= 1;
        if (timer.remaining <= 0) {
            timer.remaining = 0;
            timer.active = false;
        }
    }
}

float StageLights::level(int32_t light) const {
    const LightTimer& timer = timers[static_cast<size_t>(clamp_light(light))];
    if (timer.duration == 0) return 0.0f;
    // With duration 10, remaining 4 and intensity 3, the level is 1.2. A light that has run out
    // has remaining 0, so its level is 0.
    return static_cast<float>(static_cast<double>(timer.remaining) / timer.duration * timer.intensity);
}

StageLevels StageLights::levels() const {
    StageLevels all{};
    for (int32_t i = 0; i < stage_light_count; ++i) all[static_cast<size_t>(i)] = level(i);
    return all;
}

}  // namespace kro
