#pragma once
// Where the stage's light panels hang, which light sizes them and how each one looks.

#include <cstdint>
#include <span>
#include <vector>

#include "dancer/stage_quad.h"

namespace kro {

enum class StageTexture { nonlight, nonspot };

// One group of panels: drawn together, sized by one light's level.
struct LightGroup {
    int32_t light;          // index into the stage levels
    float level_scale;      // the panel's scale is level_scale * level
    StageTexture texture;
    StageQuad quad;
    std::vector<Vec3> positions;
};

// The sixteen groups in drawing order.
std::span<const LightGroup> stage_light_groups();

// The spot that turns on the ceiling, before it is turned and lifted.
StageQuad ceiling_spot_quad(float spot_angle_degrees);

inline constexpr float ceiling_height = 25.0f;

}  // namespace kro
