// One frame of the attract title (four 240 Hz ticks, then its draw list: a 24-layer title
// animation, the credit line and prompts, the build date) and of the busiest service-menu page (the
// input test: 252 rectangles and its texts), with the heap allocations each makes once warmed up.
//
//   ninja -C <build> bench_attract_service && <build>/bench/bench_attract_service

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/counting_allocator.h"
#include "screens/attract_sequence.h"
#include "screens/service_menu.h"
#include "tests/support/drawn_quads.h"

namespace {

using namespace kro;

// 24 texture layers, each shown across the whole title loop by keys every 60 steps.
BgaDocument busy_title() {
    BgaDocument document;
    document.source = "start";
    document.ok = true;
    for (int32_t layer = 0; layer < 24; ++layer) {
        BgaLayer bga_layer{layer, "layer" + std::to_string(layer) + ".tga", {}};
        for (int32_t tick = 0; tick <= 2000; tick += 60) {
            BgaKey key;
            key.tick = static_cast<float>(tick);
            key.x = static_cast<float>(tick % 640);
            key.scale = 1.0f;
            key.rotation = static_cast<float>(layer * 15);
            key.red = key.green = key.blue = key.alpha = 1.0f;
            key.visible = true;
            bga_layer.keys.push_back(key);
        }
        document.layers.push_back(std::move(bga_layer));
    }
    return document;
}

AssetLibrary full_library() {
    AssetLibrary library;
    test::add_game_screen_sheet(library, 115);
    for (int32_t layer = 0; layer < 24; ++layer) test::add_texture(library, "start/layer" + std::to_string(layer), 200 + layer);
    test::add_texture(library, "hfont1", 2, 256, 256);
    test::add_texture(library, "dec2", 3, 256, 256);
    test::add_texture(library, "white", 4, 2, 2);
    test::add_texture(library, "intro", 5, 2560, 2280);
    return library;
}

void BM_AttractTitleFrame(benchmark::State& state) {
    const BgaDocument logo;
    const BgaDocument title = busy_title();
    const AssetLibrary library = full_library();
    CoinState coins;
    coins.coins_per_credit = 3;
    coins.coins = 7;  // the credit line with its remainder, the prompts blinking
    AttractSequence sequence;
    sequence.start(logo, title, library, &coins, MachineSettings{});
    DrawList list;
    auto frame = [&] {
        for (int tick = 0; tick < 4; ++tick) sequence.tick();
        clear_draw_list(list);
        sequence.draw(list);
    };
    for (int warm = 0; warm < 240; ++warm) frame();
    if (sequence.state != attract_state_title) {
        state.SkipWithError("the sequence is not on its title");
        return;
    }
    uint64_t frame_allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::heap_allocations();
        frame();
        frame_allocations += bench::heap_allocations() - before;
        benchmark::DoNotOptimize(list.vertices_2d.data());
    }
    state.counters["quads"] = static_cast<double>(list.vertices_2d.size() / 6);
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(frame_allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AttractTitleFrame)->Unit(benchmark::kMicrosecond);

void BM_ServiceMenuPage(benchmark::State& state) {
    ServiceMenu menu;
    menu.start(MachineSettings{}, full_library());
    menu.page = static_cast<int32_t>(state.range(0));
    menu.panel_input(2, true);
    menu.panel_input(6, true);
    menu.test_held = true;
    DrawList list;
    for (int warm = 0; warm < 60; ++warm) {
        clear_draw_list(list);
        menu.draw(list);
    }
    uint64_t frame_allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::heap_allocations();
        clear_draw_list(list);
        menu.draw(list);
        frame_allocations += bench::heap_allocations() - before;
        benchmark::DoNotOptimize(list.vertices_2d.data());
    }
    state.counters["quads"] = static_cast<double>(list.vertices_2d.size() / 6);
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(frame_allocations), benchmark::Counter::kAvgIterations);
}
// The input test (page 1) is the busiest page; the game options (page 4) format the most texts.
BENCHMARK(BM_ServiceMenuPage)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
