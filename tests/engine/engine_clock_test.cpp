// The clock's rules, checked with values whose arithmetic is exact in binary floating point.

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/core/engine_clock.h"

namespace kro {
namespace {

struct CatchUpCase {
    const char* what;
    double origin;
    int64_t ticks_done;
    double now;
    int64_t cap;
    int64_t ticks;  // expected results
    double origin_after;
    int64_t ticks_done_after;
    double fraction;
};

TEST(EngineClock, CatchUpTicks) {
    const CatchUpCase cases[] = {
        {"host time before the origin", 1000.0, 0, 500.0, 60, 0, 1000.0, 0, 0.0},
        {"half a tick into the first tick", 0.0, 0, 6.25, 60, 1, 0.0, 1, 0.5},
        {"exactly on a tick", 0.0, 0, 12.5, 60, 3, 0.0, 3, 0.0},
        {"some ticks already done", 0.0, 2, 12.5, 60, 1, 0.0, 3, 0.0},
        {"ticks done ahead of the time", 0.0, 10, 12.5, 60, 0, 0.0, 10, 0.0},
        {"stall of 2 s: 420 ticks dropped", 0.0, 0, 2000.0, 60, 60, 1750.0, 60, 0.0},
        {"the frame after the stall runs normally", 1750.0, 60, 2025.0, 60, 6, 1750.0, 66, 0.0},
        {"cap keeps the fraction", 0.0, 0, 2003.125, 60, 60, 1750.0, 60, 0.75},
        {"exactly at the cap", 0.0, 0, 250.0, 60, 60, 0.0, 60, 0.0},
        {"one past the cap", 0.0, 0, 250.0 + 25.0 / 6.0, 60, 60, 25.0 / 6.0, 60, 0.0},
        {"an hour of play at the following cap", 0.0, 0, 3600000.0, 864000, 864000, 0.0, 864000, 0.0},
        {"two hours: one hour dropped", 0.0, 0, 7200000.0, 864000, 864000, 3600000.0, 864000, 0.0},
    };
    for (const CatchUpCase& c : cases) {
        SCOPED_TRACE(c.what);
        EngineClock clock;
        clock.origin = c.origin;
        clock.ticks_done = c.ticks_done;
        EXPECT_EQ(catch_up_ticks(clock, c.now, c.cap), c.ticks);
        EXPECT_EQ(clock.origin, c.origin_after);
        EXPECT_EQ(clock.ticks_done, c.ticks_done_after);
        EXPECT_EQ(clock.fraction, c.fraction);
    }
}

struct FollowCase {
    const char* what;
    double now;
    double music;
    int32_t audio_offset;
    double origin_after;  // from origin 0
    int64_t cap;
};

TEST(EngineClock, FollowMusic) {
    const FollowCase cases[] = {
        {"in step", 1000.0, 1000.0, 0, 0.0, 864000},
        {"20 ms behind eases by 1 ms", 1000.0, 1020.0, 0, -1.0, 864000},
        {"exactly 120 ms eases by 5 %", 1000.0, 1120.0, 0, -6.0, 864000},
        {"exactly -120 ms eases by 5 %", 1000.0, 880.0, 0, 6.0, 864000},
        {"beyond 120 ms jumps by the whole error", 1000.0, 1120.0625, 0, -120.0625, 864000},
        {"beyond -120 ms jumps by the whole error", 1000.0, 879.9375, 0, 120.0625, 864000},
        {"the audio offset is taken off the music", 1000.0, 1040.0, 40, 0.0, 864000},
        {"offset and 120 ms", 1000.0, 1160.0, 40, -6.0, 864000},
        {"music position 0 is followed", 1000.0, 0.0, 0, 1000.0, 864000},
        {"no music: origin kept, normal cap", 1000.0, -1.0, 0, 0.0, 60},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.what);
        EngineClock clock;
        EXPECT_EQ(follow_music(clock, c.now, c.music, c.audio_offset), c.cap);
        EXPECT_EQ(clock.origin, c.origin_after);
    }
}

TEST(EngineClock, OriginFormulaMatchesMusicAfterAJump) {
    // After a jump the clock's elapsed time equals the music position less the offset.
    EngineClock clock;
    clock.origin = 500.0;
    follow_music(clock, 10000.0, 9000.0, 40);
    EXPECT_EQ(clock.origin, 10000.0 - (9000.0 - 40.0));
    EXPECT_EQ(catch_up_ticks(clock, 10000.0, following_catch_up_cap), static_cast<int64_t>(8960 * 240 / 1000));
}

TEST(EngineClock, FrameDuePacer) {
    EngineClock clock;
    clock.frame_due = 1000.0;
    EXPECT_FALSE(take_frame(clock, 997.5));  // more than 2 ms early
    EXPECT_EQ(clock.frame_due, 1000.0);
    EXPECT_TRUE(take_frame(clock, 998.0));  // 2 ms early counts as due
    EXPECT_EQ(clock.frame_due, 1000.0 + 1000.0 / 60.0);

    clock.frame_due = 1000.0;
    EXPECT_TRUE(take_frame(clock, 1040.0));  // 40 ms late: re-based on now
    EXPECT_EQ(clock.frame_due, 1040.0 + 1000.0 / 60.0);

    clock.frame_due = 1000.0;
    EXPECT_TRUE(take_frame(clock, 1030.0));  // late but within one further frame: keeps the beat
    EXPECT_EQ(clock.frame_due, 1000.0 + 1000.0 / 60.0);
}

TEST(EngineClock, ClickTrackSync) {
    ClickSync sync;
    sync_click_track(sync, 5000.0, -1.0);
    EXPECT_FALSE(sync.synced);
    sync_click_track(sync, 5000.0, 250.0);  // first position: start taken as is
    EXPECT_TRUE(sync.synced);
    EXPECT_EQ(sync.start, 4750.0);
    sync_click_track(sync, 6000.0, 1270.0);  // 20 ms ahead of the clock: eases 1 ms
    EXPECT_EQ(sync.start, 4749.0);
    sync_click_track(sync, 7000.0, 2251.0 + 120.0625);  // beyond 120 ms: jumps
    EXPECT_EQ(sync.start, 4749.0 - 120.0625);
    sync_click_track(sync, 8000.0, -1.0);  // track stopped: the next position re-syncs
    EXPECT_FALSE(sync.synced);
    sync_click_track(sync, 9000.0, 100.0);
    EXPECT_EQ(sync.start, 8900.0);
}

TEST(EngineClock, RestartKeepsTheFramePacer) {
    EngineClock clock{1.0, 5, 0.5, 123.0};
    restart_clock(clock, 4000.0);
    EXPECT_EQ(clock.origin, 4000.0);
    EXPECT_EQ(clock.ticks_done, 0);
    EXPECT_EQ(clock.fraction, 0.0);
    EXPECT_EQ(clock.frame_due, 123.0);
}

TEST(EngineClock, OnlyTheLeadingScreenMovesTheClock) {
    struct Case {
        ScreenSlot first;
        int64_t ticks;
        double origin_after;
        bool click_synced;
    };
    // Origin 0, 1000 ms later, music 1020 ms: a play session eases 1 ms back and catches up
    // (1001 ms of game time: 240 ticks); other ticked screens ignore the music.
    const Case cases[] = {
        {ScreenSlot::play_session, 240, -1.0, false},
        {ScreenSlot::evaluation, 60, 750.0, false},
        {ScreenSlot::select, 60, 750.0, false},
        {ScreenSlot::help, 60, 750.0, false},
        {ScreenSlot::attract, 60, 750.0, false},
        {ScreenSlot::calibration, 0, 0.0, true},
        {ScreenSlot::key_mapping, 0, 0.0, false},
        {ScreenSlot::service_menu, 0, 0.0, false},
        {ScreenSlot::none, 0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.first));
        Engine engine;
        EXPECT_EQ(advance_screen_clock(engine, c.first, 1000.0, 1020.0), c.ticks);
        EXPECT_EQ(engine.clock.origin, c.origin_after);
        EXPECT_EQ(engine.click_sync.synced, c.click_synced);
    }
    // Without a music position the play session is held to the normal cap.
    Engine engine;
    EXPECT_EQ(advance_screen_clock(engine, ScreenSlot::play_session, 1000.0, -1.0), 60);
}

}  // namespace
}  // namespace kro
