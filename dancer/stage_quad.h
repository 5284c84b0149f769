#pragma once
// One light panel of the dancer's stage and how it enters the 3D part of the draw list.

#include <array>
#include <cstdint>

#include "dancer/dancer.h"
#include "engine/render/draw_list.h"

namespace kro {

// Drawn as the triangles (c0, c1, c2) and (c0, c2, c3).
struct StageQuad {
    std::array<Vec3, 4> corners;  // offsets from the panel's position
    std::array<Vec2, 4> uvs;
};

// Appends one triangle with the given texture, starting a new 3D batch when the texture changes.
void add_triangle_3d(DrawList& list, int32_t texture_id, const Vertex3D& a, const Vertex3D& b, const Vertex3D& c);

// The quad's two triangles with each corner at position + scale * corner.
void add_stage_quad(DrawList& list, int32_t texture_id, const StageQuad& quad, const Vec3& position, float scale);

}  // namespace kro
