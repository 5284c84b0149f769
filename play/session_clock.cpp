// The play session's clock, input queue and judgement.

#include <algorithm>
#include <cmath>
#include <limits>

#include "play/play_session.h"
#include "play/stage_timing.h"

namespace kro {

namespace {

// These are the ticks before song tick 0, subtracted together with offset_ticks in tick() and
// judged_row_at; at 240 ticks a second they make one second of lead-in.
constexpr int64_t lead_in_ticks = 240;
constexpr int32_t beat_flash_ticks = 24;
constexpr int64_t elapsed_units_per_phase = 2400;  // six phases per beat

int32_t saturate_int32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

// Elapsed units of `ticks` song ticks past the start: each tick is worth bpm units.
int64_t elapsed_units(int64_t ticks, float bpm) {
    // The result is rounded to nearest: 3 ticks at 150.5 bpm are 451.5 units, which nearbyint in
    // the default rounding mode makes 452.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(ticks) * static_cast<double>(bpm)));
}

// Perfect is tested first, then Great, then Good, so where windows overlap the better grade wins;
// a counter outside all three is Bad.
Grade grade_for_counter(int32_t counter, const std::array<int32_t, 3>& low, const std::array<int32_t, 3>& high) {
    if (counter >= low[window_perfect] && counter <= high[window_perfect]) return Grade::perfect;
    if (counter >= low[window_great] && counter <= high[window_great]) return Grade::great;
    if (counter >= low[window_good] && counter <= high[window_good]) return Grade::good;
    return Grade::bad;
}

}  // namespace

void PlaySession::push_input(int64_t tick, uint32_t pad, bool is_pressed) {
    // Demo sessions take no pad input. consume_input stops at the first event still in the future,
    // so an event queued behind a later tick waits for it.
    if (settings.demo || pad > 9) return;
    input_queue.push_back(InputEvent{tick, pad, is_pressed});
}

ChartRow* PlaySession::row_at(int32_t row_number) {
    if (row_number < 0 || static_cast<size_t>(row_number) >= row_index.size()) return nullptr;
    const int32_t index = row_index[static_cast<size_t>(row_number)];
    return index < 0 ? nullptr : &rows[static_cast<size_t>(index)];
}

int32_t PlaySession::judged_row_at(int64_t n) const {
    const int64_t song = n - offset_ticks - lead_in_ticks;
    // For example, with ticks_per_row 30 and start_tick 100, song tick 85 gives ahead 0, so each
    // row's window is reached 15 ticks before the row itself.
    const int64_t ahead = song + ticks_per_row / 2 - start_tick;  // windows open half a row early
    if (ahead < 0) return 0;
    return rows_at_elapsed(elapsed_units(ahead, bpm), rows_per_beat);
}

void PlaySession::tick() {
    // tick_count advances only at the end, so consume_input and the 60 Hz step both see this
    // tick's number.
    const int64_t n = tick_count;
    const int64_t song = n - offset_ticks - lead_in_ticks;
    song_tick = saturate_int32(song);
    const int64_t elapsed = elapsed_units(song - start_tick, bpm);
    if (song >= start_tick) started = true;

    const int32_t new_beat = saturate_int32(elapsed / elapsed_units_per_beat);
    beat_changed = new_beat != beat;
    beat = new_beat;
    const int32_t new_row = rows_at_elapsed(elapsed, rows_per_beat);
    row_changed = new_row != row;
    row = new_row;
    if (row_changed && started) cue_row = row;
    phase = saturate_int32(elapsed / elapsed_units_per_phase);

    // A new judged row reopens the window at counter 1; the counter then rises each tick, and the
    // window closes when it would reach ticks_per_row, so with 30 it is open for counters 1..29.
    const int32_t j = judged_row_at(n);
    if (j != judged_row) {
        judged_row = j;
        window_counter = 1;
        window_open = true;
    } else if (window_open) {
        if (window_counter + 1 < ticks_per_row) {
            window_counter += 1;
        } else {
            window_counter = 0;
            window_open = false;
        }
    }

    if (beat_changed) {
        beat_flash = beat_flash_ticks;
    } else if (beat_flash > 0) {
        beat_flash -= 1;
    }

    if (row_changed) {
        row_parity = !row_parity;
        lights.start(3);
        if (!row_parity) lights.start(4);
        lights.start(5);
        lights.start(6);
        if (cue_row >= 0 && static_cast<size_t>(cue_row) < chart.extra.size()) {
            const uint8_t flags = chart.extra[static_cast<size_t>(cue_row)];
            if (flags & 1u) {
                if (settings.dancer) settings.dancer->camera_cut();
                lights.start(2);
            }
            if (flags & 2u) {
                lights.start(0);
                lights.start(1);
            }
        }
    }

    if (settings.demo) {
        for (int32_t p = 0; p < 2; ++p) {
            if (active[p]) autoplay_player(p);
        }
    } else {
        // Presses count only while a window is open; a closed window clears them, so an early
        // press cannot carry over into the next row.
        if (!window_open) pressed = {0, 0};
        consume_input();
        if (started) {
            for (int32_t p = 0; p < 2; ++p) {
                if (active[p]) judge_player(p);
            }
        }
    }

    if (n % 4 == 0) update_frame();
    tick_count = n + 1;
}

void PlaySession::consume_input() {
    // Events up to and including this tick are taken; releases are skipped, so a lane stays
    // pressed until a hit spends it or the window closes.
    while (input_head < input_queue.size() && input_queue[input_head].tick <= tick_count) {
        const InputEvent event = input_queue[input_head++];
        if (!event.pressed) continue;
        // Single play maps pads 0-4 to player 0 and pads 5-9 to player 1, as lanes 0-4; double
        // play gives all ten pads to player 0, as lanes 0-9.
        const uint32_t player = settings.double_play ? 0 : event.pad / 5;
        const uint32_t lane = settings.double_play ? event.pad : event.pad % 5;
        pressed[player] |= static_cast<uint16_t>(1u << lane);
        LaneFlash& flash = lane_flash[player][lane];
        if (flash.state != LaneFlashState::hit) flash = LaneFlash{LaneFlashState::pressed, 0};
    }
    // Drop what has been consumed without giving up the storage.
    if (input_head == input_queue.size()) {
        input_queue.clear();
        input_head = 0;
    } else if (input_head >= 64 && input_head * 2 >= input_queue.size()) {
        input_queue.erase(input_queue.begin(), input_queue.begin() + static_cast<std::ptrdiff_t>(input_head));
        input_head = 0;
    }
}

void PlaySession::judge_player(int32_t p) {
    ChartRow* current = row_at(judged_row);
    // Each row is graded once per player, only inside its window, and only when every arrow of the
    // row is pressed; for example, mask 0b101 needs lanes 0 and 2.
    if (current && current->grade[p] == Grade::none && window_open) {
        const uint16_t mask = current->mask[p];
        if (mask != 0 && (pressed[p] & mask) == mask) {
            const Grade grade = grade_for_counter(window_counter, window_low, window_high);
            current->grade[p] = grade;
            // The panels that hit this row are spent: the next row needs presses of its own.
            pressed[p] = static_cast<uint16_t>(pressed[p] & ~mask);
            apply_grade(p, grade, mask);
        }
    }
    // Only the previous judged row is checked for a Miss, so a row that is jumped over between two
    // ticks is never graded.
    if (judged_row != last_seen_row[p]) {
        ChartRow* passed = row_at(last_seen_row[p]);
        if (passed && passed->mask[p] != 0 && passed->grade[p] == Grade::none) {
            passed->grade[p] = Grade::miss;
            apply_grade(p, Grade::miss, passed->mask[p]);
        }
        last_seen_row[p] = judged_row;
    }
}

void PlaySession::autoplay_player(int32_t p) {
    ChartRow* current = row_at(judged_row);
    if (!current || current->mask[p] == 0 || current->grade[p] != Grade::none || !window_open) return;
    // Autoplay hits only at window counters 2..16, grading 31 of every 100 draws as Good and the
    // rest as Perfect.
    if (window_counter < 2 || window_counter > 16) return;
    const Grade grade = random() % 100 < 31 ? Grade::good : Grade::perfect;
    current->grade[p] = grade;
    apply_grade(p, grade, current->mask[p]);
}

}  // namespace kro
