#pragma once
// Play sessions built from synthetic charts, and a scripted player that presses every row at the
// middle of its window.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/assets/asset_library.h"
#include "play/play_session.h"

namespace kro::test {

// A chart whose row 0 falls on the first song tick past the lead-in: strt 100 and
// first_row_time_s 1.0 give start tick 0 and offset ticks 0.
inline Chart make_chart(float bpm, int32_t rows_per_beat, std::vector<std::pair<int32_t, uint16_t>> rows_and_masks,
                        uint16_t right_mask = 0) {
    Chart chart;
    chart.bpm = bpm;
    chart.rows_per_beat = rows_per_beat;
    chart.row_seconds = 60.0 / bpm / rows_per_beat;
    chart.strt = 100;
    chart.first_row_time_s = 1.0;
    chart.ok = true;
    for (const auto& [row, mask] : rows_and_masks) {
        chart.steps.push_back(ChartStep{row, 0.0, mask, right_mask});
    }
    return chart;
}

// Rows first .. first + count - 1, each with the given mask.
inline Chart make_run(float bpm, int32_t rows_per_beat, int32_t first, int32_t count, uint16_t mask,
                      uint16_t right_mask = 0) {
    std::vector<std::pair<int32_t, uint16_t>> rows;
    for (int32_t i = 0; i < count; ++i) rows.emplace_back(first + i, mask);
    return make_chart(bpm, rows_per_beat, rows, right_mask);
}

// Every texture a session looks up, loaded.
inline AssetLibrary play_library() {
    AssetLibrary library;
    int32_t id = 1;
    for (const char* name : {"arrow01", "arrow02", "arrow03", "arrow04", "arrow05", "arrow06", "dec2", "dec4", "white"}) {
        set_texture(library, name, Texture{id++, 256, 256});
    }
    return library;
}

inline PlaySettings single_settings(int32_t difficulty = 1) {
    PlaySettings settings;
    settings.options_2 = 0x1;
    settings.difficulty = difficulty;
    return settings;
}

inline PlaySession start_session(Chart chart, const PlaySettings& settings, const AssetLibrary& library = {}) {
    PlaySession session;
    session.start(std::move(chart), BgaDocument{}, BgaDocument{}, library, settings);
    return session;
}

// Presses every arrow row of each active player on the tick at which the row's window counter
// reaches the middle of the window (the first tick of the window when T is 1).
struct ScriptedPlayer {
    std::vector<int32_t> pressed_rows;

    void before_tick(PlaySession& session) {
        const int64_t n = session.tick_count;
        const int32_t lead = std::max(1, session.ticks_per_row / 2);
        const int32_t r = session.judged_row_at(n);
        if (session.judged_row_at(n - lead + 1) != r || session.judged_row_at(n - lead) == r) return;
        if (!pressed_rows.empty() && pressed_rows.back() == r) return;
        const ChartRow* row = session.row_at(r);
        if (row == nullptr) return;
        pressed_rows.push_back(r);
        for (int32_t p = 0; p < 2; ++p) {
            for (uint32_t lane = 0; lane < 10; ++lane) {
                if (!(row->mask[p] & (1u << lane))) continue;
                const uint32_t pad = session.settings.double_play ? lane : lane + 5 * static_cast<uint32_t>(p);
                session.push_input(n, pad, true);
                session.push_input(n, pad, false);
            }
        }
    }
};

// Ticks until the chart is over for everyone (or `limit` ticks), with an optional player.
inline void run_session(PlaySession& session, ScriptedPlayer* player, int64_t limit = 2000000) {
    while (!session.stage_over() && session.tick_count < limit) {
        if (player) player->before_tick(session);
        session.tick();
    }
}

}  // namespace kro::test
