// Whether the game ends after a stage, as a table over the game and play modes.

#include <gtest/gtest.h>

#include "play/stage_end.h"

namespace kro {
namespace {

// Table of is_last_stage results over game mode, play mode, stage, the two players' ranks and the
// extra-stage flag, including how the call may change extra_stage. In the table, played works as a
// bit set: 1 means player 1 played, 2 means player 2, and 3 means both.
TEST(StageEnd, IsLastStageTable) {
    struct Case {
        const char* name;
        int32_t game_mode, play_mode, stage, rank_p1, rank_p2, played;
        int32_t extra_before;
        bool last;
        int32_t extra_after;
    };
    // Grade ranks as the table passes them: S 1, A 2, B 3, F 6, and 0 for a player with no rank.
    constexpr int32_t F = 6, S = 1, A = 2, B = 3, none = 0;
    const Case cases[] = {
        {"event game mode always ends", 1, 0, 1, A, none, 1, 0, true, 0},
        {"versus before the last battle stage", 0, 4, 1, F, F, 3, 0, false, 0},
        {"versus at the last battle stage", 0, 4, 2, A, B, 3, 0, true, 0},
        {"dancer mode at stage 2", 0, 3, 2, A, none, 1, 0, true, 0},
        {"dancer mode stage 1 all F", 0, 3, 1, F, none, 1, 0, true, 0},
        {"dancer mode stage 1 passed", 0, 3, 1, B, none, 1, 0, false, 0},
        {"dancer double stage 1 one F", 0, 5, 1, F, A, 3, 0, true, 0},
        {"dancer double stage 1 passed", 0, 5, 1, A, A, 3, 0, false, 0},
        {"double stage 3 with S grants the extra stage", 0, 2, 3, S, none, 1, 0, false, 1},
        {"double extra stage ends the game", 0, 2, 4, A, none, 1, 1, true, 1},
        {"double extra stage with F", 0, 2, 4, F, none, 1, 1, true, 1},
        {"double stage 3 without S", 0, 2, 3, A, none, 1, 0, true, 0},
        {"double stage 3 player 2's S", 0, 2, 3, none, S, 2, 0, false, 1},
        {"double stage 3 player 1's S, player 2's F", 0, 2, 3, S, F, 3, 0, true, 1},
        {"double stage 3 player 2's S, player 1's F", 0, 2, 3, F, S, 3, 0, true, 1},
        {"double stage 1 with F", 0, 2, 1, F, none, 1, 0, true, 0},
        {"double stage 2 passed", 0, 2, 2, B, none, 1, 0, false, 0},
        {"normal stage 3 of 4", 0, 0, 3, B, none, 1, 0, false, 0},
        {"normal stage 4 of 4", 0, 0, 4, B, none, 1, 0, true, 0},
        {"normal stage 5 of 4: past the last stage", 0, 0, 5, B, none, 1, 0, true, 0},
        {"two players past the last stage", 0, 1, 5, A, B, 3, 0, true, 0},
        {"normal: one of two failed", 0, 1, 2, F, A, 3, 0, false, 0},
        {"normal: both failed", 0, 1, 2, F, F, 3, 0, true, 0},
        {"normal: a player who did not play is not counted", 0, 6, 1, F, none, 1, 0, true, 0},
        {"normal: player 2 alone passed", 0, 0, 1, none, A, 2, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayState state;
        state.play_mode = c.play_mode;
        state.stage = c.stage;
        state.extra_stage = c.extra_before;
        // The case names read 4 as the last normal stage ("normal stage 4 of 4") and 2 as the last
        // battle stage ("versus at the last battle stage" is stage 2).
        EXPECT_EQ(is_last_stage(c.game_mode, 4, state, c.rank_p1, c.rank_p2, c.played, 2), c.last);
        // The call can set extra_stage as well as return: a double stage 3 with an S sets it to 1
        // even when the same call ends the game because the other player failed.
        EXPECT_EQ(state.extra_stage, c.extra_after);
    }
}

}  // namespace
}  // namespace kro
