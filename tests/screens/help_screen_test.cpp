// The help screen's timing, its presses and its fade.

#include <gtest/gtest.h>

#include "screens/help_screen.h"

namespace kro {
namespace {

struct Help {
    BgaDocument document;
    CoinState coins;
    HelpScreen screen;

    // An empty document and default assets. players is a mask, as the press cases show: 1 is
    // player 1, 2 is player 2, 3 is both.
    explicit Help(int32_t players) { screen.start(document, AssetLibrary{}, &coins, players); }

    void step(int32_t count = 1) {
        // One step is four ticks.
        for (int32_t i = 0; i < 4 * count; ++i) screen.tick();
    }

    int32_t steps_while(int32_t state) {
        int32_t steps = 0;
        // The 10,000 cap ends the loop if the state never changes.
        while (screen.state == state && steps < 10000) {
            step();
            ++steps;
        }
        return steps;
    }
};

TEST(HelpScreen, WithoutAPressItFadesOnStep1320AndIsDone51StepsLater) {
    Help h(1);
    EXPECT_EQ(h.steps_while(help_running), 1320);
    EXPECT_EQ(h.screen.alpha, 1.0f - 0.02f);  // the fade's first step is the one that entered it
    EXPECT_EQ(h.steps_while(help_fading) + 1, 51);  // 51 steps in 32-bit float (50 in double)
    EXPECT_EQ(h.screen.state, help_done_state);
    EXPECT_LE(h.screen.alpha, 0.0f);
    EXPECT_TRUE(h.screen.sounds.events.empty());
    EXPECT_EQ(h.screen.overlay_counter, h.screen.frame_counter);
}

TEST(HelpScreen, OnlyPlayersOfTheGameEndItEarly) {
    struct Case {
        const char* what;
        int32_t players;
        int32_t presser;
        bool ends;
    };
    const Case cases[] = {
        {"player 1 in a one-player game", 1, 0, true},
        {"player 2 in player 1's game", 1, 1, false},
        {"player 2 in player 2's game", 2, 1, true},
        {"player 1 in player 2's game", 2, 0, false},
        {"player 2 in a two-player game", 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Help h(c.players);
        h.step(100);
        // The press waits for the next step, which both handles it and takes the fade's first
        // step; hence alpha 0.98 right after.
        h.screen.press_start(c.presser);
        h.step();
        EXPECT_EQ(h.screen.state, c.ends ? help_fading : help_running);
        EXPECT_EQ(h.screen.sounds.events.size(), c.ends ? 1u : 0u);
        if (c.ends) {
            EXPECT_EQ(h.screen.sounds.events[0].slot, 8);
            EXPECT_EQ(h.screen.sounds.events[0].voice, 1);
            EXPECT_EQ(h.screen.alpha, 1.0f - 0.02f);
            // Those 50 further steps make the same 51 as the fade without a press.
            EXPECT_EQ(h.steps_while(help_fading), 50);
        }
        EXPECT_FALSE(h.screen.press_1 || h.screen.press_2);  // cleared by every step
    }
}

TEST(HelpScreen, APressWhileFadingMakesNoSecondSound) {
    Help h(3);
    h.screen.press_start(0);
    h.step();
    // This second press arrives while the screen is already fading, so it starts no new sound.
    h.screen.press_start(1);
    h.step();
    EXPECT_EQ(h.screen.sounds.events.size(), 1u);
    EXPECT_EQ(h.screen.state, help_fading);
}

}  // namespace
}  // namespace kro
