// The service menu's pages as drawn: the texts decoded from the glyph quads, and the rectangles.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/service_menu.h"
#include "screens/glyph_quads.h"

namespace kro {
namespace {

using test::DrawnQuad;
using test::TextRun;

// The font is a 256 x 256 texture of 8 x 16 cells, and the white texture fills the rectangles. The
// colours mark plain text (W), the selected row (R) and results (Y).
constexpr Texture font{7, 256, 256};
constexpr Texture white{9, 2, 2};
constexpr Rgba W{1, 1, 1, 1};
constexpr Rgba R{1, 0, 0, 1};
constexpr Rgba Y{1, 1, 0, 1};

// Each test starts a menu with the font and white textures registered, or with either left out,
// and twelve setting values.
ServiceMenu menu_with_textures(bool with_font = true, bool with_white = true) {
    AssetLibrary library;
    if (with_font) set_texture(library, "hfont1", font);
    if (with_white) set_texture(library, "white", white);
    ServiceMenu menu;
    MachineSettings settings;
    // The last two values, 40 and 250, appear together as the CLEAR CONDITION text " 40 250" on
    // the game option page.
    settings.values = {1, 2, 3, 0, 7, 8, 5, 3, 1, 0, 40, 250};
    menu.start(settings, library);
    return menu;
}

// Draws the current page and turns the font's glyph quads into text runs, 8 pixels per character.
std::vector<TextRun> texts_of(const ServiceMenu& menu) {
    DrawList list;
    menu.draw(list);
    // Every glyph is an 8 x 16 quad.
    for (const auto& glyph : test::glyphs_of(list, font, 16)) {
        EXPECT_EQ(glyph.quad.x1 - glyph.quad.x0, 8.0f);
        EXPECT_EQ(glyph.quad.y1 - glyph.quad.y0, 16.0f);
    }
    return test::text_runs(test::glyphs_of(list, font, 16), 8.0f);
}

// The size check comes first, so a wrong run count stops the test before the loop indexes past
// either list.
void expect_runs(const std::vector<TextRun>& got, const std::vector<TextRun>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(got[i].text, expected[i].text);
        EXPECT_EQ(got[i].x, expected[i].x);
        EXPECT_EQ(got[i].y, expected[i].y);
        EXPECT_TRUE(test::same_colour(got[i].colour, expected[i].colour));
    }
}

// Centred text starts 4 pixels per character left of its x.
float centred(float x, const char* text) { return x - 4.0f * static_cast<float>(std::string(text).size()); }

TEST(ServiceMenuDraw, MainPage) {
    ServiceMenu menu = menu_with_textures();
    // Row 2 of the main page selects the third item, SCREEN TEST, which draws red. The items stand
    // 20 pixels apart from y 150.
    menu.rows[0] = 2;
    expect_runs(texts_of(menu), {
        {"GAME SETTING", centred(320, "GAME SETTING"), 10, W},
        {"I/O TEST", centred(320, "I/O TEST"), 150, W},
        {"EEPROM TEST", centred(320, "EEPROM TEST"), 170, W},
        {"SCREEN TEST", centred(320, "SCREEN TEST"), 190, R},
        {"GAME OPTION", centred(320, "GAME OPTION"), 210, W},
        {"COIN OPTION", centred(320, "COIN OPTION"), 230, W},
        {"SOUND TEST", centred(320, "SOUND TEST"), 250, W},
        {"EXIT", centred(320, "EXIT"), 270, W},
        {"MOVE - TEST MODE BUTTON", centred(320, "MOVE - TEST MODE BUTTON"), 420, W},
        {"SELECT - SERVICE BUTTON", centred(320, "SELECT - SERVICE BUTTON"), 440, W},
        {"Build : Feb 28 2000 ", 640 - 8 * 20, 460, W},
    });
}

TEST(ServiceMenuDraw, GameOptionPageShowsEachSettingOnItsRow) {
    ServiceMenu menu = menu_with_textures();
    menu.page = 4;
    // Row 11 selects the twelfth label, EXIT. Labels stand at x 100 every 20 pixels, values at x
    // 320 and the clear condition at x 480; the last three rows have no value.
    menu.rows[4] = 11;
    expect_runs(texts_of(menu), {
        {"GAME OPTION", centred(320, "GAME OPTION"), 10, W},
        {"GAME MODE", 100, 110, W},
        {"STAGE NUMBER", 100, 130, W},
        {"BATTLE STAGE NUMBER", 100, 150, W},
        {"LANGUAGE", 100, 170, W},
        {"DIFFICULTY", 100, 190, W},
        {"STAGE BREAK", 100, 210, W},
        {"SHOW HELP", 100, 230, W},
        {"DEMO SOUND", 100, 250, W},
        {"DEFAULT SETTING", 100, 270, W},
        {"CLEAR CONDITION", 100, 290, W},
        {"SAVE AND EXIT", 100, 310, W},
        {"EXIT", 100, 330, R},
        {"EVENT", 320, 110, W},
        {"5 STAGE", 320, 130, W},
        {"3 STAGE", 320, 150, W},
        {"ENGLISH", 320, 170, W},
        {"HARD", 320, 190, W},
        {"4 STAGE", 320, 210, W},
        {"Off", 320, 230, W},
        {"On", 320, 250, W},
        {" 40 250", 480, 290, W},
        {"SERVICE COIN BUTTON TO EXIT", centred(320, "SERVICE COIN BUTTON TO EXIT"), 440, W},
    });
}

TEST(ServiceMenuDraw, CoinEepromAndSoundPages) {
    ServiceMenu menu = menu_with_textures();
    menu.page = 5;
    // The coin page's row stays as start left it, so its first row, COIN SETTING, is red.
    expect_runs(texts_of(menu), {
        {"COIN OPTION", centred(320, "COIN OPTION"), 10, W},
        {"COIN SETTING", 100, 150, R},
        {"DEFAULT SETTING", 100, 170, W},
        {"SAVE AND EXIT", 100, 190, W},
        {"EXIT", 100, 210, W},
        {"1 CREDIT / 8 COINS", 320, 150, W},
        {"SERVICE COIN BUTTON TO EXIT", centred(320, "SERVICE COIN BUTTON TO EXIT"), 440, W},
    });
    menu.page = 2;
    // EEPROM results are yellow at x 256, 30 pixels apart.
    expect_runs(texts_of(menu), {
        {"EEPROM TEST", centred(320, "EEPROM TEST"), 10, W},
        {"WRITE ........", 100, 150, W},
        {"READ  ........", 100, 180, W},
        {"CHECK ........", 100, 210, W},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 256, 150, Y},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 256, 180, Y},
        {"SUCCESS", 256, 210, Y},
        {"SERVICE COIN BUTTON TO EXIT", centred(320, "SERVICE COIN BUTTON TO EXIT"), 440, W},
    });
    menu.page = 6;
    menu.rows[6] = 1;
    // Track 7 shows as "TRACK 07" with two digits, while the effect number 36 shows as it is.
    menu.cd_track = 7;
    menu.effect = 36;
    expect_runs(texts_of(menu), {
        {"SOUND TEST", centred(320, "SOUND TEST"), 10, W},
        {"CD", 100, 150, W},
        {"EFFECT", 100, 170, R},
        {"EXIT", 100, 190, W},
        {"TRACK 07", 400, 150, W},
        {"36", 400, 170, W},
        {"MOVE - TEST MODE BUTTON", centred(320, "MOVE - TEST MODE BUTTON"), 420, W},
        {"SELECT - SERVICE BUTTON", centred(320, "SELECT - SERVICE BUTTON"), 440, W},
    });
}

