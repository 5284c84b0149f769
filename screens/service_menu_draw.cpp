// The service menu's pages: text from the "hfont1" glyph grid and rectangles from "white".

#include <array>
#include <cstdio>
#include <string_view>

#include "engine/ui/screen_sprites.h"
#include "screens/flat_rect.h"
#include "screens/service_menu.h"
#include "screens/service_menu_labels.h"

namespace kro {

namespace {

// Red marks the current row and held buttons; yellow marks held panels and the EEPROM test
// results.
constexpr Rgba red_colour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Rgba yellow_colour{1.0f, 1.0f, 0.0f, 1.0f};

enum class Align { left, centre, right };

struct Rect {
    float x, y, w, h;
};

// hfont1 glyphs in their normal 8 x 16 form; centred text starts 4 pixels per character left of
// x, right-aligned text 8.
void draw_text(DrawList& list, const Texture& font, float x, float y, std::string_view text, const Rgba& colour,
               Align align = Align::left) {
    // The offsets count bytes at 8 pixels a glyph. For example, "TEST BUTTON" has 11 characters,
    // so centred at 160 it starts at 116.
    const float count = static_cast<float>(text.size());
    if (align == Align::centre) x -= 4.0f * count;
    if (align == Align::right) x -= 8.0f * count;
    draw_glyph_text(list, font, x, y, text, colour, 0);
}

// Four 1-pixel rectangles: top, bottom, left, right.
void outline_rect(DrawList& list, const Texture& white, float x, float y, float w, float h, const Rgba& colour) {
    // The bars meet at the corners and leave the inside undrawn.
    fill_flat_rect(list, white, x, y, w, 1.0f, colour);
    fill_flat_rect(list, white, x, y + h - 1.0f, w, 1.0f, colour);
    fill_flat_rect(list, white, x, y, 1.0f, h, colour);
    fill_flat_rect(list, white, x + w - 1.0f, y, 1.0f, h, colour);
}

// The rows of a page at x 100 (left) or 320 (centred), 20 pixels apart, the current one red.
void draw_rows(const ServiceMenu& menu, DrawList& list, float x, float top, Align align) {
    const auto rows = service_rows(menu.page);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each page remembers its own highlighted row in menu.rows.
        const Rgba& colour = static_cast<int32_t>(i) == menu.rows[menu.page] ? red_colour : white_colour;
        // With GAME OPTION's top of 110, row 9 lands at y 290, where draw_game_option puts the two
        // counters.
        draw_text(list, menu.font, x, top + 20.0f * static_cast<float>(i), rows[i], colour, align);
    }
}

void draw_move_select_hints(const ServiceMenu& menu, DrawList& list) {
    draw_text(list, menu.font, 320.0f, 420.0f, "MOVE - TEST MODE BUTTON", white_colour, Align::centre);
    draw_text(list, menu.font, 320.0f, 440.0f, "SELECT - SERVICE BUTTON", white_colour, Align::centre);
}

void draw_main_page(const ServiceMenu& menu, DrawList& list) {
    draw_rows(menu, list, 320.0f, 150.0f, Align::centre);
    draw_move_select_hints(menu, list);
    draw_text(list, menu.font, 640.0f, 460.0f, "Build : Feb 28 2000 ", white_colour, Align::right);
}

// One pad's panel boxes, each a ring of four bars: filled yellow while held, else outlined.
void draw_pad(const ServiceMenu& menu, DrawList& list, int32_t player) {
    struct Box {
        float x, y;
        int32_t code;
    };
    // Up-left, up-right, centre, down-left, down-right.
    constexpr std::array<Box, 5> boxes{{{40, 160, 1}, {200, 160, 3}, {120, 240, 2}, {40, 320, 0}, {200, 320, 4}}};
    const float shift = 320.0f * static_cast<float>(player);
    // A 250-pixel frame around the five 80-pixel boxes; player 2's copy is shifted 320 pixels
    // right.
    outline_rect(list, menu.white, 35.0f + shift, 155.0f, 250.0f, 250.0f, white_colour);
    for (const Box& box : boxes) {
        const float x = box.x + shift;
        const float y = box.y;
        outline_rect(list, menu.white, x, y, 80.0f, 80.0f, white_colour);
        const bool held = menu.panels[static_cast<size_t>(box.code + 5 * player)];
        // Bars inset 5 pixels from the box edge and 13 pixels along it, so the four leave the
        // corners open.
        const std::array<Rect, 4> bars{{
            {x + 13.0f, y + 5.0f, 54.0f, 8.0f},
            {x + 13.0f, y + 67.0f, 54.0f, 8.0f},
            {x + 5.0f, y + 13.0f, 8.0f, 54.0f},
            {x + 67.0f, y + 13.0f, 8.0f, 54.0f},
        }};
        for (const Rect& bar : bars) {
            if (held) fill_flat_rect(list, menu.white, bar.x, bar.y, bar.w, bar.h, yellow_colour);
            else outline_rect(list, menu.white, bar.x, bar.y, bar.w, bar.h, white_colour);
        }
    }
}

void draw_io_test(const ServiceMenu& menu, DrawList& list) {
    draw_pad(menu, list, 0);
    draw_pad(menu, list, 1);
    // Each button's label turns red while it is held.
    draw_text(list, menu.font, 160.0f, 100.0f, "TEST BUTTON", menu.test_held ? red_colour : white_colour, Align::centre);
    draw_text(list, menu.font, 480.0f, 100.0f, "CLEAR BUTTON", menu.clear_held ? red_colour : white_colour,
              Align::centre);
}

void draw_eeprom_test(const ServiceMenu& menu, DrawList& list) {
    // Fixed text only: this page reads nothing of the menu's state but the font.
    draw_text(list, menu.font, 100.0f, 150.0f, "WRITE ........", white_colour);
    draw_text(list, menu.font, 100.0f, 180.0f, "READ  ........", white_colour);
    draw_text(list, menu.font, 100.0f, 210.0f, "CHECK ........", white_colour);
    draw_text(list, menu.font, 256.0f, 150.0f, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", yellow_colour);
    draw_text(list, menu.font, 256.0f, 180.0f, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", yellow_colour);
    draw_text(list, menu.font, 256.0f, 210.0f, "SUCCESS", yellow_colour);
}

void draw_screen_test(const ServiceMenu& menu, DrawList& list) {
    // Lines every 16 pixels, plus lines at x 639 and y 479, so the right and bottom edges show
    // too.
    for (int32_t x = 0; x <= 624; x += 16) fill_flat_rect(list, menu.white, static_cast<float>(x), 0.0f, 1.0f, 480.0f, white_colour);
    fill_flat_rect(list, menu.white, 639.0f, 0.0f, 1.0f, 480.0f, white_colour);
    for (int32_t y = 0; y <= 464; y += 16) fill_flat_rect(list, menu.white, 0.0f, static_cast<float>(y), 640.0f, 1.0f, white_colour);
    fill_flat_rect(list, menu.white, 0.0f, 479.0f, 640.0f, 1.0f, white_colour);
}

void draw_game_option(const ServiceMenu& menu, DrawList& list) {
    draw_rows(menu, list, 100.0f, 110.0f, Align::left);
    std::array<char, 32> buffer{};
    for (size_t row = 0; row < game_option_row_settings.size(); ++row) {
        const int32_t setting = game_option_row_settings[row];
        // Negative entries mark rows with no value to show; each value is drawn at x 320 on its
        // row's line.
        if (setting < 0) continue;
        draw_text(list, menu.font, 320.0f, 110.0f + 20.0f * static_cast<float>(row),
                  setting_label(menu.working, setting, buffer), white_colour);
    }
    // Both counters are printed three wide, beside the CLEAR CONDITION row.
    const int length = std::snprintf(buffer.data(), buffer.size(), "%3d %3d",
                                     menu.working.values[setting_clear_condition_1],
                                     menu.working.values[setting_clear_condition_2]);
    draw_text(list, menu.font, 480.0f, 290.0f, std::string_view(buffer.data(), static_cast<size_t>(length)),
              white_colour);
}

void draw_coin_option(const ServiceMenu& menu, DrawList& list) {
    draw_rows(menu, list, 100.0f, 150.0f, Align::left);
    std::array<char, 32> buffer{};
    draw_text(list, menu.font, 320.0f, 150.0f, setting_label(menu.working, setting_coin_setting, buffer), white_colour);
}

void draw_sound_test(const ServiceMenu& menu, DrawList& list) {
    draw_rows(menu, list, 100.0f, 150.0f, Align::left);
    std::array<char, 32> buffer{};
    // Shows "TRACK 00" until the first press, since cd_track starts at 0.
    int length = std::snprintf(buffer.data(), buffer.size(), "TRACK %02d", menu.cd_track);
    draw_text(list, menu.font, 400.0f, 150.0f, std::string_view(buffer.data(), static_cast<size_t>(length)),
              white_colour);
    length = std::snprintf(buffer.data(), buffer.size(), "%02d", menu.effect);
    draw_text(list, menu.font, 400.0f, 170.0f, std::string_view(buffer.data(), static_cast<size_t>(length)),
              white_colour);
    draw_move_select_hints(menu, list);
}

}  // namespace

void ServiceMenu::draw(DrawList& list) const {
    // A page outside 0..6 draws nothing, not even a title.
    if (page < 0 || page >= service_page_count) return;
    draw_text(list, font, 320.0f, 10.0f, service_page_titles[static_cast<size_t>(page)], white_colour, Align::centre);
    switch (page) {
    case service_page_main: draw_main_page(*this, list); break;
    case service_page_io_test: draw_io_test(*this, list); break;
    case service_page_eeprom_test: draw_eeprom_test(*this, list); break;
    case service_page_screen_test: draw_screen_test(*this, list); break;
    case service_page_game_option: draw_game_option(*this, list); break;
    case service_page_coin_option: draw_coin_option(*this, list); break;
    case service_page_sound_test: draw_sound_test(*this, list); break;
    default: break;
    }
    // Pages 1 to 5 show the exit hint; the main and sound-test pages show the move and select
    // hints instead.
    if (page >= service_page_io_test && page <= service_page_coin_option)
        draw_text(list, font, 320.0f, 440.0f, "SERVICE COIN BUTTON TO EXIT", white_colour, Align::centre);
}

}  // namespace kro
