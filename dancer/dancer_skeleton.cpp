// The bone vertex lists and the camera path.

#include "dancer/byte_view.h"
#include "dancer/dancer_readers.h"

namespace kro {

namespace {

constexpr int bone_list_count = 20;
constexpr uint64_t max_list_length = 200;
constexpr uint64_t skipped_after_indexes = 76;
constexpr uint64_t camera_key_size = 24;

// A count of at most 200 and that many vertex indexes below the vertex count, from `at`.
bool read_vertex_list(const ByteView& file, uint64_t& at, uint64_t vertex_count, std::vector<uint32_t>& list) {
    // A short file or a count above 200 fails before the list is touched. A bad index fails with
    // the list resized and partly filled, and with `at` not moved.
    if (!file.holds(at, 4)) return false;
    const uint64_t count = file.u32(at);
    if (count > max_list_length || !file.holds(at + 4, 4 * count)) return false;
    list.resize(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        list[size_t(i)] = file.u32(at + 4 + 4 * i);
        if (list[size_t(i)] >= vertex_count) return false;
    }
    // `at` advances only on success, past the count word and the indexes.
    at += 4 + 4 * count;
    return true;
}

}  // namespace

bool read_bone_lists(Dancer& dancer, std::string_view bones) {
    const ByteView file(bones);
    const uint64_t vertex_count = dancer.vertices.size();
    uint64_t at = 0;
    // The 20 records are read in order, so a failure part way leaves the earlier lists filled.
    dancer.bone_lists.resize(bone_list_count);
    for (DancerBoneVerts& list : dancer.bone_lists) {
        if (!file.holds(at, 4)) return false;
        // The whole record (156 + 4n bytes) before any of it is taken.
        const uint64_t count = file.u32(at);
        // A record is the 4-byte count, 4n index bytes, 76 skipped bytes, a 64-byte bind matrix
        // and a 12-byte pivot: 4 + 76 + 64 + 12 = 156.
        if (count > max_list_length || !file.holds(at, 156 + 4 * count)) return false;
        if (!read_vertex_list(file, at, vertex_count, list.vertices)) return false;
        at += skipped_after_indexes;
        for (size_t k = 0; k < 16; ++k) list.bind_matrix[k] = file.f32(at + 4 * k);
        at += 64;
        list.pivot = Vec3{file.f32(at), file.f32(at + 4), file.f32(at + 8)};
        at += 12;
    }
    // The shared list follows the 20 records, with the same limits, and its result is the
    // function's result.
    return read_vertex_list(file, at, vertex_count, dancer.shared_vertices);
}

bool read_camera_path(Dancer& dancer, std::string_view camera) {
    const ByteView file(camera);
    if (!file.holds(0, 2)) return false;
    const uint64_t count = file.u16(0);
    // A zero count fails. Each key is six floats after the 2-byte count, so 3 keys need 2 + 72 =
    // 74 bytes.
    if (count < 1 || !file.holds(2, camera_key_size * count)) return false;
    dancer.camera_path.resize(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t at = 2 + camera_key_size * i;
        dancer.camera_path[size_t(i)] = CameraKey{file.f32(at),      file.f32(at + 4),  file.f32(at + 8),
                                                  file.f32(at + 12), file.f32(at + 16), file.f32(at + 20)};
    }
    // Set only after every key is read, so a failed read leaves the old count.
    dancer.camera_key_count = static_cast<int32_t>(count);
    return true;
}

}  // namespace kro
