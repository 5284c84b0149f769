// Cost of a 2,000-quad frame: building the draw list, rendering it on the GL driver at hand
// (llvmpipe when run headless), and the heap allocations a frame makes once warmed up.
//
//   ninja -C <build> bench_draw_list && <build>/bench/bench_draw_list

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/counting_allocator.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "tests/engine/gl_context.h"

namespace {

using namespace kro;

constexpr int quads_per_frame = 2000;

// Sprites of a few sheets in runs, as a busy screen draws them: 2,000 quads in 40 batches.
void build_frame(DrawList& list, const Texture* sheets, int sheet_count) {
    clear_draw_list(list);
    for (int i = 0; i < quads_per_frame; ++i) {
        const Texture& sheet = sheets[(i / 50) % sheet_count];
        const float x = static_cast<float>((i * 37) % 608);
        const float y = static_cast<float>((i * 53) % 448);
        const float sx = static_cast<float>((i % 8) * 32);
        add_quad(list, sheet, x, y, 32, 32, QuadRect{sx, 0, sx + 32, 32}, identity_transform,
                 Rgba{1.0f, 1.0f, 1.0f, 0.8f}, i % 4);
    }
}

void BM_BuildDrawList(benchmark::State& state) {
    const Texture sheets[3] = {{1, 256, 32}, {2, 256, 32}, {3, 256, 32}};
    DrawList list;
    build_frame(list, sheets, 3);  // warm-up: the arrays grow to a frame's size once
    uint64_t frame_allocations = 0;
    for (auto _ : state) {
        const uint64_t before = kro::bench::heap_allocations();
        build_frame(list, sheets, 3);
        frame_allocations += kro::bench::heap_allocations() - before;
        benchmark::DoNotOptimize(list.vertices_2d.data());
        benchmark::ClobberMemory();
    }
    // Seconds per quad (printed with an SI prefix: "17n" is 17 ns).
    state.counters["time_per_quad"] =
        benchmark::Counter(quads_per_frame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(frame_allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildDrawList);

// A sheet of 256 x 32 texels with a pattern in every channel.
Texture make_sheet() {
    std::vector<test::Rgba8> texels(256 * 32);
    for (size_t i = 0; i < texels.size(); ++i) {
        for (size_t c = 0; c < 4; ++c) texels[i][c] = static_cast<uint8_t>((i * 4 + c) * 7);
    }
    return test::upload_texture(256, 32, texels);
}

void BM_RenderDrawList(benchmark::State& state) {
    // A hidden window of the game's default 4:3 size; SDL and the GL driver stay loaded until exit.
    test::GlContext context(960, 720);
    Renderer renderer;
    if (!context.ok() || !init_renderer(renderer)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const Texture sheets[3] = {make_sheet(), make_sheet(), make_sheet()};
    DrawList list;
    for (int warm = 0; warm < 3; ++warm) {
        build_frame(list, sheets, 3);
        render_frame(renderer, list, 960, 720);
        glFinish();
    }
    uint64_t engine_allocations = 0;
    uint64_t frame_allocations = 0;
    for (auto _ : state) {
        const uint64_t before = kro::bench::heap_allocations();
        if (state.range(0) != 0) build_frame(list, sheets, 3);
        else clear_draw_list(list);
        engine_allocations += kro::bench::heap_allocations() - before;
        render_frame(renderer, list, 960, 720);
        glFinish();  // the frame is drawn only once the driver has finished it
        frame_allocations += kro::bench::heap_allocations() - before;
    }
    // Allocations of the engine's own bookkeeping, and of the whole frame with the GL driver's.
    state.counters["engine_allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(engine_allocations), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(frame_allocations), benchmark::Counter::kAvgIterations);
}
// Argument 1: the 2,000-quad frame; 0: an empty frame (the clear alone), its peer.
BENCHMARK(BM_RenderDrawList)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Headless unless the caller chose a driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
