// Posing the bones of the current motion and moving the mesh with them.

#include <algorithm>

#include "dancer/dancer.h"

namespace kro {

namespace {

// Parent chains deeper than this are cut off (they can only be loops).
constexpr int32_t max_bone_depth = 33;

// The local matrix is T * Rz * Ry * Rx. Angles are the base angles plus the frame's, in degrees.
// Example: frame.tx 2 with base.tx 1 gives x 2.
Mat4 local_bone_matrix(const BonePose& base, const BonePose& frame) {
    // The frame's x and z translations are scaled down; y is taken whole.
    const Mat4 translation = translation_matrix(0.5f * frame.tx + base.tx, frame.ty + base.ty, 0.2f * frame.tz + base.tz);
    const Mat4 rz = rotation_z(degrees_to_radians(base.rz + frame.rz));
    const Mat4 ry = rotation_y(degrees_to_radians(base.ry + frame.ry));
    const Mat4 rx = rotation_x(degrees_to_radians(base.rx + frame.rx));
    return multiply(multiply(multiply(translation, rz), ry), rx);
}

}  // namespace

Mat4 Dancer::bone_matrix(const DancerMotion& motion, int32_t frame, int32_t bone, int32_t depth) {
    const size_t b = size_t(bone);
    // Memoised within one skin() call. A bone already done, or one reached at depth 33 through a
    // parent loop, returns its stored matrix, which may still be the reset value.
    if (bone_done[b] || depth == max_bone_depth) return bone_matrices[b];
    const size_t bone_count = motion.bones.size();
    const DancerBone& posed = motion.bones[b];
    // Frames are stored frame-major. With 20 bones, frame 3, bone 5 sits at 3 * 20 + 5 = 65.
    Mat4 matrix = local_bone_matrix(posed.base, motion.frames[size_t(frame) * bone_count + b]);
    // The parent's posed matrix goes on the left, and the recursion fills parents first whatever
    // their index.
    if (posed.parent >= 0) matrix = multiply(bone_matrix(motion, frame, posed.parent, depth + 1), matrix);
    bone_matrices[b] = matrix;
    bone_done[b] = true;
    return matrix;
}

void Dancer::skin() {
    // A null slot, a motion with no frames, or no bone lists leaves skinned_vertices as they were.
    const DancerMotion* motion = current_motions[size_t(std::clamp(motion_index, 0, 2))];
    if (motion == nullptr || motion->frame_count <= 0 || bone_lists.empty()) return;
    const int32_t frame = std::clamp(motion_frame, 0, motion->frame_count - 1);
    // Only bones that have a matrix slot are posed.
    const size_t bone_count = std::min(motion->bones.size(), bone_matrices.size());
    bone_matrices.fill(Mat4{});
    bone_done.fill(false);
    for (size_t b = 0; b < bone_count; ++b) bone_matrix(*motion, frame, static_cast<int32_t>(b), 0);

    // Vertices that are in no bone list keep their rest position.
    std::copy(vertices.begin(), vertices.end(), skinned_vertices.begin());
    std::fill(skin_sums.begin(), skin_sums.end(), Vec3{0.0f, 0.0f, 0.0f});
    for (size_t i = 0; i < bone_count && i < bone_lists.size(); ++i) {
        const DancerBoneVerts& list = bone_lists[i];
        const Mat4& bind = list.bind_matrix;
        for (const uint32_t m : list.vertices) {
            const Vec3 d{vertices[m].x - list.pivot.x, vertices[m].y - list.pivot.y, vertices[m].z - list.pivot.z};
            // The vertex is taken relative to the pivot, then turned by the upper 3x3 of
            // bind_matrix. Entries 3, 7 and 11 are not used.
            const Vec3 local{bind[0] * d.x + bind[1] * d.y + bind[2] * d.z, bind[4] * d.x + bind[5] * d.y + bind[6] * d.z,
                             bind[8] * d.x + bind[9] * d.y + bind[10] * d.z};
            const Vec3 w = transform_point(bone_matrices[i], local);
            // A vertex in several lists keeps the last list's position.
            skinned_vertices[m] = w;
            skin_sums[m] = Vec3{skin_sums[m].x + w.x, skin_sums[m].y + w.y, skin_sums[m].z + w.z};
        }
    }
    for (const uint32_t s : shared_vertices) {
        // A shared vertex gets half the sum of the positions its lists gave it. That is their mean
        // when it is in exactly two lists.
        skinned_vertices[s] = Vec3{skin_sums[s].x * 0.5f, skin_sums[s].y * 0.5f, skin_sums[s].z * 0.5f};
    }
}

}  // namespace kro
