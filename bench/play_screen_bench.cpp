// One 60 Hz frame of the play screen: four 240 Hz ticks of the session and the draw-list build,
// both players on a busy chart over a 20-layer song animation, with the heap allocations of the
// frames once warmed up.
//
//   ninja -C <build> bench_play_screen && <build>/bench/bench_play_screen

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/busy_chart.h"
#include "bench/counting_allocator.h"
#include "engine/render/draw_list.h"
#include "play/play_session.h"

namespace {

using namespace kro;

constexpr int32_t animation_layers = 20;

// Twenty layers over the whole song: sheets of four frames in turn plain, ANI and a 4 x 3 pattern,
// each layer moving, turning and fading between its keys.
BgaDocument busy_animation(AssetLibrary& library) {
    BgaDocument document;
    document.source = "song";
    document.ok = true;
    const char* types[3] = {"", "TYPE ANI\n", "TYPE PATTERN 1 4 3\n"};
    for (int32_t i = 0; i < animation_layers; ++i) {
        std::string sheet = types[i % 3];
        for (int32_t f = 0; f < 4; ++f) {
            const std::string image = "img" + std::to_string(i) + "_" + std::to_string(f);
            sheet += "T " + image + ".tga " + std::to_string(f * 16) + " 0 32 32 0 0 32 32\n";
            set_texture(library, "song/" + image, Texture{100 + i * 4 + f, 64, 64});
        }
        store_sprite(library, "song/layer" + std::to_string(i), sheet);
        BgaLayer layer{i, "layer" + std::to_string(i) + ".spr", {}};
        for (int32_t k = 0; k <= 40; ++k) {
            BgaKey key;
            key.tick = static_cast<float>(k * 600);
            key.x = static_cast<float>((k * 37 + i * 11) % 600);
            key.y = static_cast<float>((k * 53 + i * 7) % 440);
            key.pivot_x = 16;
            key.pivot_y = 16;
            key.scale = 1.0f + static_cast<float>(k % 3) * 0.25f;
            key.rotation = static_cast<float>(k * 45);
            key.red = key.green = key.blue = 1;
            key.alpha = k % 2 == 0 ? 1.0f : 0.5f;
            key.visible = true;
            layer.keys.push_back(key);
        }
        document.layers.push_back(std::move(layer));
    }
    library.requests.clear();
    return document;
}

AssetLibrary screen_assets() {
    AssetLibrary library;
    int32_t id = 1;
    for (const char* name : {"arrow01", "arrow02", "arrow03", "arrow04", "arrow05", "arrow06", "dec2", "dec4", "white",
                             "hfont1"}) {
        set_texture(library, name, Texture{id++, 256, 256});
    }
    std::string sheet;
    for (int32_t i = 0; i < 115; ++i) {
        sheet += "T gs" + std::to_string(i) + " " + std::to_string(i) + " 100 20 10 0 0 20 10\n";
        set_texture(library, "gs" + std::to_string(i), Texture{1000 + i, 64, 64});
    }
    store_sprite(library, "gamescr", sheet);
    library.requests.clear();
    return library;
}

void BM_PlayScreenFrame(benchmark::State& state) {
    AssetLibrary library = screen_assets();
    const BgaDocument song = busy_animation(library);
    CoinState coins{3, 5, false};
    LifeBlink blink;
    SessionTotals totals;
    PlaySettings settings;
    settings.options_1 = 0x20 | 0x100;
    settings.options_2 = 0x3 | 0x40;
    settings.difficulty = 1;
    settings.coins = &coins;
    settings.life_blink = &blink;
    settings.totals = &totals;

    DrawList list;
    PlaySession session;
    uint64_t frames = 0;
    uint64_t frame_allocations = 0;
    size_t quads = 0;
    const auto restart = [&] {
        session = PlaySession{};
        session.start(bench::busy_chart(), song, song, library, settings);
        // Warm up to mid-song: the arrows fill the screen and the draw list has grown.
        for (int32_t frame = 0; frame < 1200; ++frame) {
            for (int32_t t = 0; t < 4; ++t) session.tick();
            clear_draw_list(list);
            session.draw(list, 0.5);
        }
    };
    restart();
    for (auto _ : state) {
        if (session.tick_count > 40000) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const uint64_t before = bench::heap_allocations();
        for (int32_t t = 0; t < 4; ++t) session.tick();
        clear_draw_list(list);
        session.draw(list, 0.25);
        frame_allocations += bench::heap_allocations() - before;
        ++frames;
        quads = list.vertices_2d.size() / 6;
        benchmark::DoNotOptimize(list.vertices_2d.data());
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(frame_allocations) / static_cast<double>(frames) : 0.0);
    state.counters["quads_per_frame"] = static_cast<double>(quads);
}
BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
