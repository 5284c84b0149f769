#include "play/stage_end.h"

namespace kro {
namespace {

constexpr int32_t rank_s = 1;
constexpr int32_t game_mode_event = 1;
constexpr int32_t play_mode_double = 2;
constexpr int32_t play_mode_dancer = 3;
constexpr int32_t play_mode_versus = 4;
constexpr int32_t play_mode_dancer_double = 5;
constexpr int32_t double_extra_stage = 4;

}  // namespace

bool is_last_stage(int32_t game_mode, int32_t stage_number, PlayState& state, int32_t rank_p1, int32_t rank_p2,
                   int32_t played_mask, int32_t battle_stage_number) {
    const bool played_p1 = (played_mask & 1) != 0;
    const bool played_p2 = (played_mask & 2) != 0;
    const bool failed_p1 = played_p1 && rank_p1 == rank_failed;
    const bool failed_p2 = played_p2 && rank_p2 == rank_failed;
    const bool anyone_failed = failed_p1 || failed_p2;
    // Every player who played got F (nobody played counts as all failed).
    const bool all_failed = (!played_p1 || failed_p1) && (!played_p2 || failed_p2);
    const int32_t stage = state.stage;

    if (game_mode == game_mode_event) return true;
    switch (state.play_mode) {
    case play_mode_versus:
        return stage >= battle_stage_number;
    case play_mode_dancer:
    case play_mode_dancer_double:
        if (stage == 2) return true;
        if (state.play_mode == play_mode_dancer_double) return anyone_failed;
        break;
    case play_mode_double:
        if (stage == 3) {
            const bool s_p1 = played_p1 && rank_p1 == rank_s;
            const bool granted = s_p1 || (played_p2 && rank_p2 == rank_s);
            if (granted) state.extra_stage = 1;
            // With player 1's S only player 2's F ends the game.
            if (s_p1 ? failed_p2 : anyone_failed) return true;
            return !granted;
        }
        if (stage == double_extra_stage) return anyone_failed || state.extra_stage != 0;
        // Beyond the extra stage there is nothing more to play.
        if (stage > double_extra_stage) return true;
        return anyone_failed;
    default:
        break;
    }
    // A counter that went past STAGE NUMBER (the setting lowered during a game) ends the game too.
    return all_failed || stage >= stage_number;
}

}  // namespace kro
