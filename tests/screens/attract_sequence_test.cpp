// The attract sequence's states and timings, and the start and join rules of its title.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "screens/attract_sequence.h"

namespace kro {
namespace {

// Empty BGA documents and an empty library keep these tests on state and timing alone, with
// nothing drawn. The demo_sound flag sets the demo-sound machine setting.
struct Attract {
    BgaDocument logo;
    BgaDocument title;
    CoinState coins;
    AttractSequence sequence;

    Attract(int32_t price, int32_t coin_count, bool no_charge = false, bool demo_sound = true) {
        coins.coins_per_credit = price;
        coins.coins = coin_count;
        coins.no_charge = no_charge;
        MachineSettings settings;
        settings.values[setting_demo_sound] = demo_sound ? 1 : 0;
        sequence.start(logo, title, AssetLibrary{}, &coins, settings);
    }

    // One 60 Hz step: four ticks, the first of which steps.
    void step(int32_t count = 1) {
        for (int32_t i = 0; i < 4 * count; ++i) sequence.tick();
    }

    // Steps until the state changes; the number of steps taken.
    int32_t steps_while(int32_t state) {
        int32_t steps = 0;
        // The 100000 cap stops the loop if a state never changes. The count includes the step on
        // which the state changed.
        while (sequence.state == state && steps < 100000) {
            step();
            ++steps;
        }
        return steps;
    }

    std::vector<int32_t> results() {
        std::vector<int32_t> codes;
        while (const std::optional<int32_t> code = sequence.take_result()) codes.push_back(*code);
        return codes;
    }

