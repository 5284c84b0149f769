/*
 * Turns the remembered play mode, and in mode 7 the chosen category, into the option bits and
 * players mask that a stage starts with.
 */
#include "play/play_state.h"

#include <algorithm>

#include "play/play_settings.h"

namespace kro {

namespace {

constexpr int32_t event_play_mode = 7;

}  // namespace

uint32_t PlayState::mode_options() const {
    switch (play_mode) {
    case 2: return option_double;
    case 3: return option_dancer_mode;
    case 4: return option_versus;
    case 5: return option_dancer_mode | option_double;
    case event_play_mode: {
        static constexpr uint32_t by_category[4] = {0, option_double, option_dancer_mode,
                                                    option_dancer_mode | option_double};
        // The clamp keeps any category inside the four-entry table; for example, category 5 reads
        // entry 3, which is dancer mode with double.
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
