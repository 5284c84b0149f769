// Motion files (".mcf") and their optional skins (".ski").

#include "dancer/byte_view.h"
#include "dancer/dancer_readers.h"

namespace kro {

namespace {

constexpr uint64_t header_size = 12;
constexpr uint64_t max_bones = 20;
constexpr uint64_t name_field = 32;
constexpr uint64_t pose_size = 64;
constexpr uint64_t pose_values_at = 36;  // six floats at 36..59 of a pose or skin record
constexpr uint64_t frame_size = 24;

BonePose read_pose(const ByteView& file, uint64_t at) {
    return BonePose{file.f32(at), file.f32(at + 4), file.f32(at + 8),
                    file.f32(at + 12), file.f32(at + 16), file.f32(at + 20)};
}

}  // namespace

bool read_motion(DancerMotion& motion, std::string_view bytes, std::string_view skin_bytes) {
    const ByteView file(bytes);
    if (!file.holds(0, header_size)) return false;
    const uint64_t bones = file.u32(0);
    const uint64_t frames = file.u32(4);
    if (bones < 1 || bones > max_bones || file.u32(8) != bones) return false;
    // 64-bit, so a crafted frame count cannot wrap the size below the file's.
    if (!file.holds(0, header_size + 128 * bones + frame_size * bones * frames)) return false;

    const uint64_t names_at = header_size;
    const uint64_t parents_at = names_at + name_field * bones;
    const uint64_t poses_at = parents_at + name_field * bones;
    const uint64_t frames_at = poses_at + pose_size * bones;

    std::vector<std::string> names(static_cast<size_t>(bones));
    for (uint64_t i = 0; i < bones; ++i) names[size_t(i)] = file.name(names_at + name_field * i, name_field);
    motion.bones.resize(size_t(bones));
    for (uint64_t i = 0; i < bones; ++i) {
        DancerBone& bone = motion.bones[size_t(i)];
        const std::string parent = file.name(parents_at + name_field * i, name_field);
        // The last bone of that name other than the bone itself; none makes a root.
        for (uint64_t j = 0; j < bones; ++j) {
            if (j != i && names[size_t(j)] == parent) bone.parent = static_cast<int32_t>(j);
        }
        bone.base = read_pose(file, poses_at + pose_size * i + pose_values_at);
    }

    // A skin replaces base poses record by record while its records fit, never past the bone count.
    const ByteView skin(skin_bytes);
    for (uint64_t i = 0; i < bones && skin.holds(0, pose_size * i + pose_values_at + 24); ++i) {
        motion.bones[size_t(i)].base = read_pose(skin, pose_size * i + pose_values_at);
    }

    // Every second frame of the file is kept.
    const uint64_t kept = frames / 2;
    motion.frames.resize(size_t(kept * bones));
    for (uint64_t k = 0; k < kept; ++k) {
        for (uint64_t b = 0; b < bones; ++b) {
            motion.frames[size_t(k * bones + b)] = read_pose(file, frames_at + frame_size * (2 * k * bones + b));
        }
    }
    motion.frame_count = static_cast<int32_t>(kept);
    return true;
}

}  // namespace kro
