/*
 * Builds the dancer by reading the mesh with its materials, the bone lists, the camera path and
 * then every motion the routine table names. Reading stops at the first failure.
 */
#include "dancer/dancer.h"
#include "dancer/dancer_readers.h"
#include "dancer/dancer_routines.h"

namespace kro {

namespace {

// A motion named by several routines is read once. A missing ".mcf" fails the load, while a
// missing ".ski" passes an empty skin.
bool read_motions(Dancer& dancer, const DancerFiles& files) {
    for (const RoutineMotions& routine : routine_table) {
        for (std::string_view name : routine) {
            if (dancer.motions.contains(name)) continue;
            const auto motion_file = files.motions.find(std::string(name) + ".mcf");
            if (motion_file == files.motions.end()) return false;
            const auto skin_file = files.motions.find(std::string(name) + ".ski");
            DancerMotion motion;
            if (!read_motion(motion, motion_file->second,
                             skin_file != files.motions.end() ? std::string_view(skin_file->second) : std::string_view()))
                return false;
            dancer.motions.emplace(std::string(name), std::move(motion));
        }
    }
    return true;
}

bool read_all(Dancer& dancer, const DancerFiles& files) {
    return read_mesh(dancer, files.mesh, read_materials(files.materials)) && read_bone_lists(dancer, files.bones) &&
           read_camera_path(dancer, files.camera) && read_motions(dancer, files);
}

}  // namespace

Dancer load_dancer(const DancerFiles& files) {
    Dancer dancer;
    // A fresh Dancer rather than the half-read one, so a failed load leaves everything empty and
    // loaded false.
    if (!read_all(dancer, files)) return Dancer();
    dancer.select_routine(0);
    // Seed of camera_cut's generator.
    dancer.generator_state = 1;
    dancer.skinned_vertices = dancer.vertices;
    // Sized here so that skinning allocates nothing.
    dancer.skin_sums.resize(dancer.vertices.size());
    dancer.loaded = true;
    return dancer;
}

}  // namespace kro