TEST(ServiceMenuDraw, GlyphCellsAreInsetByHalfATexel) {
    ServiceMenu menu = menu_with_textures();
    DrawList list;
    menu.draw(list);
    const DrawnQuad first = test::quads_of(list, font.id).front();  // "G" = 71: cell (7, 2) of 8 x 16 texels
    // Worked numbers: 71 = 2 * 32 + 7 with 32 cells per row, so u0 is (56 + 0.5) / 256. Insetting
    // by half a texel keeps each quad sampling only its own cell.
    EXPECT_FLOAT_EQ(first.u0, (7 * 8 + 0.5f) / 256.0f);
    EXPECT_FLOAT_EQ(first.u1, (8 * 8 - 0.5f) / 256.0f);
    EXPECT_FLOAT_EQ(first.v0, (2 * 16 + 0.5f) / 256.0f);
    EXPECT_FLOAT_EQ(first.v1, (3 * 16 - 0.5f) / 256.0f);
}

// A rectangle matches only on exact position, size and colour, with all four texture coordinates
// at 0.5.
bool has_rect(const std::vector<DrawnQuad>& rects, float x, float y, float w, float h, const Rgba& colour) {
    return std::any_of(rects.begin(), rects.end(), [&](const DrawnQuad& q) {
        return q.x0 == x && q.y0 == y && q.x1 - q.x0 == w && q.y1 - q.y0 == h && test::same_colour(q.colour, colour) &&
               q.u0 == 0.5f && q.v0 == 0.5f && q.u1 == 0.5f && q.v1 == 0.5f;
    });
}

