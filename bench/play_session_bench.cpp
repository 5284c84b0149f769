// Ticks per second of a play session on a 2,048-row chart with both players active and a scripted
// player pressing every row, and the heap allocations of those ticks once the session started.
//
//   ninja -C <build> bench_play_session && <build>/bench/bench_play_session

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/busy_chart.h"
#include "bench/counting_allocator.h"
#include "play/play_session.h"

namespace {

using namespace kro;

constexpr int32_t chart_rows = bench::busy_chart_rows;

struct Press {
    int64_t tick;
    uint32_t pad;
};

// The scripted player's presses: each row's panels on the tick its window counter reaches the
// middle of the window, worked out before the session runs.
std::vector<Press> scripted_presses(const PlaySession& session) {
    std::vector<Press> presses;
    const int32_t lead = std::max(1, session.ticks_per_row / 2);
    int32_t last = -1;
    const int64_t end = int64_t{session.ticks_per_row} * (chart_rows + 40) + 2000;
    for (int64_t n = lead; n < end; ++n) {
        const int32_t r = session.judged_row_at(n);
        if (r == last || session.judged_row_at(n - lead + 1) != r || session.judged_row_at(n - lead) == r) continue;
        if (r < 0 || static_cast<size_t>(r) >= session.row_index.size() || session.row_index[r] < 0) continue;
        last = r;
        const ChartRow& row = session.rows[static_cast<size_t>(session.row_index[r])];
        for (uint32_t p = 0; p < 2; ++p) {
            for (uint32_t lane = 0; lane < 5; ++lane) {
                if (row.mask[p] & (1u << lane)) presses.push_back(Press{n, lane + 5 * p});
            }
        }
    }
    return presses;
}

void BM_PlaySessionTicks(benchmark::State& state) {
    PlaySettings settings;
    settings.options_2 = 0x3;
    settings.difficulty = 1;
    uint64_t ticks = 0;
    uint64_t tick_allocations = 0;
    int32_t perfect = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlaySession session;
        session.start(bench::busy_chart(), BgaDocument{}, BgaDocument{}, AssetLibrary{}, settings);
        const std::vector<Press> presses = scripted_presses(session);
        size_t next = 0;
        state.ResumeTiming();

        const uint64_t before = bench::heap_allocations();
        while (!session.stage_over()) {
            while (next < presses.size() && presses[next].tick == session.tick_count) {
                session.push_input(presses[next].tick, presses[next].pad, true);
                ++next;
            }
            session.tick();
        }
        tick_allocations += bench::heap_allocations() - before;
        ticks += static_cast<uint64_t>(session.tick_count);
        perfect = session.players[0].perfect + session.players[1].perfect;
        benchmark::DoNotOptimize(session.players);
    }
    state.SetItemsProcessed(static_cast<int64_t>(ticks));
    state.counters["ticks_per_stage"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    state.counters["allocations_per_tick"] =
        benchmark::Counter(ticks ? static_cast<double>(tick_allocations) / static_cast<double>(ticks) : 0.0);
    state.counters["perfect_rows"] = static_cast<double>(perfect);
}
BENCHMARK(BM_PlaySessionTicks)->Unit(benchmark::kMillisecond);

}  // namespace
