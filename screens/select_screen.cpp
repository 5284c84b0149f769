/*
 * Runs the select screen's logic. The host calls start, then sends pad_down and pad_up between
 * calls to tick, and tick performs one step on every fourth call. A step runs the mode select or
 * the song select; each reads the presses latched since the last step, handles joining and codes,
 * then clears them. Results go out through the shared play state, the coin record, the sounds list
 * and an event queue drained by pop_event.
 */
#include "screens/select_screen.h"

#include "screens/result_queue.h"
#include "screens/select_codes.h"

namespace kro {

namespace {

// Panels of one pad (input codes 0..4, player 2's are 5..9).
constexpr int32_t panel_down_left = 0;
constexpr int32_t panel_up_left = 1;
constexpr int32_t panel_centre = 2;
constexpr int32_t panel_up_right = 3;
constexpr int32_t panel_down_right = 4;
// Player p's panel n arrives as input code p * 5 + n.
constexpr int32_t panels_per_pad = 5;

// Sounds: sample and voice.
constexpr int32_t join_sound = 8, join_voice = 1;
constexpr int32_t code_sound = 2, code_voice = 1;
constexpr int32_t move_sound = 3, move_voice = 2;
constexpr int32_t confirm_sound = 4, confirm_voice = 3;
constexpr int32_t second_sound = 6, second_voice = 5;
constexpr int32_t repeat_sound = 16, repeat_voice = 4;
constexpr int32_t preview_voices[2] = {3, 6};  // stopped on every slot move

constexpr int32_t grid_time_limit = 1200;   // 20 s of steps
constexpr int32_t pages_time_limit = 3600;  // 60 s
constexpr int32_t steps_per_second = 60;
constexpr int32_t preview_delay = 20;        // steps a slot must hold the cursor
constexpr int32_t mode_leave_steps = 144;    // the mode select's leaving timer (two per step)
// A lower panel held for more than 28 steps since the last move turns another page.
constexpr int32_t page_repeat_steps = 28;
constexpr int32_t song_leave_steps = 30;
// The opening adds 4 to animation per step, so it ends after 11 steps, at 44.
constexpr int32_t opening_end = 41;
constexpr int32_t scroll_show_steps = 30;
constexpr int32_t select_music_track = 4;

constexpr int32_t double_mode = 2;
constexpr int32_t versus_mode = 4;
constexpr int32_t hidden_dancer_mode = 5;  // the dancer mode on both pads
constexpr int32_t dancer_mode = 3;
constexpr int32_t code_browser_mode = 6;

// The speed field holds one of 0x10, 0x20 or 0x40, and the two copy bits exclude each other.
constexpr uint32_t speed_bits = 0x70;
constexpr uint32_t copy_bits = 0x3000;
constexpr uint32_t no_charge_option = 0x1000;

// The corner panels in the order they are read, each later one winning, and what they pick.
struct Corner {
    int32_t panel;
    int32_t slot;
};
// When several corners are pressed in one step, the later entry wins: up-left with down-right
// picks slot 3.
constexpr Corner corners[4] = {
    {panel_up_left, 0}, {panel_up_right, 1}, {panel_down_left, 2}, {panel_down_right, 3}};

// The order in which one step's presses enter a code's digits.
constexpr int32_t code_panel_order[5] = {panel_down_left, panel_down_right, panel_centre, panel_up_left,
                                          panel_up_right};

}  // namespace

// Modes 4, 6 and 7 browse songs two per page instead of using the four-slot grid.
bool SelectScreen::page_browser() const {
    const int32_t mode = play_state->play_mode;
    return mode == 4 || mode == 6 || mode == 7;
}

void SelectScreen::start(const SelectSetup& setup) {
    *this = SelectScreen{};
    stage_config = setup.stage_config;
    coins = setup.coins;
    play_state = setup.play_state;
    stage_count = setup.stage_number;
    unlock_counters = setup.unlock_counters;
    unlock_all = setup.unlock_all;
    song_substitution = setup.song_substitution;
    chosen_slot = 0;
    drawn_sub_state = song_sub_opening;
    if (setup.assets != nullptr) {
        const AssetLibrary& library = *setup.assets;
        if (setup.mode_document) mode_player = build_bga(*setup.mode_document, library, missing_assets);
        if (setup.banner_document) banner_player = build_bga(*setup.banner_document, library, missing_assets);
        if (setup.song_document) song_player = build_bga(*setup.song_document, library, missing_assets);
        sprites = build_screen_sprites(library);
    }

    // Event mode always goes straight to the song select. On stage 1 it forces mode 7 and clears
    // both players' options, giving player 0 the no-charge option when both are in. Outside event
    // mode, only stage 1 shows the mode select.
    if (setup.event_mode) {
        if (play_state->stage == 1) {
            play_state->play_mode = 7;
            play_state->options = {0, 0};
            if (both_players_in()) play_state->options[0] = no_charge_option;
        }
        state = select_state_song;
        sub_state = song_sub_opening;
        enter_song_select();
    } else if (play_state->stage == 1) {
        enter_mode_select();
    } else {
        state = select_state_song;
        sub_state = song_sub_opening;
        enter_song_select();
    }
}

// previous_cursor starts at 8, which no corner press writes, so a mode is confirmed only by
// pressing the same corner twice or by the countdown.
void SelectScreen::enter_mode_select() {
    state = select_state_mode;
    play_state->options = {0, 0};
    previous_cursor = 8;
    cursor = no_cursor;
    timer_start = frame_counter;
    music_track = select_music_track;
    state_timer = 0;
    mode_phase = 0;
    animation = 0;
    events.push_back(select_event_music);
}

// Callers set state and sub_state first. This refills the page, picks the time limit for the
// browsing style, and restarts the countdown, cursor and preview.
void SelectScreen::enter_song_select() {
    fill_page();
    time_limit = page_browser() ? pages_time_limit : grid_time_limit;
    previous_cursor = 8;
    cursor = no_cursor;
    timer_start = frame_counter;
    preview_started = false;
    state_timer = 0;
    animation = 0;
    events.push_back(select_event_music_stop);
}

// Codes outside 0..9 are ignored. pressed stays set until the next step clears it, so a tap
// between steps is still seen once; held lasts until pad_up.
void SelectScreen::pad_down(int32_t code) {
    if (code < 0 || code >= 10) return;
    pressed[code] = true;
    held[code] = true;
}

void SelectScreen::pad_up(int32_t code) {
    if (code < 0 || code >= 10) return;
    held[code] = false;
}

std::optional<int32_t> SelectScreen::pop_event() { return take_oldest(events); }

void SelectScreen::tick() {
    // The test comes before the increment, so calls 0, 4, 8 and so on step, and the very first
    // tick steps.
    const bool steps = tick_count % 4 == 0;
    ++tick_count;
    if (!steps) return;
    ++frame_counter;
    if (state == select_state_title_card) {
        ++title_card_step;
        // Once the card has run title_card_steps steps the state leaves title_card, so the done
        // event is queued once.
        if (title_card_step > title_card_steps - 1) {
            state = select_state_done;
            events.push_back(select_event_title_done);
        }
    }
    step();
}

void SelectScreen::step() {
    if (state == select_state_mode) {
        step_mode_select();
    } else if (state == select_state_song) {
        step_song_select();
    }
}

// Input, joining and codes are read before the presses are cleared. When code 10 has moved to the
// song select, song_bookkeeping takes over this step's timers and clears the presses instead.
void SelectScreen::step_mode_select() {
    if (mode_phase == 1) mode_input();
    if (!both_players_in()) join_check(cursor);
    if (code_digits()) {
        song_bookkeeping();  // a code went straight to the song select
        return;
    }
    ++state_timer;
    ++animation;
    pressed.fill(false);
    if (mode_phase == 0) {
        // The first step only enters phase 1, so corner presses on it select nothing.
        mode_phase = 1;
    } else if (mode_phase == 2) {
        // In phase 2 the timer gains two per step, so the 144 limit ends the leaving animation
        // after just over 72 steps.
        ++state_timer;
        if (state_timer > mode_leave_steps) {
            state = select_state_song;
            sub_state = song_sub_opening;
            enter_song_select();
        }
    }
}

// Only joined players' pads count. A corner press moves the cursor and restarts the timer.
// Pressing the corner that already holds the cursor makes cursor equal previous_cursor, which
// confirms: with cursor 1, pressing up-left again sets play_mode 1.
void SelectScreen::mode_input() {
    for (int32_t player = 0; player < 2; ++player) {
        if ((play_state->players & (1 << player)) == 0) continue;
        const bool* pad = &pressed[static_cast<size_t>(player * panels_per_pad)];
        if (!(pad[panel_up_left] || pad[panel_up_right] || pad[panel_down_left] || pad[panel_down_right])) continue;
        previous_cursor = cursor;
        state_timer = 0;
        sound(move_sound, move_voice);
        for (const Corner& corner : corners) {
            if (!pad[corner.panel]) continue;
            // Down-left is versus play when both are in, double play for one player.
            cursor = corner.slot == 2 && both_players_in() ? versus_mode : corner.slot;
        }
    }
    countdown();
    // A countdown at zero confirms whatever is picked, or mode 0 when nothing is.
    if (cursor == previous_cursor || seconds_left <= 0) {
        if (cursor == no_cursor) cursor = 0;
        play_state->play_mode = cursor;
        mode_phase = 2;
        state_timer = 0;
        sound(confirm_sound, confirm_voice);
    }
}

// The opening and chosen sub-states take no slot input, but joining and codes stay live;
// song_bookkeeping always runs last.
void SelectScreen::step_song_select() {
    if (sub_state == song_sub_grid) {
        grid_input();
    } else if (sub_state == song_sub_pages) {
        page_input();
    }
    if (!both_players_in()) join_check(play_state->play_mode);
    code_digits();
    song_bookkeeping();
}

// A move stops the select music and both preview voices before the new slot's preview can start.
void SelectScreen::move_sounds() {
    sound(move_sound, move_voice);
    events.push_back(select_event_music_stop);
    for (int32_t voice : preview_voices) sound(stop_voice_slot, voice);
}

void SelectScreen::grid_input() {
    const int32_t mode = play_state->play_mode;
    for (int32_t player = 0; player < 2; ++player) {
        // In double play the one player steps on both pads.
        if ((play_state->players & (1 << player)) == 0 && mode != double_mode) continue;
        for (const Corner& corner : corners) {
            if (!pressed[static_cast<size_t>(player * panels_per_pad + corner.panel)]) continue;
            if (!slot_present[static_cast<size_t>(corner.slot)]) continue;
            preview_started = false;
            previous_cursor = cursor;
            cursor = corner.slot;
            state_timer = 0;
            move_sounds();
        }
    }
    countdown();
    start_preview(3);
    confirm_song(3);
}

// Upper corners pick slot 0 or 1. Lower ones request the previous or next page by storing a
// request in previous_cursor, which move_page receives after the countdown.
void SelectScreen::page_input() {
    for (int32_t player = 0; player < 2; ++player) {
        if ((play_state->players & (1 << player)) == 0) continue;
        const size_t base = static_cast<size_t>(player * panels_per_pad);
        const bool pick_0 = pressed[base + panel_up_left] && slot_present[0];
        const bool pick_1 = pressed[base + panel_up_right] && slot_present[1];
        const bool previous_page = pressed[base + panel_down_left];
        const bool next_page = pressed[base + panel_down_right];
        if (pick_0 || pick_1 || previous_page || next_page) {
            preview_started = false;
            state_timer = 0;
            move_sounds();
            if (pick_0) {
                previous_cursor = cursor;
                cursor = 0;
            }
            if (pick_1) {
                previous_cursor = cursor;
                cursor = 1;
            }
            if (previous_page) previous_cursor = page_request_previous;
            if (next_page) previous_cursor = page_request_next;
        }
        // Holding a lower panel keeps turning pages.
        if (state_timer > page_repeat_steps && held[base + panel_down_left]) {
            previous_cursor = page_request_previous;
            state_timer = 0;
            sound(repeat_sound, repeat_voice);
        }
        if (state_timer > page_repeat_steps && held[base + panel_down_right]) {
            previous_cursor = page_request_next;
            state_timer = 0;
            sound(repeat_sound, repeat_voice);
        }
    }
    countdown();
    start_preview(1);
    if (previous_cursor == page_request_previous || previous_cursor == page_request_next) {
        move_page(previous_cursor);
    }
    confirm_song(1);
}

// Fires once per cursor position, on the step whose timer reads exactly 20, i.e. 20 steps after
// the last move. The track is the stage file's base offset plus the slot's song index.
void SelectScreen::start_preview(int32_t max_cursor) {
    if (preview_started || state_timer != preview_delay || cursor < 0 || cursor > max_cursor) return;
    // Both numbers come from the stage file: added as 32-bit words, so any pair gives a track
    // number (one that names no track plays nothing) rather than an overflow.
    const uint32_t track = static_cast<uint32_t>(stage_config->offsets[1]) +
                           static_cast<uint32_t>(slots[static_cast<size_t>(cursor)].song_index);
    music_track = static_cast<int32_t>(track);
    events.push_back(select_event_preview);
    preview_started = true;
}

// Confirms on a repeated press of the picked slot or once time has run out. The chosen sub-state
// takes no more input, so this fires once.
void SelectScreen::confirm_song(int32_t last_slot) {
    if (cursor != previous_cursor && seconds_left > 0) return;
    if (cursor == no_cursor) {
        // A time-out without a cursor takes the first song on offer; slot 0 when there is none.
        cursor = 0;
        for (int32_t slot = 0; slot <= last_slot; ++slot) {
            if (slot_present[static_cast<size_t>(slot)]) {
                cursor = slot;
                break;
            }
        }
    }
    state_timer = 0;
    sub_state = song_sub_chosen;
    sound(confirm_sound, confirm_voice);
}

// Integer division: with a 1200 limit and 61 steps gone, 1139 / 60 gives 18. The second sound
// plays whenever the shown number changes.
void SelectScreen::countdown() {
    seconds_left = (time_limit + timer_start - frame_counter) / steps_per_second;
    if (seconds_left != last_seconds) {
        last_seconds = seconds_left;
        sound(second_sound, second_voice);
    }
}

// No one can join in double play or the hidden dancer mode. A price of 0 lets anyone join free;
// otherwise the coin count must cover one credit.
void SelectScreen::join_check(int32_t mode) {
    if (mode == double_mode || mode == hidden_dancer_mode) return;
    const int32_t price = coins->coins_per_credit;
    if (price != 0 && coins->coins < price) return;
    // Affordability is tested once: two players joining on one credit both join, the first pays.
    for (int32_t player = 0; player < 2; ++player) {
        const int32_t bit = 1 << player;
        if ((play_state->players & bit) != 0) continue;
        if (!pressed[static_cast<size_t>(player * panels_per_pad + panel_centre)]) continue;
        sound(join_sound, join_voice);
        play_state->players |= bit;
        // Coins are taken only without the no-charge setting; with it, the player gets the
        // no-charge option instead.
        if (price != 0 && !coins->no_charge && coins->coins >= price) coins->coins -= price;
        if (coins->no_charge) play_state->options[static_cast<size_t>(player)] |= no_charge_option;
    }
}

// Each joined player has a separate buffer, and one step's presses enter in code_panel_order.
// Returns true only when code 10 moved to the song select.
bool SelectScreen::code_digits() {
    bool switched = false;
    for (int32_t player = 0; player < 2; ++player) {
        if ((play_state->players & (1 << player)) == 0) continue;
        for (int32_t panel : code_panel_order) {
            if (!pressed[static_cast<size_t>(player * panels_per_pad + panel)]) continue;
            std::string& buffer = code_buffers[static_cast<size_t>(player)];
            const int32_t code = enter_select_code_digit(buffer, select_code_digit(panel));
            if (code == 0) continue;
            sound(code_sound, code_voice);
            if (apply_code(player, code)) switched = true;
        }
    }
    return switched;
}

// Changes the entering player's options or the shared play mode. Speed codes replace only the
// speed field: options 0x120 with code 4 become 0x140.
bool SelectScreen::apply_code(int32_t player, int32_t code) {
    uint32_t& options = play_state->options[static_cast<size_t>(player)];
    int32_t& mode = play_state->play_mode;
    switch (code) {
    case 1:
        options = 0;
        if (mode == hidden_dancer_mode) mode = dancer_mode;
        break;
    case 2: options |= 0x100; break;
    case 3: options |= 0x200; break;
    case 4: options = (options & ~speed_bits) | 0x40; break;
    case 5: options = (options & ~speed_bits) | 0x20; break;
    case 6: options = (options & ~speed_bits) | 0x10; break;
    case 7: options = (options & ~copy_bits) | 0x1000; break;
    case 8: options = (options & ~copy_bits) | 0x2000; break;
    case 9: options |= 0x4000; break;
    case 10:
        // Works only while the mode select takes input; it opens the song select in mode 6 and
        // returns true so the mode step stops.
        if (state == select_state_mode && mode_phase == 1) {
            mode = code_browser_mode;
            state = select_state_song;
            sub_state = song_sub_opening;
            enter_song_select();
            return true;
        }
        break;
    case 11:
        // Works in the grid for a single player in dancer mode; enter_song_select refills the page
        // and restarts the countdown without leaving the grid.
        if (state == select_state_song && sub_state == song_sub_grid && mode == dancer_mode && !both_players_in()) {
            mode = hidden_dancer_mode;
            enter_song_select();
        }
        break;
    case 12: options |= 0x8000; break;
    case 13:
        if (mode == double_mode || mode == hidden_dancer_mode) options |= 0x80;
        break;
    default: break;
    }
    return false;
}

// Clears presses, advances the timers, and copies sub_state, animation and scroll direction into
// the drawn_ fields the draw code reads.
void SelectScreen::song_bookkeeping() {
    pressed.fill(false);
    ++state_timer;
    ++animation;
    drawn_sub_state = sub_state;
    if (sub_state == song_sub_opening) {
        // With the increment above, the opening gains 4 a step, and its last frame is drawn with
        // animation 44 before the grid or pages take over.
        animation += 3;
        drawn_animation = animation;
        if (animation > opening_end) {
            animation = 0;
            sub_state = page_browser() ? song_sub_pages : song_sub_grid;
        }
    } else if (sub_state == song_sub_pages) {
        drawn_animation = animation;
        // The slide direction stays drawn while a top slot is picked or for 30 steps after a move;
        // after that it is cleared.
        if (cursor == 0 || cursor == 1 || state_timer < scroll_show_steps) {
            drawn_direction = scroll_direction;
        } else {
            scroll_direction = 0;
            drawn_direction = 0;
        }
    } else {
        drawn_animation = animation;
        drawn_direction = scroll_direction;
        // The chosen banner shows for 31 steps. Then the choice is copied into the play state, and
        // the music-stop and song-chosen events are queued in that order.
        if (sub_state == song_sub_chosen && state_timer > song_leave_steps) {
            state = select_state_leaving;
            chosen_slot = cursor;
            play_state->category = category;
            play_state->slot = cursor;
            events.push_back(select_event_music_stop);
            events.push_back(select_event_song_chosen);
        }
    }
}

void SelectScreen::sound(int32_t slot, int32_t voice) { append_sound(sounds, slot, voice, false); }

}  // namespace kro
