#pragma once
// The one 3D dancer of the game process: built once from the dancer's files, posed once per 60 Hz
// step of a stage played in dancer mode, and drawn on its lit stage into the frame's 3D pass.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dancer/dancer_files.h"
#include "dancer/dancer_math.h"
#include "engine/assets/asset_library.h"
#include "engine/render/draw_list.h"

namespace kro {

struct Vec2 {
    float u, v;
};

// One group of the mesh, drawn with one texture.
struct DancerPart {
    std::string texture_name;  // lower case
    int32_t texture_id = 0;    // 0 until resolved, and when the library lacks the texture
    std::vector<std::array<uint32_t, 6>> triangles;  // vertex indexes 0, 1, 2, then UV indexes 0, 1, 2
};

// The vertices one bone moves, with that bone's bind pose.
struct DancerBoneVerts {
    std::vector<uint32_t> vertices;
    Mat4 bind_matrix{};  // as stored; skinning uses elements 0-2, 4-6 and 8-10 as rows
    Vec3 pivot{};        // the bind position
};

// Translation and rotation (degrees) of a bone: a base pose, or one bone's record of a frame.
struct BonePose {
    float tx, ty, tz;
    float rx, ry, rz;
};

struct DancerBone {
    BonePose base{};
    int32_t parent = -1;  // bone index, -1 = root
};

struct DancerMotion {
    std::vector<DancerBone> bones;  // 1..20
    std::vector<BonePose> frames;   // frame-major: record f x bones + b
    int32_t frame_count = 0;
};

// The camera path's key: where the eye is and where it looks.
struct CameraKey {
    float eye_x, eye_y, eye_z;
    float target_x, target_y, target_z;
};

inline constexpr int32_t stage_light_count = 7;

// The stage lights' levels (light i's size factor, 0 when it is dark), as the play session's light
// timers give them.
using StageLevels = std::array<float, stage_light_count>;

struct Dancer {
    std::vector<Vec3> vertices;  // bind pose
    std::vector<Vec2> uvs;
    std::vector<DancerPart> parts;
    std::vector<DancerBoneVerts> bone_lists;  // 20 when loaded
    std::vector<uint32_t> shared_vertices;    // moved by two bones: skinning averages them
    std::vector<CameraKey> camera_path;
    int32_t camera_key_count = 0;
    std::map<std::string, DancerMotion, std::less<>> motions;
    int32_t nonspot_texture = 0;
    int32_t nonlight_texture = 0;
    int32_t routine = 0;
    std::array<const DancerMotion*, 3> current_motions{};  // into `motions`; null when a name is absent
    int32_t motion_index = 0;
    int32_t frame_counter = 0;  // updates since the current motion began
    int32_t motion_frame = 0;
    int32_t cut_index = 0;
    int32_t camera_frame = 0;
    float spot_angle = 0.0f;    // degrees
    uint32_t generator_state = 0;
    std::vector<Vec3> skinned_vertices;  // the current pose
    bool loaded = false;

    // Working space of one skinning pass, sized by the loader so that posing allocates nothing.
    std::vector<Vec3> skin_sums;
    std::array<Mat4, 20> bone_matrices{};
    std::array<bool, 20> bone_done{};

    Dancer() = default;
    // current_motions point into the map: moving keeps the map's nodes, copying would not.
    Dancer(Dancer&&) = default;
    Dancer& operator=(Dancer&&) = default;
    Dancer(const Dancer&) = delete;
    Dancer& operator=(const Dancer&) = delete;

    // Queues the parts' textures, then "nonspot" and "nonlight", with an empty scope.
    void request_textures(AssetLibrary& library) const;
    // Takes the texture ids the library now has; 0 for each one it lacks.
    void resolve_textures(const AssetLibrary& library);

    // Routine n (clamped to 0..6) with its three motions; the motion index starts over, the
    // counters, the camera and the spot run on.
    void select_routine(int32_t n);
    // One 60 Hz step: timed cuts, motion frames, skinning, camera path and spot.
    void update();
    // Jumps the camera to a random cut of the cut table.
    void camera_cut();
    // Poses the current motion at the current frame into skinned_vertices.
    void skin();
    // World matrix of a bone of the current motion at frame f; only inside skin().
    Mat4 bone_matrix(const DancerMotion& motion, int32_t frame, int32_t bone, int32_t depth);

    // The camera, the dancer, the turning ceiling spot and the lit panels into the 3D part of the
    // list. Nothing at all without camera keys.
    void draw_stage(DrawList& list, const StageLevels& levels) const;
};

// The dancer from the handed files; loaded is false (and everything empty) when a check fails.
Dancer load_dancer(const DancerFiles& files);

// The routine a step file's base name asks for: its fourth character '1'..'7' gives 0..6, else 0.
int32_t dancer_routine_from_name(std::string_view name);

}  // namespace kro
