#pragma once
// One player's life, score, combo and grade counts during a stage.

#include <cstdint>

#include "play/chart_row.h"

namespace kro {

enum class PlayResult : uint8_t {
    playing = 0,
    failed_in_danger = 1,
    failed_at_end = 2,
    cleared = 3,
    not_playing = 4,
};

inline constexpr float start_life = 15.0f;
inline constexpr float max_life = 42.0f;

struct PlayerState {
    float life = start_life;  // between the life table's floor and 42
    bool danger = false;
    PlayResult result = PlayResult::playing;
    int32_t score = 0;        // never below 0
    int32_t combo = 0;
    int32_t max_combo = 0;
    int32_t miss_streak = 0;  // Bad and Miss in a row
    int32_t perfect = 0;
    int32_t great = 0;
    int32_t good = 0;
    int32_t bad = 0;
    int32_t miss = 0;
    Grade last_grade = Grade::none;
};

}  // namespace kro
