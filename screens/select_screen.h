#pragma once
// The mode and song select screen: the players pick a play mode on four quadrants, then a song on a
// grid of four slots or in a page browser two songs at a time, under a countdown; players may still
// join, and eight-panel codes switch options and hidden modes. The choice is left in the PlayState,
// the song's title card shows for 100 steps, and the host learns each turn from the events.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/bga/bga_player.h"
#include "engine/core/coin_state.h"
#include "engine/core/sound_queue.h"
#include "engine/render/draw_list.h"
#include "engine/ui/screen_sprites.h"
#include "play/play_state.h"
#include "play/stage_config.h"

namespace kro {

// What the host takes from the screen (no code 1).
enum SelectEvent : int32_t {
    select_event_music = 0,        // the mode select opened: play the select music
    select_event_preview = 2,      // play the song preview
    select_event_music_stop = 3,
    select_event_song_chosen = 4,  // request the title card and show it
    select_event_title_done = 5,   // start the stage
};

enum SelectState : int32_t {
    select_state_mode = 0,
    select_state_song = 1,
    select_state_leaving = 2,
    select_state_title_card = 3,
    select_state_done = 4,
};

enum SongSubState : int32_t {
    song_sub_opening = 3,
    song_sub_grid = 4,
    song_sub_chosen = 5,
    song_sub_pages = 7,
};

inline constexpr int32_t select_slot_count = 4;
inline constexpr int32_t no_cursor = 9;
inline constexpr int32_t page_request_previous = 2;  // the page browser's requests, kept in the previous cursor
inline constexpr int32_t page_request_next = 3;
inline constexpr int32_t title_card_steps = 100;

// Everything the screen is built from; the pointers are the engine's and outlive the screen. The
// three animations ("md_sel1", the language's "md_sel2", "cdsel") may be absent: nothing of them
// is drawn then.
struct SelectSetup {
    const StageConfig* stage_config = nullptr;
    const BgaDocument* mode_document = nullptr;
    const BgaDocument* banner_document = nullptr;
    const BgaDocument* song_document = nullptr;
    const AssetLibrary* assets = nullptr;
    CoinState* coins = nullptr;
    PlayState* play_state = nullptr;
    bool event_mode = false;              // GAME MODE 1
    int32_t stage_number = 0;             // STAGE NUMBER
    int32_t* unlock_counters = nullptr;   // the two CLEAR CONDITION counters; may be absent
    bool unlock_all = false;
    bool song_substitution = false;
};

struct SelectScreen {
    SoundQueue sounds;
    int32_t last_seconds = 0;  // the seconds left last announced
    const StageConfig* stage_config = nullptr;
    CoinState* coins = nullptr;
    PlayState* play_state = nullptr;
    std::vector<std::string> missing_assets;
    BgaPlayer mode_player;    // the quadrants of the mode select
    BgaPlayer banner_player;  // banners, frames and cursors
    BgaPlayer song_player;    // one layer per song: its banner, by song index; 39 the level mark
    ScreenSprites sprites;
    int32_t state = select_state_mode;
    std::vector<int32_t> events;  // SelectEvent codes, oldest first
    uint64_t tick_count = 0;
    int32_t frame_counter = 0;     // steps since start
    int32_t state_timer = 0;       // steps since the last input event of interest
    int32_t mode_phase = 0;        // 0 first step, 1 browsing, 2 leaving
    int32_t animation = 0;
    int32_t sub_state = song_sub_opening;
    int32_t time_limit = 1200;     // steps
    int32_t page_position = 0;
    int32_t category = 0;
    int32_t scroll_direction = 0;  // 1 to the previous page, 2 to the next, 0 none
    bool preview_started = false;
    int32_t drawn_sub_state = song_sub_opening;  // copies the step leaves for the drawing
    int32_t drawn_animation = 0;
    int32_t drawn_direction = 0;
    int32_t stage_count = 0;       // STAGE NUMBER
    int32_t* unlock_counters = nullptr;
    bool unlock_all = false;
    bool song_substitution = false;
    std::array<bool, select_slot_count> slot_present{};
    int32_t previous_cursor = 8;   // in the page browser also the page request
    int32_t cursor = no_cursor;
    int32_t timer_start = 0;       // frame counter when the countdown began
    int32_t seconds_left = 0;
    int32_t music_track = 0;
    std::array<StageSong, select_slot_count> slots;
    int32_t chosen_slot = 0;
    std::array<bool, 10> pressed{};  // pads 0..9 pressed since the last step
    std::array<bool, 10> held{};
    std::array<std::string, 2> code_buffers;
    std::vector<ScreenSprite> title_tiles;
    int32_t title_card_step = 0;

    void start(const SelectSetup& setup);
    void pad_down(int32_t code);
    void pad_up(int32_t code);
    // One 240 Hz tick; every fourth runs a 60 Hz step.
    void tick();
    std::optional<int32_t> pop_event();

    // The drawing (select_draw.cpp): the state's animation frames, slots, countdown, option icons
    // and overlay, or the title card.
    void draw(DrawList& list) const;
    // Lays the chosen song's title card out from its tiles in the scope "title" (requested and
    // served before) and shows it for 100 steps.
    void show_title_card(const AssetLibrary& library);

    // Whether the song select has been left with a choice (the chosen slot is final).
    bool song_chosen() const { return state >= select_state_leaving; }
    bool both_players_in() const { return play_state != nullptr && (play_state->players & 3) == 3; }
    bool page_browser() const;

    // The slots (select_slots.cpp).
    void fill_page();
    void move_page(int32_t direction);
    // The stage configuration's track entry of the chosen song; null when there are no tracks.
    const StageTrack* chosen_track() const;
    const StageSong& chosen_song() const;

private:
    void draw_mode_select(DrawList& list) const;
    void draw_song_states(DrawList& list) const;
    void draw_song_pages(DrawList& list) const;
    void draw_slot_banner(DrawList& list, int32_t slot, float time, float alpha, float x, float y) const;
    void draw_level_marks(DrawList& list, int32_t first_slot, int32_t last_slot) const;
    void draw_timer(DrawList& list) const;
    void draw_option_icons(DrawList& list) const;
    void draw_overlay(DrawList& list, bool third_flag) const;
    int32_t song_mode_index() const;

    void enter_mode_select();
    void enter_song_select();
    void step();
    void step_mode_select();
    void step_song_select();
    void mode_input();
    void grid_input();
    void page_input();
    void start_preview(int32_t max_cursor);
    void confirm_song(int32_t last_slot);
    void countdown();
    void join_check(int32_t mode);
    bool code_digits();
    bool apply_code(int32_t player, int32_t code);
    void song_bookkeeping();
    void move_sounds();
    void sound(int32_t slot, int32_t voice);
    int32_t counter(int32_t which) const;
    void raise_counter(int32_t which);
    void set_slot(int32_t slot, int32_t list, int32_t group, int32_t song);
    void empty_slot(int32_t slot);
};

// Asks for everything the select and help screens draw: for each document in turn the play screen's
// textures and sheet and the document's layer images.
void request_select_assets(const BgaDocument& mode, const BgaDocument& banner, const BgaDocument& song,
                           const BgaDocument& help, AssetLibrary& library);

// The chosen slot's step-file base name with its "_1", "_2" or "_db" suffix.
std::string step_file_base(const SelectScreen& screen);

// The chosen song's five title-card tiles: the track entry's second name and "_1" to "_5".
std::array<std::string, 5> title_tile_names(const SelectScreen& screen);

}  // namespace kro
