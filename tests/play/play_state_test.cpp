// The option word and players mask a play mode hands to its stage.

#include "play/play_state.h"

#include <gtest/gtest.h>

namespace kro {
namespace {

// Each row sets mode, category and players and expects the option word and stage players. In mode
// 7 the category picks the options: 1 gives 0x4, 2 gives 0x800, 3 and 9 give 0x804, and -4 gives
// 0. With category 1, stage players drops from 3 to 1.
TEST(PlayStateBehaviour, ModeOptionsAndStagePlayers) {
    struct Case {
        int32_t mode;
        int32_t category;
        int32_t players;
        uint32_t options;
        int32_t stage_players;
    } const cases[] = {
        {0, 2, 3, 0, 3},      {1, 0, 3, 0, 3},      {2, 0, 1, 0x4, 1},    {3, 0, 2, 0x800, 2},
        {4, 0, 3, 0x400, 3},  {5, 0, 1, 0x804, 1},  {6, 3, 3, 0, 3},      {7, 0, 3, 0, 3},
        {7, 1, 3, 0x4, 1},    {7, 2, 2, 0x800, 2},  {7, 3, 3, 0x804, 3},  {7, 9, 3, 0x804, 3},
        {7, -4, 3, 0, 3},     {8, 1, 7, 0, 3},      {-1, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        // Each case gets a new PlayState, so no field set by an earlier case carries over.
        PlayState state;
        state.play_mode = c.mode;
        state.category = c.category;
        state.players = c.players;
        EXPECT_EQ(state.mode_options(), c.options) << "mode " << c.mode << " category " << c.category;
        EXPECT_EQ(state.stage_players(), c.stage_players) << "mode " << c.mode << " category " << c.category;
    }
}

}  // namespace
}  // namespace kro
