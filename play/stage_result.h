#pragma once
// One player's result of a finished stage, as the evaluation screen shows it.

#include <cstdint>

namespace kro {

struct StageResult {
    bool played = false;
    int32_t perfect = 0;
    int32_t great = 0;
    int32_t good = 0;
    int32_t bad = 0;
    int32_t miss = 0;
    int32_t max_combo = 0;
    int32_t score = 0;        // in versus play the game's sum of versus points
    char grade_letter = 'F';
};

// The rank the stage-end decision compares: S 1, A 2, B 3, C 4, D 5, any other letter 6.
inline int32_t grade_rank(char letter) {
    switch (letter) {
    case 'S': return 1;
    case 'A': return 2;
    case 'B': return 3;
    case 'C': return 4;
    case 'D': return 5;
    default: return 6;
    }
}

}  // namespace kro
