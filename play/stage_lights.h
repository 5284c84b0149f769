#pragma once
// The seven light timers of the lit stage behind the dancer: started by chart rows, counted down
// once per 60 Hz step, sized by their level.

#include <array>
#include <cstdint>

#include "dancer/dancer.h"

namespace kro {

struct LightTimer {
    bool active = false;
    int32_t remaining = 0;    // steps left
    int32_t duration = 10;    // steps a flash lasts
    float intensity = 3.0f;   // size factor at the start of a flash
};

struct StageLights {
    std::array<LightTimer, stage_light_count> timers{};

    // Starts (or restarts) light i, clamped to 0..6.
    void start(int32_t light);
    // One step of every active light; a light that runs out becomes inactive.
    void countdown();
    // remaining / duration * intensity (0 with no duration), for light i clamped to 0..6.
    float level(int32_t light) const;
    // The seven levels, as the dancer stage sizes its light panels.
    StageLevels levels() const;
};

}  // namespace kro
