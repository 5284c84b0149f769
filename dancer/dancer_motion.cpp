// The routine of motions, the camera path and its cuts, step by step.

#include <algorithm>

#include "dancer/dancer.h"
#include "dancer/dancer_routines.h"

namespace kro {

void Dancer::select_routine(int32_t n) {
    routine = std::clamp(n, 0, routine_count - 1);
    for (size_t i = 0; i < current_motions.size(); ++i) {
        const auto found = motions.find(routine_table[size_t(routine)][i]);
        current_motions[i] = found != motions.end() ? &found->second : nullptr;
    }
    motion_index = 0;
}

void Dancer::camera_cut() {
    generator_state = generator_state * 1103515245u + 12345u;
    const uint32_t draw = (generator_state >> 16) & 0x7fffu;
    cut_index = static_cast<int32_t>(draw % cut_count);
    camera_frame = cut_table[size_t(cut_index)];
}

void Dancer::update() {
    for (const int32_t cut_at : cut_list(routine, motion_index)) {
        if (cut_at == frame_counter) camera_cut();
    }
    ++frame_counter;
    const int32_t shown = frame_counter / 2;  // each kept motion frame lasts two steps
    const DancerMotion* motion = current_motions[size_t(std::clamp(motion_index, 0, 2))];
    const int32_t last = motion != nullptr ? motion->frame_count - 1 : 0;
    if (shown > last) {
        // The next motion begins at its frame 1.
        frame_counter = 1;
        motion_frame = 1;
        motion_index = motion_index >= 2 ? 0 : motion_index + 1;
        camera_cut();
    } else {
        motion_frame = shown;
    }
    skin();
    ++camera_frame;
    if (camera_frame > camera_key_count) camera_frame = 0;
    spot_angle += 0.5f;
    if (spot_angle > 360.0f) spot_angle = 0.0f;
}

}  // namespace kro
