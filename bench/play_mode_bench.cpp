// The play mode on the imported playable game (built and imported at start, with sox and chdman):
// start-up to the first presented frame, and one 60 Hz frame of a stage with the dancer shown
// (engine tick with its draw list and render submission, and the sound drain), with the heap
// allocations the frame makes once warmed up.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "counting_allocator.h"
#include "desktop/files.h"
#include "desktop/frame_shell.h"
#include "desktop/host_clock.h"
#include "desktop/play_mode.h"
#include "desktop/playable_library.h"  // from tests/
#include "engine/engine_interface.h"

namespace {

using namespace kro;
using namespace kro::desktop;

std::unique_ptr<PlayMode> mode;

void startup_to_first_frame(benchmark::State& state) {
    std::string log;
    const std::filesystem::path data = kro::test::playable_data_folder(log);
    if (data.empty()) {
        state.SkipWithError(log.c_str());
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        mode = std::make_unique<PlayMode>();
        mode->folders = {data / "settings.json", data / "library", data / "sfx"};
        if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO) != 0) state.SkipWithError("no SDL");
        start_host_clock(mode->app);
        if (start_play_mode(*mode, true) != 0) {
            state.SkipWithError("the play mode did not start");
            return;
        }
        FrameSteps steps;
        steps.after_tick = [](App&) { run_flow_reactions(*mode); };
        mode->app.vsync_pacing = true;
        run_frame(mode->app, steps, host_now_ms(mode->app));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        state.counters["ms"] = ms;
    }
}
BENCHMARK(startup_to_first_frame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Loads the first song's one-player chart and starts it in the dancer mode with the dancer shown.
bool start_dancer_stage() {
    App& app = mode->app;
    const auto* chart_file = find_chart(app.assets, "alpha_1");
    const std::string chart_text = chart_file ? read_file(*chart_file).value_or("") : "";
    const std::string song = read_asset_text(app, "bga:alpha", "");
    const std::string view = read_asset_text(app, "bga:gameview", "{}");
    if (!load_stage(chart_text.data(), int32_t(chart_text.size()), song.data(), int32_t(song.size()), view.data(),
                    int32_t(view.size()))) {
        return false;
    }
    set_dancer_routine("alpha_1");
    serve_asset_requests(app);
    return play_start(0, 1 | 0x800, 0, 1, 0, 1, 7, 0, 0, host_now_ms(app), 0.0) != 0;
}

void stage_frame_with_dancer(benchmark::State& state) {
    if (!mode || !mode->app.dancer_available || !start_dancer_stage()) {
        state.SkipWithError("no stage with the dancer");
        return;
    }
    App& app = mode->app;
    const uint64_t frame_counts = SDL_GetPerformanceFrequency() / 60;
    int width = 1, height = 1;
    SDL_GL_GetDrawableSize(app.window, &width, &height);
    auto one_frame = [&] {
        app.counter_base -= frame_counts;  // one 60 Hz frame later
        engine_tick(host_now_ms(app), -1.0, width, height);
        for (uint32_t code = poll_sound_event(); code != 0xFFFFFFFF; code = poll_sound_event()) play_sound_code(app.mixer, code);
    };
    for (int i = 0; i < 120; ++i) one_frame();  // warm up
    int frames_in_stage = 120;
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (++frames_in_stage > 400) {  // the chart's arrows are over: a fresh stage
            state.PauseTiming();
            start_dancer_stage();
            for (int i = 0; i < 120; ++i) one_frame();
            frames_in_stage = 120;
            state.ResumeTiming();
        }
        const uint64_t before = kro::bench::heap_allocations();
        one_frame();
        allocations += kro::bench::heap_allocations() - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(stage_frame_with_dancer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
