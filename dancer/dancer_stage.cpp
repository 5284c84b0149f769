// The dancer on its lit stage, into the 3D part of the frame's draw list.

#include <algorithm>

#include "dancer/dancer.h"
#include "dancer/stage_lights_layout.h"
#include "dancer/stage_quad.h"

namespace kro {

namespace {

// The dancer's origin stands this high above the stage floor; the camera path measures its heights
// downwards from there.
constexpr float stage_eye_level = 8.5f;

Mat4 camera_matrix(const CameraKey& key) {
    // Camera heights are measured downwards from eye level: eye_y 2 gives y 6.5.
    const Vec3 eye{key.eye_x, stage_eye_level - key.eye_y, key.eye_z};
    const Vec3 target{key.target_x, stage_eye_level - key.target_y, key.target_z};
    // Projection times view, with +y as up.
    return multiply(stage_projection(), look_at(eye, target, Vec3{0.0f, 1.0f, 0.0f}));
}

}  // namespace

void Dancer::draw_stage(DrawList& list, const StageLevels& levels) const {
    if (camera_key_count <= 0 || camera_path.empty()) return;
    // The frame is clamped to the keys that both the count and the path hold.
    const int32_t key = std::clamp(camera_frame, 0, std::min(camera_key_count, int32_t(camera_path.size())) - 1);
    list.matrix_3d = camera_matrix(camera_path[size_t(key)]);

    for (const DancerPart& part : parts) {
        // Parts whose texture did not resolve (id 0) are skipped.
        if (part.texture_id == 0) continue;
        for (const std::array<uint32_t, 6>& triangle : part.triangles) {
            std::array<Vertex3D, 3> corner{};
            for (size_t k = 0; k < 3; ++k) {
                const Vec3& p = skinned_vertices[triangle[k]];
                // A triangle holds three vertex indexes, then three UV indexes.
                const Vec2& uv = uvs[triangle[k + 3]];
                // Skinned positions are lifted by eye level so that the dancer's origin stands at
                // 8.5.
                corner[k] = Vertex3D{p.x, p.y + stage_eye_level, p.z, uv.u, uv.v};
            }
            add_triangle_3d(list, part.texture_id, corner[0], corner[1], corner[2]);
        }
    }

    if (nonspot_texture != 0) {
        // The turning ceiling spot is drawn before the light groups, at full scale, at ceiling
        // height.
        add_stage_quad(list, nonspot_texture, ceiling_spot_quad(spot_angle), Vec3{0.0f, ceiling_height, 0.0f}, 1.0f);
    }

    for (const LightGroup& group : stage_light_groups()) {
        const int32_t texture = group.texture == StageTexture::nonlight ? nonlight_texture : nonspot_texture;
        // Scale is level_scale times the light's level, e.g. 0.6 * 0.5 = 0.3. A zero level hides
        // the group.
        const float scale = group.level_scale * levels[size_t(group.light)];
        if (texture == 0 || scale == 0.0f) continue;
        for (const Vec3& position : group.positions) add_stage_quad(list, texture, group.quad, position, scale);
    }
}

}  // namespace kro
