// The select screen's draw-list build per frame on the song grid (cursor on a slot: banners, level
// marks, cursor layers, countdown, icons, overlay) and on a page of the browser, with the heap
// allocations each makes once warmed up; and a frame's four ticks of the grid.
//
//   ninja -C <build> bench_select_draw && <build>/bench/bench_select_draw

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/counting_allocator.h"
#include "engine/render/draw_list.h"
#include "tests/screens/select_fixture.h"

namespace {

using namespace kro;

// A screen past its opening with the cursor on a slot, in a grid or a page mode.
void open_with_cursor(test::SelectRig& rig, int32_t mode) {
    rig.unlock_all = true;
    rig.play.options = {0x4070, 0x8100};
    rig.start(3, 2, mode);
    rig.open_songs();
    rig.tap(test::up_right);
}

void measure_draw(benchmark::State& state, int32_t mode) {
    test::SelectRig rig;
    open_with_cursor(rig, mode);
    DrawList list;
    auto frame = [&](int64_t i) {
        // The timers drive every animation time; keep them moving as frames do.
        rig.screen.state_timer = static_cast<int32_t>(31 + i % 240);
        rig.screen.drawn_animation = static_cast<int32_t>(i % 180);
        rig.screen.frame_counter = static_cast<int32_t>(i);
        clear_draw_list(list);
        rig.screen.draw(list);
    };
    for (int64_t warm = 0; warm < 600; ++warm) frame(warm);
    uint64_t allocations = 0;
    int64_t i = 0;
    for (auto _ : state) {
        const uint64_t before = bench::heap_allocations();
        frame(i++);
        allocations += bench::heap_allocations() - before;
        benchmark::DoNotOptimize(list.vertices_2d.data());
    }
    state.counters["quads"] = static_cast<double>(list.vertices_2d.size() / 6);
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_SelectGridDraw(benchmark::State& state) { measure_draw(state, 0); }
BENCHMARK(BM_SelectGridDraw)->Unit(benchmark::kMicrosecond);

void BM_SelectPageDraw(benchmark::State& state) { measure_draw(state, 4); }
BENCHMARK(BM_SelectPageDraw)->Unit(benchmark::kMicrosecond);

// A frame's four ticks on the grid; the countdown is held so the screen stays on the grid.
void BM_SelectGridTicks(benchmark::State& state) {
    test::SelectRig rig;
    open_with_cursor(rig, 0);
    auto frame = [&] {
        rig.screen.timer_start = rig.screen.frame_counter;
        for (int tick = 0; tick < 4; ++tick) rig.screen.tick();
    };
    for (int warm = 0; warm < 600; ++warm) frame();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::heap_allocations();
        frame();
        allocations += bench::heap_allocations() - before;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SelectGridTicks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
