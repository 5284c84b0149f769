// Which songs stand in the select screen's slots: the group of each play mode and stage, the
// hidden songs and their unlock counters, the page browser, and the names the host loads.

#include <algorithm>

#include "screens/select_screen.h"

namespace kro {

namespace {

// raise_counter never lifts a counter past this value, and move_page reads it in place of the
// first counter under unlock_all, so it passes both unlock thresholds.
constexpr int32_t counter_cap = 200;
// The first counter must reach 30 before the songs it gates show; an absent counter reads 0 and so
// never reaches it.
constexpr int32_t counter_1_unlock = 30;
constexpr int32_t counter_2_unlock = 20;
// When either player's options have any of these bits set, step_file_base keeps the "_1" suffix
// even with both players in.
constexpr uint32_t copy_bits = 0x3000;

// Grade ranks: S 1, A 2, B 3.
bool rank_s_or_a(int32_t rank) { return rank >= 1 && rank <= 2; }
// Any rank outside 1..3, such as 0, counts as no pass, so no counter is raised.
bool rank_b_or_better(int32_t rank) { return rank >= 1 && rank <= 3; }

// Returns null for a negative or too large index at any of the three levels, so callers may pass
// computed groups and songs unchecked.
const StageSong* find_song(const StageConfig& config, int32_t list, int32_t group, int32_t song) {
    if (list < 0 || group < 0 || song < 0) return nullptr;
    if (static_cast<size_t>(list) >= config.modes.size()) return nullptr;
    const auto& groups = config.modes[static_cast<size_t>(list)].groups;
    if (static_cast<size_t>(group) >= groups.size()) return nullptr;
    const auto& songs = groups[static_cast<size_t>(group)];
    if (static_cast<size_t>(song) >= songs.size()) return nullptr;
    return &songs[static_cast<size_t>(song)];
}

// The page browser's place in the song list: category (which is also the list), group and song.
struct PagePlace {
    int32_t category;
    int32_t group;
    int32_t song;
};

// Four songs per row: categories 0, 1 and 2 hold 7, 4 and 2 rows, and every later position falls
// in category 3. For example, position 30 gives row 7, song 2, which is category 1, group 0, song
// 2.
PagePlace page_place(int32_t position) {
    const int32_t row = position / 4;
    const int32_t song = position % 4;
    if (position < 28) return {0, row, song};
    if (position < 44) return {1, row - 7, song};
    if (position < 52) return {2, row - 11, song};
    return {3, row - 13, song};
}

}  // namespace

// `which` is 1 or 2. Without counters the result is 0, which keeps every gated song hidden unless
// unlock_all is set.
int32_t SelectScreen::counter(int32_t which) const {
    return unlock_counters == nullptr ? 0 : unlock_counters[which - 1];
}

// With unlock_all set the counters are left alone.
void SelectScreen::raise_counter(int32_t which) {
    if (unlock_all || unlock_counters == nullptr) return;
    int32_t& value = unlock_counters[which - 1];
    if (value < counter_cap) ++value;
}

// A song the stage config lacks empties the slot instead, so slot_present always matches what the
// slot holds.
void SelectScreen::set_slot(int32_t slot, int32_t list, int32_t group, int32_t song) {
    const StageSong* found = find_song(*stage_config, list, group, song);
    if (found == nullptr) {
        empty_slot(slot);
        return;
    }
    slots[static_cast<size_t>(slot)] = *found;
    slot_present[static_cast<size_t>(slot)] = true;
}

// Only these five fields and the presence flag are reset; any other StageSong field keeps its
// previous value.
void SelectScreen::empty_slot(int32_t slot) {
    StageSong& song = slots[static_cast<size_t>(slot)];
    song.level = 0;
    song.song_index = 0;
    song.step_file_1.clear();
    song.step_file_2.clear();
    song.base_name.clear();
    slot_present[static_cast<size_t>(slot)] = false;
}

void SelectScreen::fill_page() {
    for (int32_t slot = 0; slot < select_slot_count; ++slot) empty_slot(slot);
    page_position = 0;
    category = 0;
    scroll_direction = 0;

    // The last stage's slot and grade drive the hidden songs below; modes outside 0..7 leave all
    // four slots empty.
    const int32_t mode = play_state->play_mode;
    const int32_t stage = play_state->stage;
    const int32_t last_slot = play_state->slot;
    const int32_t last_rank = play_state->grade_rank;
    if (mode < 0 || mode > 7) return;

    if (page_browser()) {
        // The page browser starts on the first two songs of list 0, group 0; move_page fills the
        // later pages.
        set_slot(0, 0, 0, 0);
        set_slot(1, 0, 0, 1);
        return;
    }
    int32_t list = 0;
    int32_t group = stage - 1;
    if (mode == 1) {
        // Mode 1 picks a group offset by the stage count. With three stages, stage 3 after slot 2
        // or 3 takes group 6 instead of 5, which is the group gated by the second counter.
        group = stage_count == 5 ? stage + 1 : stage + 2;
        if (stage_count == 3 && stage == 3 && (last_slot == 2 || last_slot == 3)) group = 6;
    } else if (mode == 2) {
        list = 1;
    } else if (mode == 3 || mode == 5) {
        list = 2;
    }
    // Slot n takes song n of the group, so a group shorter than four songs leaves the last slots
    // empty.
    for (int32_t slot = 0; slot < select_slot_count; ++slot) set_slot(slot, list, group, slot);

    // The hidden songs.
    const bool counters = unlock_counters != nullptr;
    if (mode == 0 && stage == 2) {
        // Slot 3 becomes list 4's first song, either by substitution or after an S or A on slot 2.
        if (song_substitution || (last_slot == 2 && rank_s_or_a(last_rank))) set_slot(3, 4, 0, 0);
    } else if (mode == 1 && group == 4) {
        if (!unlock_all && (!counters || counter(1) < counter_1_unlock)) empty_slot(3);
        // Counted after the test: the song shows from the next visit on.
        if (last_slot == 0 && rank_b_or_better(last_rank)) raise_counter(1);
    } else if (mode == 1 && group == 5) {
        // A B or better on this group's slot 3 raises the second counter, which later opens slot 3
        // of group 6.
        if (last_slot == 3 && rank_b_or_better(last_rank)) raise_counter(2);
    } else if (mode == 1 && group == 6) {
        if (!unlock_all && (!counters || counter(2) < counter_2_unlock)) empty_slot(3);
    } else if (mode == 2 && stage == 4) {
        // This stage gates two slots: slot 0 by the first counter and slot 3 by the second.
        if (!unlock_all && (!counters || counter(1) < counter_1_unlock)) empty_slot(0);
        if (!unlock_all && (!counters || counter(2) < counter_2_unlock)) empty_slot(3);
    } else if ((mode == 3 || mode == 5) && stage == 2) {
        // Slot 0 is replaced by list 2's group 0 song after slot 3 was played, and slot 3 shows
        // only after an S rank or with unlock_all.
        if (last_slot == 3) set_slot(0, 2, 0, 0);
        if (last_rank != 1 && !unlock_all) empty_slot(3);
    }
}

void SelectScreen::move_page(int32_t direction) {
    // The song count of the browsed list: offsets entry 3 in mode 7, entry 2 otherwise.
    const int32_t count = stage_config->offsets[play_state->play_mode == 7 ? 3 : 2];
    if (direction == page_request_previous) {
        page_position -= 2;
        // With fewer than two songs the first page is the only one.
        if (page_position < 0) page_position = std::max(count, 2) - 2;  // a negative count cannot overflow
        scroll_direction = 1;
    } else if (direction == page_request_next) {
        page_position += 2;
        // Stepping forward past the end wraps to the first page. With 8 songs, position 6 goes to
        // 8, which is not below 8, so it becomes 0.
        if (page_position >= count) page_position = 0;
        scroll_direction = 2;
    }
    // Any direction other than the two requests only reloads the current page.
    const PagePlace place = page_place(page_position);
    category = place.category;

    // The page just left, drawn while the new one slides in.
    slots[2] = slots[0];
    slots[3] = slots[1];
    slot_present[2] = slot_present[0];
    slot_present[3] = slot_present[1];
    set_slot(0, place.category, place.group, place.song);
    // When place.song + 1 runs past the group's songs, set_slot leaves slot 1 empty.
    set_slot(1, place.category, place.group, place.song + 1);

    // The browser hides the same songs as the grid but reads only the first counter.
    if (play_state->play_mode != 7 && place.category == 0 && place.song == 2) {
        const int32_t unlocked = unlock_all ? counter_cap : counter(1);
        if ((place.group == 4 && unlocked < counter_1_unlock) || (place.group == 6 && unlocked < counter_2_unlock)) {
            empty_slot(1);
        }
    }
    // Setting 8 clears any pending page request, since it is neither 2 nor 3, and no_cursor leaves
    // no slot highlighted.
    previous_cursor = 8;
    cursor = no_cursor;
}

const StageSong& SelectScreen::chosen_song() const {
    // An out-of-range chosen_slot reads slot 0 or slot 3 instead of running past the array.
    return slots[static_cast<size_t>(std::clamp(chosen_slot, 0, select_slot_count - 1))];
}

const StageTrack* SelectScreen::chosen_track() const {
    if (stage_config == nullptr || stage_config->tracks.empty()) return nullptr;
    // Compared as unsigned: a negative song index also gives the last entry.
    const size_t last = stage_config->tracks.size() - 1;
    const size_t entry = std::min(static_cast<size_t>(static_cast<uint32_t>(chosen_song().song_index)), last);
    return &stage_config->tracks[entry];
}

// Reads the category kept in the PlayState, not the screen's. For example, mode 0 with both
// players in and no copy bits gives "_2", mode 4 always gives "_1", and modes 2 and 5 always give
// "_db".
std::string step_file_base(const SelectScreen& screen) {
    const PlayState& state = *screen.play_state;
    const bool both = (state.players & 3) == 3;
    const bool no_copy = ((state.options[0] | state.options[1]) & copy_bits) == 0;
    const int32_t mode = state.play_mode;
    const char* suffix = "_1";
    if (mode == 6 || mode == 7) {
        if (state.category == 1 || state.category == 3) {
            suffix = "_db";
        } else if (both && no_copy) {
            suffix = "_2";
        }
    } else if (mode == 2 || mode == 5) {
        suffix = "_db";
    } else if (both && mode != 4 && no_copy) {
        suffix = "_2";
    }
    return screen.chosen_song().base_name + suffix;
}

std::array<std::string, 5> title_tile_names(const SelectScreen& screen) {
    std::array<std::string, 5> names;
    const StageTrack* track = screen.chosen_track();
    if (track == nullptr) return names;
    // With a track named "x", the names are "x_1" to "x_5"; with no tracks all five stay empty.
    for (size_t i = 0; i < names.size(); ++i) names[i] = track->second + "_" + std::to_string(i + 1);
    return names;
}

}  // namespace kro
