#pragma once
// A dancer put together in memory, for the tests of posing, motion and drawing.

#include <string>
#include <vector>

#include "dancer/dancer.h"

namespace kro::test {

// A dancer with the given bind-pose vertices, twenty bone lists (the given ones first) and one
// motion, "b17", selected at motion index 0.
inline Dancer posed_dancer(std::vector<Vec3> vertices, std::vector<DancerBoneVerts> lists, DancerMotion motion,
                           std::vector<uint32_t> shared = {}) {
    Dancer dancer;
    dancer.vertices = std::move(vertices);
    dancer.skinned_vertices = dancer.vertices;
    dancer.skin_sums.resize(dancer.vertices.size());
    lists.resize(20);
    dancer.bone_lists = std::move(lists);
    dancer.shared_vertices = std::move(shared);
    dancer.motions.emplace("b17", std::move(motion));
    dancer.select_routine(0);
    dancer.loaded = true;
    return dancer;
}

// A motion of one frame whose records are all zero, over the given bones.
inline DancerMotion still_motion(std::vector<DancerBone> bones) {
    DancerMotion motion;
    motion.frames.assign(bones.size(), BonePose{});
    motion.bones = std::move(bones);
    motion.frame_count = 1;
    return motion;
}

inline DancerBoneVerts bone_list(std::vector<uint32_t> vertices, Vec3 pivot = {}, Mat4 bind = identity_matrix) {
    return DancerBoneVerts{std::move(vertices), bind, pivot};
}

}  // namespace kro::test
