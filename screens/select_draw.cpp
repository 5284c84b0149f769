// The select screen's pictures: every state draws frames of its three animations at time values
// picked from its counters, plus the countdown, option icons and overlay from the game-screen
// sprites; the title card is laid out from five tile images.

#include <algorithm>
#include <cmath>

#include "play/play_session.h"
#include "screens/select_screen.h"

namespace kro {

namespace {

struct Point {
    float x;
    float y;
};

// Banner times per mode index 0..4: where the mode select's leaving animation starts for the
// chosen cursor, and the base from which the song select's opening banner runs.
constexpr int32_t mode_banner_start[5] = {960, 1110, 1260, 1410, 1560};
// Start times of mode_player's 120-step loop for each cursor: one table when both players are in,
// one for a single player.
constexpr int32_t mode_time_both[5] = {1260, 1440, 1620, 1800, 1620};
constexpr int32_t mode_time_one[5] = {60, 240, 420, 600, 600};
// Start of the banner's 90-step loop for each mode or cursor; the song screens halve the counter
// first, so the loop lasts 180 steps there.
constexpr int32_t banner_loop_base[5] = {0, 150, 300, 450, 600};
// Highlight-layer offsets by cursor; index 4, versus play, reuses the down-left offset.
constexpr Point quadrant_offset[5] = {{0, 0}, {353, 0}, {0, 229}, {353, 229}, {0, 229}};
// Centres of the four song slots: 0 and 1 on top, 2 and 3 below, even slots on the left.
constexpr Point slot_place[4] = {{143, 142}, {494, 142}, {143, 372}, {494, 372}};

// 1/42 and 1/30 as floats: the opening fades in as the animation counter nears 42, and the chosen
// state fades out over 30 steps.
constexpr float one_42nd = 0.023809524f;
constexpr float one_30th = 0.033333335f;
// Approximately pi/180; it turns the level marks' degree steps into radians.
constexpr double radians_per_degree = 0.01745333333333334;
constexpr int32_t level_mark_layer = 39;
constexpr int32_t max_level_marks = 8;
// At 23 pixels a step, a page slide covers its 690 pixels in 30 steps, which is where
// draw_song_pages stops sliding.
constexpr float page_slide_distance = 690.0f;
constexpr float page_slide_speed = 23.0f;

// The option bits and the icon each shows, from the top of the column down.
struct OptionIcon {
    uint32_t bits;
    int32_t sprite;
    float y;
};
// An entry shows its sprite when any of its bits is set; the first entry covers the whole speed
// field, so any of the three speeds shows sprite 60.
constexpr OptionIcon option_icons[8] = {{0x70, 60, 190},   {0x100, 61, 225},  {0x200, 62, 260},
                                        {0x1000, 63, 295}, {0x2000, 57, 330}, {0x4000, 55, 365},
                                        {0x80, 54, 400},   {0x8000, 56, 435}};
constexpr float option_icon_x[2] = {8, 597};

// The title card: tile number, place on the screen, and the tile's source x (the fifth tile holds
// the right-hand strip's upper part on its left and its lower part on its right).
struct TitleTile {
    int32_t tile;
    float x, y, w, h;
    float source_x;
};
// Two 256-wide tiles plus the 128-wide strip span 640, and the 256 and 224 rows span 480, so the
// six quads fill the screen.
constexpr TitleTile title_layout[6] = {{1, 0, 0, 256, 256, 0},     {2, 256, 0, 256, 256, 0},
                                       {3, 0, 256, 256, 224, 0},   {4, 256, 256, 256, 224, 0},
                                       {5, 512, 0, 128, 256, 0},   {5, 512, 256, 128, 224, 128}};

float as_time(int32_t value) { return static_cast<float>(value); }

// Keeps indexes into the five-entry tables in range; a negative cursor reads entry 0.
int32_t clamp_index(int32_t value) { return std::clamp(value, 0, 4); }

// Slots 0 and 2 stand on the left and slide left; 1 and 3 on the right.
float side(int32_t slot) { return slot % 2 == 0 ? -1.0f : 1.0f; }

// Draws layers first..last inclusive at one time and offset, fully opaque.
void draw_layers(const BgaPlayer& player, DrawList& list, int32_t first, int32_t last, float time, Point offset) {
    for (int32_t index = first; index <= last; ++index) player.draw_index(list, index, time, 1.0f, offset.x, offset.y);
}

}  // namespace

// Picks the five-entry table index for the current mode: modes 6 and 7 share entry 1, mode 5
// shares entry 3, and the rest clamp to 0..4.
int32_t SelectScreen::song_mode_index() const {
    const int32_t mode = play_state->play_mode;
    if (mode == 6 || mode == 7) return 1;
    if (mode == 5) return 3;
    return clamp_index(mode);
}

// Both the title-card and done states keep showing the tiles, skipping any whose texture is not
// loaded; other states draw nothing.
void SelectScreen::draw(DrawList& list) const {
    switch (state) {
    case select_state_mode: draw_mode_select(list); return;
    case select_state_song: draw_song_states(list); return;
    case select_state_title_card:
    case select_state_done:
        for (const ScreenSprite& tile : title_tiles) {
            if (!texture_loaded(tile.texture)) continue;
            add_quad(list, tile.texture, tile.x, tile.y, tile.w, tile.h, sprite_source(tile), identity_transform,
                     white_colour, 0);
        }
        return;
    default: return;
    }
}

// Phase 0 draws nothing. Phase 1 loops the banner every 90 steps from the cursor's start, or shows
// a fixed idle set before any corner is pressed. Phase 2 plays the leaving animation, whose timer
// gains two per step.
void SelectScreen::draw_mode_select(DrawList& list) const {
    const int32_t t = state_timer;
    if (mode_phase == 1) {
        const bool both = both_players_in();
        if (cursor == no_cursor) {
            banner_player.draw(list, as_time(t % 90 + 750), 1.0f);
            mode_player.draw(list, both ? 1200.0f : 0.0f, 1.0f);
            banner_player.draw(list, as_time(animation % 45 + 1680), 1.0f);
        } else {
            const int32_t c = clamp_index(cursor);
            banner_player.draw(list, as_time(t % 90 + banner_loop_base[c]), 1.0f);
            mode_player.draw(list, as_time(t % 120 + (both ? mode_time_both[c] : mode_time_one[c])), 1.0f);
            draw_layers(mode_player, list, 21, 25, as_time(t % 120 + 60), quadrant_offset[c]);
            banner_player.draw(list, as_time(animation % 35 + 1755), 1.0f);
        }
        draw_timer(list);
        draw_overlay(list, cursor == 2);
        draw_option_icons(list);
    } else if (mode_phase == 2) {
        const int32_t k = mode_banner_start[clamp_index(cursor)];
        // For timer values up to 59 the chosen banner holds at its start beside the transition
        // layers; afterwards it runs on, so t = 100 with cursor 1 gives time 1110 + 100 - 60 =
        // 1150.
        if (t <= 59) {
            banner_player.draw(list, as_time(k), 1.0f);
            banner_player.draw(list, as_time(t + 1860), 1.0f);
            mode_player.draw(list, as_time(t + 840), 1.0f);
        } else {
            banner_player.draw(list, as_time(t + k - 60), 1.0f);
        }
    }
}

void SelectScreen::draw_slot_banner(DrawList& list, int32_t slot, float time, float alpha, float x, float y) const {
    song_player.draw_index(list, slots[static_cast<size_t>(slot)].song_index, time, alpha, x, y);
}

// Reads drawn_sub_state and drawn_animation, which song_bookkeeping copies each step, not the live
// values. d runs the banner loop at half speed: animation 181 gives d = 0.
void SelectScreen::draw_song_states(DrawList& list) const {
    const int32_t i = song_mode_index();
    const int32_t t = state_timer;
    const int32_t a = drawn_animation;
    const int32_t d = a / 2 % 90;
    switch (drawn_sub_state) {
    case song_sub_opening: {
        // The banners slide into their places and fade in.
        const float v = static_cast<float>(a) * one_42nd;
        // Banner time runs backwards by 2 per animation unit (mode index 0 at a = 8 gives 960 + 85
        // - 16 = 1029), and the slots start 10 px per unit away from home.
        banner_player.draw(list, as_time(mode_banner_start[i] + 85 - 2 * a), v);
        const float shift = static_cast<float>(10 * (42 - a));
        for (int32_t s = 0; s < select_slot_count; ++s) {
            draw_slot_banner(list, s, 0.0f, v, slot_place[s].x + side(s) * shift, slot_place[s].y);
        }
        banner_player.draw(list, as_time(a + 1930), v);
        return;
    }
    case song_sub_chosen: {
        // The chosen banner moves to the centre while the others slide out and fade.
        const float v = static_cast<float>(30 - t) * one_30th;
        banner_player.draw(list, as_time(d + banner_loop_base[i]), v);
        if (cursor >= 0 && cursor < select_slot_count) {
            const Point p = slot_place[cursor];
            // Moves linearly in thirtieths from the slot's place toward the centre (320, 240); for
            // slot 0 at t = 15, x = (143 * 14 + 320 * 15) / 30, about 226.7.
            const float x = static_cast<float>(static_cast<int32_t>(p.x) * (29 - t) + 320 * t) * one_30th;
            const float y = static_cast<float>(static_cast<int32_t>(p.y) * (29 - t) + 240 * t) * one_30th;
            draw_slot_banner(list, cursor, as_time(t + 60), 1.0f, x, y);
        }
        for (int32_t s = 0; s < select_slot_count; ++s) {
            if (s == cursor) continue;
            draw_slot_banner(list, s, 0.0f, v, slot_place[s].x + side(s) * static_cast<float>(20 * t), slot_place[s].y);
        }
        return;
    }
    case song_sub_pages: draw_song_pages(list); return;
    default: {
        // Idle grid: all four slots, highlight layers at the picked slot's quadrant, level marks
        // for every slot, and the overlay flag set in play mode 2.
        banner_player.draw(list, as_time(d + banner_loop_base[i]), 1.0f);
        for (int32_t s = 0; s < select_slot_count; ++s) {
            draw_slot_banner(list, s, 0.0f, 1.0f, slot_place[s].x, slot_place[s].y);
        }
        if (cursor >= 0 && cursor < select_slot_count) {
            draw_layers(banner_player, list, 41, 45, as_time(t % 120 + 2400), quadrant_offset[cursor]);
            banner_player.draw(list, as_time(a % 35 + 2167), 1.0f);
        } else {
            banner_player.draw(list, as_time(a % 45 + 2100), 1.0f);
        }
        draw_level_marks(list, 0, 3);
        draw_timer(list);
        draw_option_icons(list);
        draw_overlay(list, play_state->play_mode == 2);
        return;
    }
    }
}

// The page browser shows only slots 0 and 1. While no top slot is picked and state_timer is under
// 30, slots 2 and 3 are drawn too, sliding out while 0 and 1 slide in.
void SelectScreen::draw_song_pages(DrawList& list) const {
    const int32_t mode = play_state->play_mode;
    const int32_t t = state_timer;
    const int32_t a = drawn_animation;
    const int32_t d = a / 2 % 90;
    banner_player.draw(list, as_time(d + (mode == 6 || mode == 7 ? 150 : banner_loop_base[clamp_index(mode)])), 1.0f);
    if (category == 1 || category == 3) sprites.draw_sprite_at(list, 59, 303, 180);

    if (cursor == 0 || cursor == 1) {
        draw_slot_banner(list, 0, 0.0f, 1.0f, slot_place[0].x, slot_place[0].y);
        draw_slot_banner(list, 1, 0.0f, 1.0f, slot_place[1].x, slot_place[1].y);
        draw_layers(banner_player, list, 41, 45, as_time(t % 120 + 2400), quadrant_offset[cursor]);
        banner_player.draw(list, 2640.0f, 1.0f);
        banner_player.draw(list, as_time(a % 35 + 2167), 1.0f);
        draw_level_marks(list, 0, 1);
    } else if (t >= 30) {
        draw_slot_banner(list, 0, 0.0f, 1.0f, slot_place[0].x, slot_place[0].y);
        draw_slot_banner(list, 1, 0.0f, 1.0f, slot_place[1].x, slot_place[1].y);
        banner_player.draw(list, 2640.0f, 1.0f);
        draw_level_marks(list, 0, 1);
        banner_player.draw(list, as_time(a % 45 + 2100), 1.0f);
    } else {
        // The page slides: the new pair comes in from one side as the old one leaves on the other.
        if (drawn_direction == 1 || drawn_direction == 2) {
            banner_player.draw(list, as_time(t + (drawn_direction == 1 ? 2640 : 2670)), 1.0f);
            const float travel = page_slide_speed * static_cast<float>(t);
            // Direction 1 moves both pairs right and 2 moves them left. With way 1 at t = 10, slot
            // 0's incoming banner sits at 143 - 690 + 230 = -317, and slot 2's at 143 + 230 = 373.
            const float way = drawn_direction == 2 ? -1.0f : 1.0f;
            for (int32_t s = 0; s < 2; ++s) {
                const float x0 = slot_place[s].x;
                const float y = slot_place[s].y;
                draw_slot_banner(list, s, 0.0f, 1.0f, x0 - way * page_slide_distance + way * travel, y);
                draw_slot_banner(list, s + 2, 0.0f, 1.0f, x0 + way * travel, y);
            }
        }
        banner_player.draw(list, as_time(a % 45 + 2100), 1.0f);
    }
    draw_timer(list);
    draw_option_icons(list);
    draw_overlay(list, false);
}

// Draws as many marks as the slot's level, for levels 1..8 only. g steps by 4 degrees from 2 - 2L
// to 2L - 2, so level 2 gives -2 and 2, each 120 * cos(g) px across and 240 * sin(g) px down,
// about 8.4 px either side.
void SelectScreen::draw_level_marks(DrawList& list, int32_t first_slot, int32_t last_slot) const {
    const float time = as_time(state_timer % 30);
    for (int32_t s = first_slot; s <= last_slot; ++s) {
        const int32_t level = slots[static_cast<size_t>(s)].level;
        if (level < 1 || level > max_level_marks) continue;
        const Point p = slot_place[s];
        // L marks on an arc, 4 degrees apart and centred on the slot's outer side.
        for (int32_t g = 2 - 2 * level; g <= 2 * level - 2; g += 4) {
            const double r = g * radians_per_degree;
            const double across = 120.0 * std::cos(r);
            // Even slots put their marks right of the slot centre, odd slots left of it.
            const float x = static_cast<float>(s % 2 == 0 ? p.x + across : p.x - across);
            const float y = static_cast<float>(p.y + 240.0 * std::sin(r));
            song_player.draw_index(list, level_mark_layer, time, 1.0f, x, y);
        }
    }
}

// Draws four frame sprites, then two digit sprites whose index is the digit. abs keeps the indexes
// non-negative once the countdown is below zero: -5 draws 0 and 5.
void SelectScreen::draw_timer(DrawList& list) const {
    for (int32_t sprite = 10; sprite <= 13; ++sprite) sprites.draw_sprite(list, sprite, 455, 18, white_colour);
    const int32_t n = seconds_left % 99;
    sprites.draw_sprite(list, std::abs(n / 10), 567, 11, white_colour);
    sprites.draw_sprite(list, std::abs(n % 10), 599, 11, white_colour);
}

// Both players' columns are drawn whether or not the player has joined; options of 0 show no
// icons.
void SelectScreen::draw_option_icons(DrawList& list) const {
    for (size_t player = 0; player < 2; ++player) {
        const uint32_t options = play_state->options[player];
        for (const OptionIcon& icon : option_icons) {
            if ((options & icon.bits) != 0) sprites.draw_sprite_at(list, icon.sprite, option_icon_x[player], icon.y);
        }
    }
}

void SelectScreen::draw_overlay(DrawList& list, bool third_flag) const {
    const int32_t players = play_state->players;
    // "FREE PLAY" in the small form on the first stage, in the normal form after it.
    const int32_t font_mode = play_state->stage >= 2 ? 2 : 1;
    sprites.draw_overlay(list, *coins, OverlayScreen::select, (players & 1) != 0, (players & 2) != 0, third_flag,
                         frame_counter, font_mode);
}

// Requests the assets of the four documents in order: mode, banner, song, help.
void request_select_assets(const BgaDocument& mode, const BgaDocument& banner, const BgaDocument& song,
                           const BgaDocument& help, AssetLibrary& library) {
    for (const BgaDocument* document : {&mode, &banner, &song, &help}) request_play_assets(library, *document);
}

// Tile number n takes the nth name, a tile without a texture is left out, and tile 5 appears twice
// with different source x. Resetting title_card_step lets tick count the card's steps until it
// reports done.
void SelectScreen::show_title_card(const AssetLibrary& library) {
    title_tiles.clear();
    const std::array<std::string, 5> names = title_tile_names(*this);
    for (const TitleTile& tile : title_layout) {
        const std::optional<Texture> texture = find_texture(library, "title", names[static_cast<size_t>(tile.tile - 1)]);
        if (!texture) continue;
        title_tiles.push_back(ScreenSprite{*texture, tile.x, tile.y, tile.w, tile.h, tile.source_x, 0.0f,
                                           tile.source_x + tile.w, tile.h});
    }
    title_card_step = 0;
    state = select_state_title_card;
}

}  // namespace kro
