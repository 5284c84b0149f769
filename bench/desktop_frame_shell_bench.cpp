// The frame shell's own cost per frame: raise step, event poll and stamp, tick bookkeeping,
// buffer swap and watchdog, with no engine behind it (engine_tick returns at once).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "desktop/app.h"
#include "desktop/frame_shell.h"
#include "desktop/game_window.h"
#include "desktop/host_clock.h"

namespace {

using namespace kro::desktop;

void run_frames(benchmark::State& state, App& app) {
    FrameSteps steps;
    double poll = host_now_ms(app);
    for (auto _ : state) {
        // Keep the swap pacing the loop so that no frame is skipped or sleeps.
        app.vsync_pacing = true;
        app.fast_swaps = 0;
        poll = run_frame(app, steps, poll);
    }
}

void frame_without_window(benchmark::State& state) {
    App app;
    start_host_clock(app);
    run_frames(state, app);
}
BENCHMARK(frame_without_window)->Unit(benchmark::kMicrosecond);

// With the 640x480 offscreen window: the swap is llvmpipe's copy of the back buffer.
void frame_with_offscreen_window(benchmark::State& state) {
    App app;
    start_host_clock(app);
    if (!create_game_window(app, app.settings, 640, 480)) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    run_frames(state, app);
    SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
    SDL_DestroyWindow(app.window);
}
BENCHMARK(frame_with_offscreen_window)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
