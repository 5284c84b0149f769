#include "desktop/frame_shell.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/app.h"
#include "desktop/game_window.h"
#include "desktop/host_clock.h"
#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "engine_gl_objects.h"

namespace kro::desktop {
namespace {

TEST(GameWindow, SwapIntervalFollowsTheRefreshRate) {
    const struct {
        int refresh_hz;
        int interval;
    } cases[] = {
        {0, 0},   {29, 0},  {30, 0},  {58, 0},  {59, 1},  {60, 1},  {61, 1},  {62, 0},  {75, 0},  {90, 0},
        {119, 2}, {120, 2}, {121, 2}, {144, 0}, {165, 0}, {179, 3}, {180, 3}, {239, 4}, {240, 4}, {241, 4},
        {-60, 0}, {-1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(vsync_interval_for_refresh(c.refresh_hz), c.interval) << c.refresh_hz << " Hz";
}

TEST(GameWindow, WindowFlags) {
    EXPECT_EQ(game_window_flags(true), 0x3003u);
    EXPECT_EQ(game_window_flags(false), 0x2022u);
}

TEST(HostClock, StartsAtTheTickCountAndSurvivesLongUptimes) {
    const struct {
        uint64_t counter;
        uint64_t ticks_ms;
        uint64_t frequency;
    } cases[] = {
        {5'000'000'000ull, 1234, 1'000'000'000ull},
        {400ull * 86'400'000'000'000ull, 300ull * 86'400'000ull, 1'000'000'000ull},  // 400 days of ns
        {0xFFFF'FFFF'FFFF'0000ull, 1'000'000ull, 1'000'000'000ull},                   // near the wrap
        {1000, 1'000'000ull, 1'000'000ull},  // base above the counter: the ticks ran ahead
        {123'456'789, 3'600'000ull, 10'000'000ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        const double ms_per_count = 1000.0 / double(c.frequency);
        const uint64_t base = host_counter_base(c.counter, c.ticks_ms, c.frequency);
        EXPECT_DOUBLE_EQ(host_ms_at(c.counter, base, ms_per_count), double(c.ticks_ms));
        EXPECT_NEAR(host_ms_at(c.counter + c.frequency / 2, base, ms_per_count), double(c.ticks_ms) + 500.0, 1e-6);
    }
    EXPECT_DOUBLE_EQ(host_ms_at(100, 1100, 1.0), -1000.0);
}

TEST(HostClock, FollowsSdlTicks) {
    App app;
    start_host_clock(app);
    const double host = host_now_ms(app);
    const double ticks = double(SDL_GetTicks64());
    EXPECT_NEAR(host, ticks, 2.0);
}

TEST(VsyncWatchdog, TenFastSwapsInARowFallBackToPacing) {
    App app;
    app.vsync_usable = app.vsync_pacing = true;
    // Nine fast frames, one slow one resets the count, then ten fast ones give up.
    for (int n = 0; n < 9; ++n) EXPECT_FALSE(watch_vsync(app, 0.5));
    EXPECT_EQ(app.fast_swaps, 9);
    EXPECT_FALSE(watch_vsync(app, 2.0));
    EXPECT_EQ(app.fast_swaps, 0);
    EXPECT_TRUE(app.vsync_pacing);
    for (int n = 0; n < 9; ++n) EXPECT_FALSE(watch_vsync(app, 1.999));
    EXPECT_TRUE(app.vsync_pacing);
    EXPECT_FALSE(watch_vsync(app, 0.0));  // with vsync pacing the loop never sleeps
    EXPECT_FALSE(app.vsync_pacing);
    // Now pacing by frame_due: a fast frame sleeps, a slow one does not.
    EXPECT_TRUE(watch_vsync(app, 1.0));
    EXPECT_FALSE(watch_vsync(app, 16.0));

    // The window coming back retries vsync pacing.
    for (const Uint8 kind : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        app.vsync_pacing = false;
        app.fast_swaps = 10;
        SDL_WindowEvent event{};
        event.event = kind;
        handle_window_event(app, event);
        EXPECT_TRUE(app.vsync_pacing);
        EXPECT_EQ(app.fast_swaps, 0);
    }
    // ... but not where the display never allowed it, and other events change nothing.
    app.vsync_usable = false;
    SDL_WindowEvent moved{};
    moved.event = SDL_WINDOWEVENT_MOVED;
    handle_window_event(app, moved);
    EXPECT_TRUE(app.vsync_pacing);
    SDL_WindowEvent shown{};
    shown.event = SDL_WINDOWEVENT_SHOWN;
    handle_window_event(app, shown);
    EXPECT_FALSE(app.vsync_pacing);
}

TEST(WindowEvents, FocusLossReleasesEveryHeldPad) {
    engine_create();  // without a GL context the engine exists all the same, only unable to draw
    Engine& engine = *current_engine();
    engine.play_session.emplace();  // a running stage takes every pad event into its queue
    App app;
    app.held_pads = {7, 2, 9};
    app.vsync_usable = true;
    SDL_WindowEvent event{};
    event.event = SDL_WINDOWEVENT_FOCUS_LOST;
    handle_window_event(app, event);
    EXPECT_TRUE(app.held_pads.empty());
    EXPECT_FALSE(app.vsync_pacing);
    std::vector<std::pair<uint32_t, bool>> released;
    for (const InputEvent& e : engine.play_session->input_queue) released.emplace_back(e.pad, e.pressed);
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<std::pair<uint32_t, bool>>{{2, false}, {7, false}, {9, false}}));
    engine.play_session.reset();
}

TEST(RaiseStep, TriesEvery150MsUntilTheDeadline) {
    App app;  // no window: only the schedule is exercised
    app.raise_until = 2000.0;
    raise_window_step(app, 100.0);
    EXPECT_EQ(app.next_raise, 250.0);
    raise_window_step(app, 249.0);
    EXPECT_EQ(app.next_raise, 250.0);
    raise_window_step(app, 250.0);
    EXPECT_EQ(app.next_raise, 400.0);
    raise_window_step(app, 2000.0);
    EXPECT_EQ(app.next_raise, 2150.0);
    app.next_raise = 0.0;
    raise_window_step(app, 2000.5);
    EXPECT_EQ(app.next_raise, 0.0);
}

// The shell with the real engine on an offscreen OpenGL window.
class FrameShellGl : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        app = std::make_unique<App>();
        start_host_clock(*app);
        ASSERT_TRUE(create_game_window(*app, app->settings, 640, 480)) << SDL_GetError();
        test::forget_engine_gl_objects();
        ASSERT_EQ(engine_create(), 1);
    }
    static void TearDownTestSuite() {
        // The game keeps its context and SDL until the process ends; the test hands the context
        // back and leaves SDL up, since shutting SDL down unloads the GL driver.
        test::forget_engine_gl_objects();
        if (SDL_GLContext context = SDL_GL_GetCurrentContext()) SDL_GL_DeleteContext(context);
        app.reset();
    }
    void SetUp() override {
        if (!app || !app->window) GTEST_SKIP() << "no window";
        app->vsync_pacing = false;  // the offscreen driver's swap never waits
    }
    static std::unique_ptr<App> app;
};
std::unique_ptr<App> FrameShellGl::app;

TEST_F(FrameShellGl, WindowIsReadyForTheEngine) {
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_NEAR(app->raise_until - host_now_ms(*app), 2000.0, 2000.0);
    EXPECT_GT(app->raise_until, host_now_ms(*app) - 60000.0);
    EXPECT_EQ(SDL_GetWindowFlags(app->window) & game_window_flags(false), game_window_flags(false));
    int width = 0, height = 0;
    SDL_GetWindowSize(app->window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

TEST_F(FrameShellGl, PacesToSixtyTicksPerSecond) {
    int ticks = 0;
    double first = 0.0, last = 0.0;
    FrameSteps steps;
    steps.after_tick = [&](App& a) {
        last = host_now_ms(a);
        if (ticks++ == 0) first = last;
    };
    steps.keep_running = [&](App& a) { return ticks == 0 || host_now_ms(a) - first < 1000.0; };
    run_frame_loop(*app, steps);
    // 60 frames a second; one more when the second ends right on a frame.
    EXPECT_GE(ticks, 50);  // a loaded machine may miss a few deadlines, never pace faster
    EXPECT_LE(ticks, 62);
    EXPECT_GE(last - first, 900.0);
}

TEST_F(FrameShellGl, EventsAreStampedHalfwayBetweenPolls) {
    std::vector<double> stamps;
    int ticks = 0;
    FrameSteps steps;
    steps.handle_event = [&](App& a, const SDL_Event& event) {
        if (event.type == SDL_USEREVENT) stamps.push_back(a.event_time);
    };
    steps.after_tick = [&](App&) { ++ticks; };
    int music_asked = 0;
    steps.music_position = [&](App&) {
        ++music_asked;
        return -1.0;
    };

    // A frame that ticks, then one right after it that pacing skips. On a loaded machine the
    // second may come late enough to be due as well; then the pair is tried again.
    double poll = host_now_ms(*app);
    double ticked_poll = 0.0, skipped_poll = 0.0;
    bool skipped = false;
    for (int attempt = 0; attempt < 100 && !skipped; ++attempt) {
        const int before = ticks;
        while (ticks == before) poll = run_frame(*app, steps, poll);
        ticked_poll = poll;
        skipped_poll = poll = run_frame(*app, steps, ticked_poll);
        skipped = ticks == before + 1;
    }
    ASSERT_TRUE(skipped) << "no frame right after a tick was skipped in 100 tries";
    EXPECT_EQ(music_asked, ticks);  // once per tick, never on a skipped frame
    EXPECT_GT(skipped_poll, ticked_poll);

    SDL_Event user{};
    user.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&user), 1);
    const double next_poll = run_frame(*app, steps, skipped_poll);
    ASSERT_EQ(stamps.size(), 1u);
    // The skipped frame's poll counts as the previous one.
    EXPECT_DOUBLE_EQ(stamps[0], (skipped_poll + next_poll) / 2.0);
    EXPECT_DOUBLE_EQ(app->event_time, stamps[0]);
}

}  // namespace
}  // namespace kro::desktop

namespace kro::desktop {
namespace {

TEST(GameWindow, FailsWithoutOpenGl) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a video driver without OpenGL
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        App app;
        start_host_clock(app);
        EXPECT_FALSE(create_game_window(app, app.settings, 640, 480));
        end_game_mode(app);
    }
    if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace kro::desktop