    // Every start sound must use slot 8 on voice 1 and not loop. The events are not cleared here,
    // so the count covers every start sound so far.
    int32_t start_sounds() {
        int32_t count = 0;
        for (const SoundEvent& event : sequence.sounds.events) {
            EXPECT_EQ(event.slot, 8);
            EXPECT_EQ(event.voice, 1);
            EXPECT_FALSE(event.loop);
            ++count;
        }
        return count;
    }
};

// Steps happen on ticks 1, 5, 9 and so on, while tick_count counts every tick.
TEST(AttractSequence, TicksStepOnEveryFourthTickFromTheFirst) {
    Attract a(5, 0);
    a.sequence.tick();
    EXPECT_EQ(a.sequence.frame_counter, 1);
    a.sequence.tick();
    a.sequence.tick();
    a.sequence.tick();
    EXPECT_EQ(a.sequence.frame_counter, 1);
    a.sequence.tick();
    EXPECT_EQ(a.sequence.frame_counter, 2);
    EXPECT_EQ(a.sequence.tick_count, 5u);
}

// Timeline with no coins: the logo stays at alpha 1 through step 364, loses 0.02 per step from
// step 365, stops at 0, and gives way to the movie on step 425.
TEST(AttractSequence, LogoMovieTitleAndDemoWithoutCoins) {
    Attract a(5, 0);
    EXPECT_EQ(a.sequence.state, attract_state_logo);
    a.step(364);
    EXPECT_EQ(a.sequence.logo_alpha, 1.0f);
    a.step();
    EXPECT_EQ(a.sequence.logo_alpha, 1.0f - 0.02f);  // fading from step 365
    a.step(59);
    EXPECT_EQ(a.sequence.state, attract_state_logo);
    EXPECT_EQ(a.sequence.logo_alpha, 0.0f);  // not below 0
    a.step();                                // step 425
    EXPECT_EQ(a.sequence.state, attract_state_movie);
    EXPECT_EQ(a.results(), (std::vector<int32_t>{attract_result_movie}));

    a.step();
    EXPECT_EQ(a.sequence.movie_frame, 0);
    a.step();
    EXPECT_EQ(a.sequence.movie_frame, 1);  // one frame every second step
    // The movie lasts 608 steps, counting the two already taken, and ends on frame 303.
    EXPECT_EQ(a.steps_while(attract_state_movie) + 2, 608);
    EXPECT_EQ(a.sequence.movie_frame, 303);
    EXPECT_EQ(a.results(), (std::vector<int32_t>{attract_result_title}));

    // The first title visit shows the second half of the title animation.
    EXPECT_EQ(a.sequence.state, attract_state_title);
    EXPECT_EQ(a.sequence.title_base, 960);
    // The title time starts at its base plus 112 (1072 = 960 + 112) and rises by one each step:
    // after 488 steps it is 1560 = 960 + 600.
    EXPECT_EQ(a.sequence.title_time, 1072);
    a.step(488);
    EXPECT_FALSE(a.sequence.fading);
    EXPECT_EQ(a.sequence.title_time, 960 + 600);
    a.step();  // the fade starts when the time reaches base + 600
    EXPECT_TRUE(a.sequence.fading);
    EXPECT_EQ(a.sequence.drawn_alpha, 1.0f);
    // drawn_alpha keeps the previous 1.0 while title_alpha drops by 0.04, so the drawn fade lags
    // one step.
    EXPECT_EQ(a.sequence.title_alpha, 1.0f - 0.04f);
    EXPECT_EQ(a.steps_while(attract_state_title) + 1, 25);  // 25 fade steps in 32-bit float
    EXPECT_EQ(a.sequence.state, attract_state_demo);
    EXPECT_EQ(a.sequence.demo_index, 0);
    EXPECT_EQ(a.results(), (std::vector<int32_t>{attract_result_demo}));
    // A demo has no players; the demo index starts at 0 on the first visit.
    EXPECT_EQ(a.sequence.players(), 0);
    a.step(10);  // states 3 and 4 only count
    EXPECT_EQ(a.sequence.state, attract_state_demo);
}

// Without demo sound, the movie and the title queue no results, but the states still change as
// before.
TEST(AttractSequence, WithoutDemoSoundTheMovieAndTitleLeaveNoResult) {
    Attract a(5, 0, false, false);
    a.step(425);
    EXPECT_EQ(a.sequence.state, attract_state_movie);
    a.steps_while(attract_state_movie);
    EXPECT_TRUE(a.results().empty());
}

// Twelve full cycles, each ended with reset: demo_index goes 0 to 9 and wraps, and title_base
// alternates 960 and 0, starting with 960. Each reset returns to the logo with its frame count and
// alpha restored.
TEST(AttractSequence, DemosCycleThroughTenIndexesAndTitleHalvesAlternate) {
    Attract a(5, 0);
    std::vector<int32_t> indexes;
    std::vector<int32_t> bases;
    for (int visit = 0; visit < 12; ++visit) {
        a.steps_while(attract_state_logo);
        a.steps_while(attract_state_movie);
        bases.push_back(a.sequence.title_base);
        a.steps_while(attract_state_title);
        ASSERT_EQ(a.sequence.state, attract_state_demo);
        indexes.push_back(a.sequence.demo_index);
        a.sequence.reset();  // the host's stop_play after the demo
        EXPECT_EQ(a.sequence.state, attract_state_logo);
        EXPECT_EQ(a.sequence.logo_frames, 0);
        EXPECT_EQ(a.sequence.logo_alpha, 1.0f);
    }
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    EXPECT_EQ(bases, (std::vector<int32_t>{960, 0, 960, 0, 960, 0, 960, 0, 960, 0, 960, 0}));
}

// With price 0 the title never fades. Its time runs up to base plus 837 and then jumps back to
// base plus 112, with no results queued.
TEST(AttractSequence, TitleTimeLoopsInsideItsHalf) {
    Attract a(0, 0);  // free play: the title never fades
    a.step();
    ASSERT_EQ(a.sequence.state, attract_state_title);
    const int32_t base = a.sequence.title_base;
    bool wrapped = false;
    for (int i = 0; i < 2000; ++i) {
        const int32_t before = a.sequence.title_time;
        a.step();
        const int32_t t = a.sequence.title_time;
        ASSERT_GE(t, base + 112);
        ASSERT_LE(t, base + 837);
        if (t < before) {
            EXPECT_EQ(before, base + 837);
            EXPECT_EQ(t, base + 112);
            wrapped = true;
        }
    }
    EXPECT_TRUE(wrapped);
    EXPECT_FALSE(a.sequence.fading);
    EXPECT_TRUE(a.results().empty());
}

// Any coin, even one short of a credit, sends the logo straight to the title after one step. The
// title then never fades into a demo and queues no results.
TEST(AttractSequence, ACreditGoesStraightToTheTitle) {
    struct Case {
        const char* what;
        int32_t price, coins;
        int32_t logo_steps;  // before the title
    };
    const Case cases[] = {
        {"free play: on the first logo step", 0, 0, 1},
        {"credits left over", 1, 3, 1},
        {"coins short of a credit", 5, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Attract a(c.price, c.coins);
        EXPECT_EQ(a.steps_while(attract_state_logo), c.logo_steps);
        EXPECT_EQ(a.sequence.state, attract_state_title);
        a.step(2000);
        EXPECT_EQ(a.sequence.state, attract_state_title);  // never fades into a demo
        EXPECT_TRUE(a.results().empty());
    }
}

// A coin during the movie cuts it short and queues the title result.
TEST(AttractSequence, ACoinDuringTheMovieSkipsToTheTitle) {
    Attract a(5, 0);
    a.step(425 + 40);
    ASSERT_EQ(a.sequence.state, attract_state_movie);
    a.results();
    a.coins.coins = 1;
    a.step();
    EXPECT_EQ(a.sequence.state, attract_state_title);
    EXPECT_EQ(a.results(), (std::vector<int32_t>{attract_result_title}));
}

// Presses before given title steps (step 1 is the first title step), and what follows.
struct Press {
    int32_t step;
    int32_t player;
};

struct JoinCase {
    const char* what;
    int32_t price, coins;
    bool no_charge;
    std::vector<Press> presses;
    // −1 means the game never started within the 300 steps the test tries.
    int32_t start_step;  // the title step on which result 3 is queued
    int32_t players;
    int32_t sounds;
    int32_t coins_left;
};

// Cases, in order: a lone player starts the game after a 120-step window, and a second press
// starts it at once. A press by someone who has already joined also starts at once, without
// spending another coin. When the partner cannot pay, the game starts on the first press. With one
// credit and two presses in the same step, player 1 (index 0) gets it whatever the press order;
// players is 1 for player 1 alone, 3 for both. No charge spends no coins but still needs a
// credit's worth of coins present.
TEST(AttractSequence, StartAndJoin) {
    const JoinCase cases[] = {
        {"free play: one player waits out the 120-step window", 0, 0, false, {{5, 0}}, 5 + 119, 1, 1, 0},
        {"free play: the second player joins", 0, 0, false, {{5, 0}, {30, 1}}, 30, 3, 2, 0},
        {"free play: the first player presses again", 0, 0, false, {{5, 1}, {6, 1}}, 6, 2, 2, 0},
        {"price 1, one coin: the partner cannot pay", 1, 1, false, {{3, 0}}, 3, 1, 1, 0},
        {"price 1, two coins: the partner joins within the window", 1, 2, false, {{3, 0}, {122, 1}}, 122, 3, 2, 0},
        {"price 1, two coins: the window closes", 1, 2, false, {{3, 0}, {123, 1}}, 122, 1, 1, 1},
        {"price 1, two coins: pressed again", 1, 2, false, {{3, 0}, {50, 0}}, 50, 1, 2, 1},
        {"both in one step", 1, 2, false, {{4, 0}, {4, 1}}, 4, 3, 2, 0},
        {"both in one step, coins for one", 2, 3, false, {{4, 1}, {4, 0}}, 4, 1, 1, 1},
        {"no charge: joining takes no coins", 5, 5, true, {{2, 0}, {20, 1}}, 20, 3, 2, 5},
        {"no charge with too few coins for a credit", 5, 3, true, {{2, 0}}, -1, 0, 0, 3},
        {"coins short of a credit: presses are not looked at", 3, 2, false, {{2, 0}, {3, 1}}, -1, 0, 0, 2},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.what);
        Attract a(c.price, c.coins, c.no_charge);
        a.steps_while(attract_state_logo);
        ASSERT_EQ(a.sequence.state, attract_state_title);
        a.results();
        int32_t started_on = -1;
        // Stops at the first step that reaches the game state, so later presses in a case are
        // never made.
        for (int32_t step = 1; step <= 300 && started_on < 0; ++step) {
            for (const Press& press : c.presses)
                if (press.step == step) a.sequence.press_start(press.player);
            a.step();
            if (a.sequence.state == attract_state_game) started_on = step;
        }
        EXPECT_EQ(started_on, c.start_step);
        EXPECT_EQ(a.sequence.players(), c.players);
        EXPECT_EQ(a.start_sounds(), c.sounds);
        EXPECT_EQ(a.coins.coins, c.coins_left);
        // Exactly one start result is queued when the game begins, and none otherwise.
        EXPECT_EQ(a.results(), c.start_step > 0 ? std::vector<int32_t>{attract_result_start} : std::vector<int32_t>{});
    }
}

// A press on the logo is dropped, and player numbers other than 0 and 1 are ignored.
TEST(AttractSequence, PressesOutsideTheTitleAndOfOtherPlayersAreIgnored) {
    Attract a(0, 0);
    a.sequence.press_start(0);  // still on the logo
    a.step();
    ASSERT_EQ(a.sequence.state, attract_state_title);
    a.sequence.press_start(2);
    a.sequence.press_start(-1);
    a.step(5);
    EXPECT_EQ(a.sequence.players(), 0);
    EXPECT_EQ(a.start_sounds(), 0);
}

// Without a credit, a press is cleared by the next step. A latch set on the last step before the
// fade is cleared when the fade starts. A coin that arrives during the fade does not stop the fade
// or get spent.
TEST(AttractSequence, PressesWithoutCoinsAreDroppedAndTheFadeClearsALatch) {
    Attract a(1, 0);
    a.steps_while(attract_state_logo);
    a.steps_while(attract_state_movie);
    a.results();
    a.sequence.press_start(0);
    a.step();
    EXPECT_FALSE(a.sequence.start_latch_1);  // dropped by the step
    a.step(487);
    ASSERT_FALSE(a.sequence.fading);
    a.sequence.press_start(1);  // latched on the last step before the fade
    a.step();
    EXPECT_TRUE(a.sequence.fading);
    EXPECT_FALSE(a.sequence.start_latch_2);
    a.coins.coins = 1;  // a coin during the fade does not stop it
    a.step(23);
    EXPECT_EQ(a.sequence.state, attract_state_title);
    a.step();
    EXPECT_EQ(a.sequence.state, attract_state_demo);
    EXPECT_EQ(a.results(), (std::vector<int32_t>{attract_result_demo}));
    EXPECT_EQ(a.coins.coins, 1);
}

// A join during the fade spends a coin but lets the fade run out its 23 steps, then leads to the
// game instead of a demo. The demo counters are left as they were.
TEST(AttractSequence, APlayerWhoJoinsDuringTheFadeGetsTheGame) {
    Attract a(1, 0);
    a.steps_while(attract_state_logo);
    a.steps_while(attract_state_movie);
    a.results();
    a.step(489);
    ASSERT_TRUE(a.sequence.fading);
    a.coins.coins = 2;  // two credits: the partner could still pay, so the join window runs
    a.sequence.press_start(0);
    a.step();
    EXPECT_EQ(a.sequence.players(), 1);
    EXPECT_EQ(a.coins.coins, 1);
    EXPECT_EQ(a.steps_while(attract_state_title), 23);  // the fade runs on to its end
    EXPECT_EQ(a.sequence.state, attract_state_game);
    EXPECT_EQ(a.results(), (std::vector<int32_t>{attract_result_start}));
    EXPECT_EQ(a.sequence.demo_index, 0);
    EXPECT_EQ(a.sequence.next_demo, 0);  // no demo was used up
    EXPECT_EQ(a.start_sounds(), 1);
}

// reset returns to the logo but keeps queued results, the movie frame, title_toggle and next_demo.
// After one title visit title_toggle is 1, so the next visit uses base 0, starting at 0 + 112.
TEST(AttractSequence, ResetKeepsResultsMovieFrameToggleAndDemoIndexes) {
    Attract a(0, 0);
    a.step();
    a.sequence.press_start(0);
    a.sequence.press_start(1);
    a.step();
    ASSERT_EQ(a.sequence.state, attract_state_game);
    a.sequence.movie_frame = 77;
    a.sequence.next_demo = 4;
    a.sequence.reset();
    EXPECT_EQ(a.sequence.state, attract_state_logo);
    EXPECT_EQ(a.sequence.movie_frame, 77);
    EXPECT_EQ(a.sequence.title_toggle, 1);
    EXPECT_EQ(a.sequence.next_demo, 4);
    EXPECT_EQ(a.results(), (std::vector<int32_t>{attract_result_start}));
    a.step();  // the next visit shows the first half
    EXPECT_EQ(a.sequence.title_base, 0);
    EXPECT_EQ(a.sequence.title_time, 112);
    EXPECT_EQ(a.sequence.players(), 0);  // the join flags are cleared on entry
}

}  // namespace
}  // namespace kro
