// The setup screens: building the UI atlas at their first opening (the image alone, and with the
// texture upload on the GL driver at hand, llvmpipe when run headless), and each screen's draw-list
// build per frame with the heap allocations a frame makes once warmed up.
//
//   ninja -C <build> bench_setup_screens && SDL_VIDEODRIVER=offscreen <build>/bench/bench_setup_screens

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdint>

#include "bench/counting_allocator.h"
#include "engine/core/key_map.h"
#include "engine/render/draw_list.h"
#include "engine/ui/ui_atlas.h"
#include "screens/calibration_screen.h"
#include "screens/key_mapping_screen.h"
#include "tests/engine/gl_context.h"

namespace {

using namespace kro;

const Texture atlas{1, 1024, 273};

void BM_MakeUiAtlas(benchmark::State& state) {
    for (auto _ : state) {
        UiAtlasImage image = make_ui_atlas();
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_MakeUiAtlas)->Unit(benchmark::kMillisecond);

// What the first opening of a setup screen pays: the image, a texture object and the upload.
void BM_EnsureUiAtlas(benchmark::State& state) {
    test::GlContext gl(64, 64);
    if (!gl.ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state) {
        Texture texture;
        ensure_ui_atlas(texture);
        glFinish();
        state.PauseTiming();
        const GLuint id = GLuint(texture.id);
        glDeleteTextures(1, &id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnsureUiAtlas)->Unit(benchmark::kMillisecond);

template <typename Frame>
void measure_frames(benchmark::State& state, DrawList& list, Frame frame) {
    for (int warm = 0; warm < 120; ++warm) frame();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::heap_allocations();
        frame();
        allocations += bench::heap_allocations() - before;
        benchmark::DoNotOptimize(list.vertices_2d.data());
    }
    state.counters["quads"] = static_cast<double>(list.vertices_2d.size() / 6);
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// A capture with a conflict: both highlights, the status line with a caption, every panel.
void BM_KeyMappingDraw(benchmark::State& state) {
    KeyMappingScreen screen;
    screen.start(default_key_map(), false, atlas);
    screen.click(80.0f, 240.0f);
    screen.key_pressed("KeyQ");
    DrawList list;
    measure_frames(state, list, [&] {
        clear_draw_list(list);
        screen.draw(list);
    });
}
BENCHMARK(BM_KeyMappingDraw)->Unit(benchmark::kMicrosecond);

// Counting taps ("n / 16" composed each frame), and the finished result with its offset text.
void BM_CalibrationDraw(benchmark::State& state, bool finished) {
    CalibrationScreen screen;
    screen.start(-12, true, atlas);
    for (int k = 0; k < (finished ? 20 : 9); ++k) screen.record_tap(600.0 * k + 35.0);
    DrawList list;
    measure_frames(state, list, [&] {
        clear_draw_list(list);
        screen.draw(list);
    });
}
BENCHMARK_CAPTURE(BM_CalibrationDraw, counting, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CalibrationDraw, result, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
