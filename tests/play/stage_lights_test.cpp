/*
 * Each of seven lights has a timer that start arms, countdown runs down one step at a time, and
 * level turns into a brightness. The tests check a fade from 3.0 over ten steps, restarting a
 * flash, clamping of light indexes, and a zero duration.
 */
#include "play/stage_lights.h"

#include <gtest/gtest.h>

namespace kro {
namespace {

TEST(StageLights, FlashFadesOverTenStepsAndRestarts) {
    StageLights lights;
    EXPECT_EQ(lights.level(3), 0.0f);
    lights.start(3);
    for (int step = 10; step >= 1; --step) {
        EXPECT_TRUE(lights.timers[3].active);
        // Level is step / 10 × 3, worked in double and then narrowed: after three countdowns, 7 /
        // 10 × 3 gives 2.1.
        EXPECT_EQ(lights.level(3), static_cast<float>(step / 10.0 * 3.0f)) << step;
        lights.countdown();
    }
    EXPECT_FALSE(lights.timers[3].active);
    EXPECT_EQ(lights.level(3), 0.0f);

    lights.start(3);
    lights.countdown();
    lights.countdown();
    lights.start(3);  // a running flash starts over
    EXPECT_EQ(lights.level(3), 3.0f);
}

TEST(StageLights, IndexesAreClampedToTheSevenLights) {
    StageLights lights;
    lights.start(9);
    lights.start(-1);
    EXPECT_TRUE(lights.timers[6].active);
    EXPECT_TRUE(lights.timers[0].active);
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(lights.timers[i].active) << i;
    // level clamps its index the same way start does: 100 reads light 6 and -5 reads light 0, and
    // both were started above.
    EXPECT_EQ(lights.level(100), 3.0f);
    EXPECT_EQ(lights.level(-5), 3.0f);
}

TEST(StageLights, NoDurationGivesLevelZero) {
    StageLights lights;
    lights.timers[2].duration = 0;
    lights.start(2);
    EXPECT_EQ(lights.level(2), 0.0f);
    lights.countdown();
    EXPECT_FALSE(lights.timers[2].active);
}

}  // namespace
}  // namespace kro