// Holding panel 7 fills player 2's centre ring in yellow, while the other rings stay as white
// 1-pixel outlines. The held test button turns TEST BUTTON red.
TEST(ServiceMenuDraw, InputTestShowsHeldPanelsAndButtons) {
    ServiceMenu menu = menu_with_textures();
    menu.page = 1;
    menu.panel_input(7, true);  // player 2's centre
    menu.test_held = true;
    DrawList list;
    menu.draw(list);
    const std::vector<DrawnQuad> rects = test::quads_of(list, white.id);
    // Two pads of 4 lines, ten boxes of 4 lines, nine rings of 4 outlined bars and one filled ring.
    EXPECT_EQ(rects.size(), 2 * 4 + 10 * 4 + 9 * 16 + 4u);
    EXPECT_TRUE(has_rect(rects, 355, 155, 250, 1, W));   // player 2's pad, top line
    EXPECT_TRUE(has_rect(rects, 355, 404, 250, 1, W));   // its bottom line
    EXPECT_TRUE(has_rect(rects, 604, 155, 1, 250, W));   // its right line
    EXPECT_TRUE(has_rect(rects, 453, 245, 54, 8, Y));    // the held centre box's top bar, filled
    EXPECT_TRUE(has_rect(rects, 507, 253, 8, 54, Y));    // its right bar
    EXPECT_FALSE(has_rect(rects, 133, 245, 54, 8, Y));   // player 1's centre is not held
    EXPECT_TRUE(has_rect(rects, 133, 245, 54, 1, W));    // only outlined
    EXPECT_TRUE(has_rect(rects, 40, 399, 80, 1, W));     // player 1's down-left box, bottom line
    const std::vector<TextRun> texts = texts_of(menu);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].text, "TEST BUTTON");
    EXPECT_TRUE(test::same_colour(texts[1].colour, R));
    EXPECT_EQ(texts[2].text, "CLEAR BUTTON");
    EXPECT_EQ(texts[2].x, centred(480, "CLEAR BUTTON"));
    EXPECT_TRUE(test::same_colour(texts[2].colour, W));
}

// Each panel lights its own box: up-left, up-right, centre, down-left, down-right stand at the
// pad's top left, top right, middle, bottom left and bottom right; player 2's pad is 320 to the right.
TEST(ServiceMenuDraw, InputTestBoxOfEachPanel) {
    struct Case {
        int32_t code;
        float box_x, box_y;
    } const cases[] = {{0, 40, 320}, {1, 40, 160}, {2, 120, 240}, {3, 200, 160}, {4, 200, 320},
                       {5, 360, 320}, {6, 360, 160}, {7, 440, 240}, {8, 520, 160}, {9, 520, 320}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ServiceMenu menu = menu_with_textures();
        menu.page = 1;
        menu.panel_input(c.code, true);
        DrawList list;
        menu.draw(list);
        std::vector<DrawnQuad> filled;
        for (const DrawnQuad& q : test::quads_of(list, white.id)) {
            if (test::same_colour(q.colour, Y)) filled.push_back(q);
        }
        ASSERT_EQ(filled.size(), 4u);  // one ring of four bars
        // The ring's top bar sits 13 right of and 5 below the box corner, so code 7's box at (440,
        // 240) gives the (453, 245) bar of the previous test.
        EXPECT_TRUE(has_rect(filled, c.box_x + 13, c.box_y + 5, 54, 8, Y));  // its top bar
    }
}

TEST(ServiceMenuDraw, ScreenTestGrid) {
    ServiceMenu menu = menu_with_textures();
    menu.page = 3;
    DrawList list;
    menu.draw(list);
    const std::vector<DrawnQuad> rects = test::quads_of(list, white.id);
    // There are 40 vertical lines every 16 pixels plus one at 639, and 30 horizontal lines plus
    // one at 479.
    ASSERT_EQ(rects.size(), 41u + 31u);
    for (int x = 0; x <= 624; x += 16) EXPECT_TRUE(has_rect(rects, static_cast<float>(x), 0, 1, 480, W)) << x;
    EXPECT_TRUE(has_rect(rects, 639, 0, 1, 480, W));
    for (int y = 0; y <= 464; y += 16) EXPECT_TRUE(has_rect(rects, 0, static_cast<float>(y), 640, 1, W)) << y;
    EXPECT_TRUE(has_rect(rects, 0, 479, 640, 1, W));
}

TEST(ServiceMenuDraw, MissingTexturesDrawOnlyWhatTheyCan) {
    DrawList list;
    menu_with_textures(false, false).draw(list);
    EXPECT_TRUE(list.vertices_2d.empty());

    // The same list is reused without clearing; it holding a single batch after the grid shows
    // that the first draw added none.
    ServiceMenu grid_only = menu_with_textures(false, true);
    grid_only.page = 3;
    grid_only.draw(list);
    EXPECT_EQ(list.batches_2d.size(), 1u);
    EXPECT_EQ(list.batches_2d[0].texture_id, white.id);

    clear_draw_list(list);
    ServiceMenu text_only = menu_with_textures(true, false);
    text_only.page = 1;
    // Without the white texture, the input test page skips its rectangles and draws only its text.
    text_only.draw(list);
    EXPECT_EQ(list.batches_2d.size(), 1u);
    EXPECT_EQ(list.batches_2d[0].texture_id, font.id);
}

}  // namespace
}  // namespace kro
