#pragma once
// Synthetic dancer files, written field by field in little-endian order: a mesh, the bone vertex
// lists, a camera path and motions small enough to sweep every prefix of.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dancer/dancer.h"
#include "dancer/dancer_routines.h"

namespace kro::test {

class LittleEndian {
public:
    LittleEndian& u16(uint32_t v) {
        bytes_.push_back(char(v & 0xff));
        bytes_.push_back(char((v >> 8) & 0xff));
        return *this;
    }
    LittleEndian& u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
    LittleEndian& f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }
    LittleEndian& floats(std::initializer_list<float> values) {
        for (const float v : values) f32(v);
        return *this;
    }
    LittleEndian& zeros(size_t n) {
        bytes_.append(n, '\0');
        return *this;
    }
    // A NUL-padded fixed field (a name of the field's full length has no NUL).
    LittleEndian& field(std::string_view text, size_t width) {
        bytes_.append(text.substr(0, width));
        return zeros(width - std::min(text.size(), width));
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

struct MeshGroup {
    std::string name;
    std::vector<std::pair<uint32_t, uint32_t>> pieces;  // first triangle, count
};

struct MeshSpec {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    uint32_t a_records = 1;  // skipped sections, present so that their sizes count
    uint32_t b_records = 1;
    std::vector<std::array<uint32_t, 6>> triangles;
    std::vector<MeshGroup> groups;
};

inline std::string mesh_file(const MeshSpec& spec) {
    LittleEndian out;
    out.u32(uint32_t(spec.vertices.size())).u32(uint32_t(spec.uvs.size())).u32(spec.a_records).u32(spec.b_records);
    out.u32(uint32_t(spec.triangles.size())).u32(uint32_t(spec.groups.size())).zeros(36);
    for (const Vec3& v : spec.vertices) out.floats({v.x, v.y, v.z});
    for (const Vec2& uv : spec.uvs) out.floats({uv.u, uv.v}).u32(0xdeadbeef);
    out.zeros(12 * size_t(spec.a_records) + 40 * size_t(spec.b_records));
    for (const auto& t : spec.triangles) {
        for (const uint32_t index : t) out.u32(index);
        out.zeros(12);
    }
    for (const MeshGroup& group : spec.groups) {
        out.u32(uint32_t(group.pieces.size())).zeros(20).field(group.name, 64);
        for (const auto& [first, count] : group.pieces) out.zeros(64).u32(first).u32(count);
    }
    return out.bytes();
}

struct BoneListSpec {
    std::vector<uint32_t> vertices;
    Mat4 bind = identity_matrix;
    Vec3 pivot{};
};

// Twenty records (missing ones empty), then the shared list.
inline std::string bone_lists_file(const std::vector<BoneListSpec>& lists, const std::vector<uint32_t>& shared) {
    LittleEndian out;
    for (size_t i = 0; i < 20; ++i) {
        const BoneListSpec list = i < lists.size() ? lists[i] : BoneListSpec{};
        out.u32(uint32_t(list.vertices.size()));
        for (const uint32_t v : list.vertices) out.u32(v);
        out.zeros(76);
        for (const float m : list.bind) out.f32(m);
        out.floats({list.pivot.x, list.pivot.y, list.pivot.z});
    }
    out.u32(uint32_t(shared.size()));
    for (const uint32_t v : shared) out.u32(v);
    return out.bytes();
}

inline std::string camera_file(const std::vector<CameraKey>& keys) {
    LittleEndian out;
    out.u16(uint32_t(keys.size()));
    for (const CameraKey& k : keys) out.floats({k.eye_x, k.eye_y, k.eye_z, k.target_x, k.target_y, k.target_z});
    return out.bytes();
}

struct MotionBoneSpec {
    std::string name;
    std::string parent;
    BonePose pose{};
};

// frames[f][b] for every file frame f and bone b.
inline std::string motion_file(const std::vector<MotionBoneSpec>& bones, const std::vector<std::vector<BonePose>>& frames) {
    LittleEndian out;
    out.u32(uint32_t(bones.size())).u32(uint32_t(frames.size())).u32(uint32_t(bones.size()));
    for (const MotionBoneSpec& b : bones) out.field(b.name, 32);
    for (const MotionBoneSpec& b : bones) out.field(b.parent, 32);
    for (const MotionBoneSpec& b : bones) {
        out.zeros(36).floats({b.pose.tx, b.pose.ty, b.pose.tz, b.pose.rx, b.pose.ry, b.pose.rz}).zeros(4);
    }
    for (const auto& frame : frames) {
        for (const BonePose& p : frame) out.floats({p.tx, p.ty, p.tz, p.rx, p.ry, p.rz});
    }
    return out.bytes();
}

inline std::string skin_file(const std::vector<BonePose>& poses) {
    LittleEndian out;
    for (const BonePose& p : poses) out.zeros(36).floats({p.tx, p.ty, p.tz, p.rx, p.ry, p.rz}).zeros(4);
    return out.bytes();
}

// A motion of two bones (the second a child of the first) and `frames` file frames, frame f
// moving bone 0 by f along y.
inline std::string simple_motion(uint32_t frames) {
    std::vector<std::vector<BonePose>> records;
    for (uint32_t f = 0; f < frames; ++f) records.push_back({BonePose{0, float(f), 0, 0, 0, 0}, BonePose{}});
    return motion_file({{"hip", "", {}}, {"leg", "hip", BonePose{0, -1, 0, 0, 0, 0}}}, records);
}

// A small dancer that passes every check: a square of two triangles in part "body" (textured
// "skin01.tga" through the material list) and an empty part "hair", two bones moving two vertices
// each with one shared, a two-key camera and every motion of the routine table.
inline DancerFiles valid_dancer_files() {
    DancerFiles files;
    MeshSpec mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.triangles = {{0, 1, 2, 0, 1, 2}, {0, 2, 3, 0, 2, 3}};
    mesh.groups = {{"Body", {{0, 2}}}, {"HAIR", {}}};
    files.mesh = mesh_file(mesh);
    files.bones = bone_lists_file({{{0, 1}}, {{1, 2, 3}}}, {1});
    files.camera = camera_file({{0, 0, -20, 0, 0, 0}, {5, 1, -20, 0, 0, 0}});
    files.materials = "Body.TGA Skin01.Tga\n";
    for (const RoutineMotions& routine : routine_table) {
        for (const std::string_view name : routine) files.motions[std::string(name) + ".mcf"] = simple_motion(6);
    }
    files.motions["b17.ski"] = skin_file({BonePose{0, 0, 0, 0, 0, 0}});
    return files;
}

}  // namespace kro::test
