#pragma once
// Where the play screen draws its lanes and which arrow-sheet cells animate its arrows, targets
// and flashes.

#include <array>
#include <cstdint>

#include "play/play_session.h"

namespace kro {

// Left edge x of a 69-pixel arrow per lane.
inline constexpr std::array<std::array<float, 5>, 2> single_lane_x{{{32, 80, 128, 176, 224},
                                                                      {352, 400, 448, 496, 544}}};
inline constexpr std::array<float, 10> double_lane_x{80, 128, 176, 224, 272, 320, 368, 416, 464, 512};

// The images show the up-left and centre panels; the others are quarter and half turns of them.
inline constexpr std::array<int32_t, 5> lane_orientation{1, 0, 0, 3, 2};

// Scale of a flashing target over its 16 frames.
inline constexpr std::array<float, 16> hit_curve{1.064286f, 1.214286f, 1.278571f, 1.257143f, 1.235714f, 1.214286f,
                                                 1.192857f, 1.171429f, 1.15f,     1.128571f, 1.107143f, 1.085714f,
                                                 1.064286f, 1.042857f, 1.021429f, 1.0f};
inline constexpr std::array<float, 16> press_curve{0.935714f, 0.785714f, 0.721429f, 0.742857f, 0.764286f, 0.785714f,
                                                   0.807143f, 0.828571f, 0.85f,     0.871429f, 0.892857f, 0.914286f,
                                                   0.935714f, 0.957143f, 0.978571f, 1.0f};

// Scale of the judgement words over 20 frames: A for Bad and Miss (and the combo's bounce), B for
// Perfect, Great and Good.
inline constexpr std::array<float, 20> bounce_scale{1.6f, 1.466667f, 1.322222f, 1.222222f, 1.111111f, 1.0f, 0.8f,
                                                    0.666667f, 0.6f, 0.7f, 0.9f, 1.2f, 0.95f, 1.1f, 1.0f,
                                                    1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr std::array<float, 20> shrink_scale{2.0f, 1.866667f, 1.733333f, 1.6f, 1.466667f, 1.333333f, 1.2f,
                                                    1.066667f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                    1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// A cell of one of the arrow textures (slots 2..7).
struct ArrowCell {
    int32_t slot;
    int32_t cell;
};

// The flash drawn over a target for frame f (0..15).
inline ArrowCell flash_overlay_cell(LaneFlashState state, bool centre, int32_t f) {
    static constexpr std::array<int32_t, 16> hit_centre{7, 7, 8, 8, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    static constexpr std::array<int32_t, 16> hit_other{8, 8, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    static constexpr std::array<int32_t, 16> press_centre{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    static constexpr std::array<int32_t, 16> press_other{4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 0, 0, 1, 1, 2, 2};
    const auto i = static_cast<size_t>(f);
    if (state == LaneFlashState::hit) {
        return centre ? ArrowCell{f <= 3 ? 6 : 7, hit_centre[i]} : ArrowCell{f <= 1 ? 5 : 6, hit_other[i]};
    }
    return centre ? ArrowCell{5, press_centre[i]} : ArrowCell{f <= 9 ? 3 : 4, press_other[i]};
}

// A scrolling arrow of a lane (lane % 5) at animation step k (0..5).
inline ArrowCell scrolling_arrow_cell(int32_t lane_in_pad, uint32_t k) {
    static constexpr std::array<int32_t, 6> corner_slots{2, 3, 3, 2, 2, 2};
    static constexpr std::array<int32_t, 6> corner_cells{8, 0, 1, 0, 6, 7};
    static constexpr std::array<int32_t, 6> upper_cells{3, 4, 5, 0, 1, 2};
    static constexpr std::array<int32_t, 6> centre_cells{6, 7, 8, 3, 4, 5};
    switch (lane_in_pad) {
    case 0:
    case 4: return {corner_slots[k], corner_cells[k]};
    case 2: return {4, centre_cells[k]};
    default: return {2, upper_cells[k]};
    }
}

}  // namespace kro
