#include "play/play_state.h"

#include <algorithm>

namespace kro {

namespace {

constexpr uint32_t double_play = 0x4;
constexpr uint32_t versus_play = 0x400;
constexpr uint32_t dancer_mode = 0x800;

constexpr int32_t event_play_mode = 7;

}  // namespace

uint32_t PlayState::mode_options() const {
    switch (play_mode) {
    case 2: return double_play;
    case 3: return dancer_mode;
    case 4: return versus_play;
    case 5: return dancer_mode | double_play;
    case event_play_mode: {
        static constexpr uint32_t by_category[4] = {0, double_play, dancer_mode, dancer_mode | double_play};
        return by_category[std::clamp(category, 0, 3)];
    }
    default: return 0;
    }
}

int32_t PlayState::stage_players() const {
    if (play_mode == event_play_mode && category == 1) return 1;
    return players & 3;
}

}  // namespace kro
