// Screen sprites, glyph text, the credit line and the bottom overlay, read back from the draw list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/screen_sprites.h"
#include "support/drawn_quads.h"

namespace kro {
namespace {

using test::drawn_quads;
using test::drawn_textures;
using test::sheet_frame_id;

// Font and digit texture ids chosen apart from the sheet's frame ids, so each drawn quad shows
// which texture it came from.
constexpr int32_t hfont_id = 7;
constexpr int32_t dec2_id = 9;

// A library with a game screen sheet of the given number of frames plus the hfont1 glyph texture
// and the dec2 digit texture, both 256x256.
ScreenSprites sprites_with_sheet(int32_t frames) {
    AssetLibrary library;
    test::add_game_screen_sheet(library, frames);
    test::add_texture(library, "hfont1", hfont_id, 256, 256);
    test::add_texture(library, "dec2", dec2_id, 256, 256);
    return build_screen_sprites(library);
}

// However many frames the sheet has, only numbers 0..114 are kept.
TEST(ScreenSprites, BuildKeepsTheFirst115FramesAndDrawsByNumber) {
    const ScreenSprites set = sprites_with_sheet(200);
    ASSERT_EQ(set.sprites.size(), 115u);
    EXPECT_EQ(set.dec2.id, dec2_id);
    EXPECT_EQ(set.hfont1.id, hfont_id);

    DrawList list;
    // Numbers outside 0..114 draw nothing, so the list stays empty.
    set.draw_sprite(list, 115, 0, 0, white_colour);
    set.draw_sprite(list, -1, 0, 0, white_colour);
    EXPECT_TRUE(list.vertices_2d.empty());

    // draw_sprite places the frame at its own sheet position plus the offset; frame 5's rectangle
    // in the test sheet is 20x10 at (5, 105).
    set.draw_sprite(list, 5, 3, 4, Rgba{0.5f, 0.25f, 1, 0.75f});
    // draw_sprite_at ignores the sheet position and draws at the given point in white.
    set.draw_sprite_at(list, 114, 300, 200);
    const auto quads = drawn_quads(list);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, sheet_frame_id(5));
    EXPECT_FLOAT_EQ(quads[0].x0, 5 + 3);
    EXPECT_FLOAT_EQ(quads[0].y0, 105 + 4);
    EXPECT_FLOAT_EQ(quads[0].x1, 5 + 3 + 20);
    EXPECT_FLOAT_EQ(quads[0].y1, 105 + 4 + 10);
    EXPECT_FLOAT_EQ(quads[0].colour.g, 0.25f);
    EXPECT_FLOAT_EQ(quads[0].colour.a, 0.75f);
    // The source rectangle is inset half a texel on each side, so 0..20 on a 64-wide texture
    // becomes 0.5 / 64 .. 19.5 / 64.
    EXPECT_FLOAT_EQ(quads[0].u0, 0.5f / 64);  // the source rectangle, inset half a texel
    EXPECT_FLOAT_EQ(quads[0].u1, 19.5f / 64);
    EXPECT_EQ(quads[1].texture, sheet_frame_id(114));
    EXPECT_FLOAT_EQ(quads[1].x0, 300);
    EXPECT_FLOAT_EQ(quads[1].y0, 200);
    EXPECT_FLOAT_EQ(quads[1].colour.r, 1);
}

TEST(ScreenSprites, MissingPartsDrawNothing) {
    AssetLibrary library;
    test::add_game_screen_sheet(library, 3);
    // The frame keeps its number, so numbers after it stay aligned with the sheet.
    clear_texture(library, "gs1");  // frame 1 keeps its number but has no picture
    const ScreenSprites set = build_screen_sprites(library);
    ASSERT_EQ(set.sprites.size(), 3u);
    DrawList list;
    set.draw_sprite(list, 1, 0, 0, white_colour);
    // Without the hfont1 texture text draws nothing, while sprites still draw.
    set.draw_text(list, 0, 0, "AB", white_colour, 0);  // no hfont1
    set.draw_sprite(list, 2, 0, 0, white_colour);
    EXPECT_EQ(drawn_textures(list), std::vector<int32_t>{sheet_frame_id(2)});

    // An empty library gives an empty set instead of failing.
    EXPECT_TRUE(build_screen_sprites(AssetLibrary{}).sprites.empty());  // no sheet at all
}

TEST(ScreenSprites, GlyphTextNormalAndSmallForms) {
    const ScreenSprites set = sprites_with_sheet(1);
    DrawList list;
    set.draw_sprite(list, 0, 0, 0, white_colour);
    // Normal glyphs sit in a grid of 8x16 cells, 32 to a row, so character 65 is at column 65 % 32
    // = 1 and row 65 / 32 = 2, which gives u0 = (8 + 0.5) / 256 and v0 = (32 + 0.5) / 256.
    set.draw_text(list, 10, 20, "A ", white_colour, 0);  // 'A' = 65: column 1, row 2
    set.draw_text(list, 10, 50, "aA", Rgba{1, 0, 0, 1}, glyph_text_small);
    // Empty text adds no quad and no batch.
    set.draw_text(list, 0, 0, "", white_colour, 0);

    // Glyphs follow a sprite in a batch of their own and share it.
    ASSERT_EQ(list.batches_2d.size(), 2u);
    EXPECT_EQ(list.batches_2d[1].texture_id, hfont_id);
    // Four glyphs at six vertices each come to 24 vertices in the font batch.
    EXPECT_EQ(list.batches_2d[1].count, 24u);

    const auto quads = drawn_quads(list);
    ASSERT_EQ(quads.size(), 5u);
    const test::DrawnQuad& a = quads[1];
    EXPECT_FLOAT_EQ(a.x0, 10);
    EXPECT_FLOAT_EQ(a.y0, 20);
    EXPECT_FLOAT_EQ(a.x1, 18);
    EXPECT_FLOAT_EQ(a.y1, 36);
    EXPECT_FLOAT_EQ(a.u0, 8.5f / 256);
    EXPECT_FLOAT_EQ(a.u1, 15.5f / 256);
    EXPECT_FLOAT_EQ(a.v0, 32.5f / 256);
    EXPECT_FLOAT_EQ(a.v1, 47.5f / 256);
    // The space is character 32, at column 0 of row 1.
    EXPECT_FLOAT_EQ(quads[2].x0, 18);  // the space draws its own cell, 8 pixels on
    EXPECT_FLOAT_EQ(quads[2].u0, 0.5f / 256);

    // Small form: 8-pixel cells in rows 28..31 of 32, 7-pixel steps, lower case one pixel lower.
    const test::DrawnQuad& small_a = quads[3];
    EXPECT_FLOAT_EQ(small_a.x0, 10);
    EXPECT_FLOAT_EQ(small_a.y0, 51);
    EXPECT_FLOAT_EQ(small_a.y1, 59);
    EXPECT_FLOAT_EQ(small_a.v0, (31 * 8 + 0.5f) / 256);  // 'a' = 97: row 3 + 28
    EXPECT_FLOAT_EQ(small_a.colour.g, 0);
    const test::DrawnQuad& small_capital = quads[4];
    EXPECT_FLOAT_EQ(small_capital.x0, 17);
    EXPECT_FLOAT_EQ(small_capital.y0, 50);
    EXPECT_FLOAT_EQ(small_capital.v0, (30 * 8 + 0.5f) / 256);
}

// What one credit line draws: sprites by number ('#' + number) and dec2 digits, with their x.
struct Drawn {
    int32_t texture;
    float x;
    float y;
};

// The credit text is the whole credits, followed when coins remain by "(remainder/price)"; 7 coins
// at 5 give 1 credit with 2 over, "1(2/5)". The label goes at 320 + u and each character at u +
// 410 + 12 per character; for six characters u = -((12 * 6 + 90) / 2) = -81.
TEST(ScreenSprites, CreditLineTable) {
    const ScreenSprites set = sprites_with_sheet(40);
    const int32_t label = sheet_frame_id(32), slash = sheet_frame_id(30), open = sheet_frame_id(31),
                  close = sheet_frame_id(29);
    struct Case {
        int32_t coins, price;
        std::string text;  // the expected credit text; each of its characters is one drawn piece
        int32_t u;         // -((12 x length + 90) / 2)
    };
    const Case cases[] = {
        {7, 5, "1(2/5)", -81},   // whole credits with a remainder
        {3, 5, "0(3/5)", -81},   // fewer coins than the price
        {10, 5, "2", -51},       // whole credits, nothing pending
        {4, 1, "4", -51},        // a price of 1 never shows a remainder
        {0, 2, "0", -51},
        {27, 10, "2(7/10)", -87},
        {0, 0, "", 0},           // free play: no credit line
        {6, -1, "", 0},          // a price below 0 is never divided by
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins at " + std::to_string(c.price));
        DrawList list;
        set.draw_credits(list, CoinState{c.coins, c.price, false});
        const auto quads = drawn_quads(list);
        if (c.text.empty()) {
            EXPECT_TRUE(quads.empty());
            continue;
        }
        // One quad for the label plus one per character of the text.
        ASSERT_EQ(quads.size(), c.text.size() + 1);
        EXPECT_EQ(quads[0].texture, label);
        EXPECT_FLOAT_EQ(quads[0].x0, c.u + 320);
        EXPECT_FLOAT_EQ(quads[0].y0, 428);
        for (size_t i = 0; i < c.text.size(); ++i) {
            const test::DrawnQuad& q = quads[i + 1];
            const char ch = c.text[i];
            EXPECT_FLOAT_EQ(q.x0, c.u + 410 + 12 * static_cast<float>(i));
            if (ch == '/') {
                EXPECT_EQ(q.texture, slash);
                EXPECT_FLOAT_EQ(q.y0, 424);
            } else if (ch == '(' || ch == ')') {
                EXPECT_EQ(q.texture, ch == '(' ? open : close);
                EXPECT_FLOAT_EQ(q.y0, 423);
            } else {
                // Digit d: cell column d, row 4 of the 16 x 32 grid, drawn 15 x 31 at y 430.
                EXPECT_EQ(q.texture, dec2_id);
                EXPECT_FLOAT_EQ(q.y0, 430);
                EXPECT_FLOAT_EQ(q.x1 - q.x0, 15);
                EXPECT_FLOAT_EQ(q.y1 - q.y0, 31);
                // Digit d comes from column d of 16-pixel cells, and from the row starting at 128,
                // which is row 4 of 32-pixel rows.
                EXPECT_FLOAT_EQ(q.u0, (16 * (ch - '0') + 0.5f) / 256);
                EXPECT_FLOAT_EQ(q.v0, (128 + 0.5f) / 256);
            }
        }
    }
}

// Each case gives the ordered list of textures draw_overlay uses and, for each prompt or sign
// sprite, its offset from its own place in the sheet.
TEST(ScreenSprites, OverlayTable) {
    const ScreenSprites set = sprites_with_sheet(40);
    auto s = [](int32_t n) { return sheet_frame_id(n); };
    // The nine characters of "FREE PLAY" drawn twice, first as the shadow and then as the text,
    // all from hfont1.
    const std::vector<int32_t> free_play_small(18, hfont_id);  // "FREE PLAY" twice: shadow, then text
    auto with = [](std::vector<int32_t> ids, std::initializer_list<int32_t> more) {
        ids.insert(ids.end(), more);
        return ids;
    };
    // The credit line as drawn textures: label, digits and the bracket and slash sprites; at price
    // 3, 2 coins give "0(2/3)" and 3 coins give "1".
    const std::vector<int32_t> credits_3_of_3 = {s(32), dec2_id};   // "1"
    const std::vector<int32_t> credits_2_of_3 = {s(32), dec2_id, s(31), dec2_id, s(30), dec2_id, s(29)};
    const std::vector<int32_t> credits_0_of_3 = {s(32), dec2_id};

    // A prompt or sign sprite and where it stands, relative to its own place in the sheet.
    struct Placed {
        int32_t number;
        float dx, dy;
        bool operator==(const Placed&) const = default;
    };
    const Placed start_left{28, -40, 90}, start_right{27, 40, 90}, join_left_select{26, -40, 90},
        join_right_select{25, 40, 90}, join_left_play{26, 0, 0}, join_right_play{25, 0, 0}, no_charge{24, 0, 0},
        sign{33, 0, 0}, sign_right{33, 180, 0};

    struct Case {
        const char* name;
        CoinState coins;
        OverlayScreen screen;
        bool p1, p2, third;
        int32_t frame;
        std::vector<int32_t> drawn;
        std::vector<Placed> placed;
    };
    const Case cases[] = {
        {"no charge on play: no credit area", {0, 5, true}, OverlayScreen::play, true, false, false, 20,
         {s(25), s(33)}, {join_right_play, sign_right}},
        {"no charge on demo play: sign 24", {0, 5, true}, OverlayScreen::demo_play, false, false, false, 0, {s(24)},
         {no_charge}},
        {"free play title: both start prompts", {0, 0, false}, OverlayScreen::attract_title, false, false, false, 0,
         with(free_play_small, {s(28), s(27)}), {start_left, start_right}},
        {"free play title, player 1 in", {0, 0, false}, OverlayScreen::attract_title, true, false, false, 20,
         with(free_play_small, {s(27), s(33)}), {start_right, sign_right}},
        {"title, both in: nothing after the credits", {3, 3, false}, OverlayScreen::attract_title, true, true, false,
         20, credits_3_of_3, {}},
        {"price 3, 2 coins: no prompts, no sign", {2, 3, false}, OverlayScreen::attract_title, false, false, false,
         20, credits_2_of_3, {}},
        {"price 3, 0 coins, step 15: sign hidden", {0, 3, false}, OverlayScreen::attract_title, false, false, false,
         15, credits_0_of_3, {}},
        {"price 3, 0 coins, step 16: sign shows", {0, 3, false}, OverlayScreen::attract_title, false, false, false,
         16, with(credits_0_of_3, {s(33)}), {sign}},
        {"price 3, 0 coins, step 60: hidden again", {0, 3, false}, OverlayScreen::attract_title, false, false, false,
         60, credits_0_of_3, {}},
        {"select joining, player 1 in", {3, 3, false}, OverlayScreen::select, true, false, true, 0,
         with(credits_3_of_3, {s(25)}), {join_right_select}},
        {"select joining, player 2 in", {3, 3, false}, OverlayScreen::select, false, true, true, 0,
         with(credits_3_of_3, {s(26)}), {join_left_select}},
        {"select joining, both in", {3, 3, false}, OverlayScreen::select, true, true, true, 0, credits_3_of_3, {}},
        {"select before joining", {3, 3, false}, OverlayScreen::select, false, true, false, 0,
         with(credits_3_of_3, {s(28)}), {start_left}},
        {"help: no prompts", {3, 3, false}, OverlayScreen::help, false, false, false, 0, credits_3_of_3, {}},
        {"play, player 1 alone", {3, 3, false}, OverlayScreen::play, true, false, false, 0,
         with(credits_3_of_3, {s(25)}), {join_right_play}},
        {"play, player 2 alone", {3, 3, false}, OverlayScreen::play, false, true, false, 0,
         with(credits_3_of_3, {s(26)}), {join_left_play}},
        {"play in double: no prompt", {3, 3, false}, OverlayScreen::play, true, false, true, 0, credits_3_of_3, {}},
        {"demo play: no prompts", {3, 3, false}, OverlayScreen::demo_play, true, false, false, 0, credits_3_of_3, {}},
    };
    // Each case draws the overlay into a fresh list, compares the texture order, then the places
    // of prompts and signs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        set.draw_overlay(list, c.coins, c.screen, c.p1, c.p2, c.third, c.frame, overlay_default_font);
        EXPECT_EQ(drawn_textures(list), c.drawn);
        std::vector<Placed> placed;
        for (const test::DrawnQuad& q : drawn_quads(list)) {
            // Picks out the prompt and sign sprites and turns their positions into offsets from
            // their sheet positions, in drawing order.
            for (int32_t n : {24, 25, 26, 27, 28, 33}) {
                if (q.texture == s(n)) placed.push_back({n, q.x0 - test::sheet_frame_x(n), q.y0 - test::sheet_frame_y(n)});
            }
        }
        ASSERT_EQ(placed.size(), c.placed.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(placed[i] == c.placed[i]) << "sprite " << placed[i].number << " at offset (" << placed[i].dx
                                                  << ", " << placed[i].dy << ")";
        }
    }
}

TEST(ScreenSprites, OverlayPlacesAndBlink) {
    const ScreenSprites set = sprites_with_sheet(40);
    const CoinState free_play{0, 0, false};

    // Free play on the play screen: the normal form, 8-pixel steps and 16-pixel cells, shadow first.
    DrawList play;
    set.draw_overlay(play, free_play, OverlayScreen::play, true, true, false, 0, overlay_default_font);
    auto quads = drawn_quads(play);
    ASSERT_EQ(quads.size(), 18u);
    // The shadow is drawn one pixel right and down from the text, in black: (321, 428) against the
    // text's (320, 427).
    EXPECT_FLOAT_EQ(quads[0].x0, 321);
    EXPECT_FLOAT_EQ(quads[0].y0, 428);
    EXPECT_FLOAT_EQ(quads[0].colour.r, 0);
    // In the normal form glyphs step 8 pixels, so the second shadow glyph starts at 329.
    EXPECT_FLOAT_EQ(quads[1].x0, 329);
    EXPECT_FLOAT_EQ(quads[0].y1 - quads[0].y0, 16);
    // Index 9 is the first glyph of the second pass, after the nine shadow glyphs.
    EXPECT_FLOAT_EQ(quads[9].x0, 320);
    EXPECT_FLOAT_EQ(quads[9].y0, 427);
    EXPECT_FLOAT_EQ(quads[9].colour.r, 1);

    // The attract title's small form; an explicit font mode overrides the default.
    DrawList title;
    set.draw_overlay(title, free_play, OverlayScreen::attract_title, true, true, false, 0, overlay_default_font);
    quads = drawn_quads(title);
    EXPECT_FLOAT_EQ(quads[1].x0, 328);
    // The small form steps 7 pixels and its glyphs are 8 pixels tall.
    EXPECT_FLOAT_EQ(quads[0].y1 - quads[0].y0, 8);
    DrawList forced;
    // A font mode of 2 gives the normal 8-pixel step even on the attract title.
    set.draw_overlay(forced, free_play, OverlayScreen::attract_title, true, true, false, 0, 2);
    EXPECT_FLOAT_EQ(drawn_quads(forced)[1].x0, 329);

    // Player 1 in on the title: prompt 27 at (+40, +90) blinking, sign 33 180 pixels to the right.
    struct Blink {
        int32_t frame;
        float alpha;
    };
    // The prompt's alpha at several frames; frames 15 and 75 match, so the blink repeats every 60
    // frames.
    const Blink blinks[] = {{0, 2.0f / 3}, {15, 1.0f / 6}, {16, 0.2f}, {40, 1}, {59, 1}, {75, 1.0f / 6}};
    for (const Blink& b : blinks) {
        SCOPED_TRACE(b.frame);
        DrawList list;
        set.draw_overlay(list, free_play, OverlayScreen::attract_title, true, false, false, b.frame, 0);
        quads = drawn_quads(list);
        // The eighteen "FREE PLAY" glyphs come first, so the prompt is quad 18.
        ASSERT_GE(quads.size(), 19u);
        const test::DrawnQuad& prompt = quads[18];
        EXPECT_EQ(prompt.texture, sheet_frame_id(27));
        EXPECT_FLOAT_EQ(prompt.x0, 27 + 40);
        EXPECT_FLOAT_EQ(prompt.y0, 127 + 90);
        EXPECT_NEAR(prompt.colour.a, b.alpha, 1e-6);
        // The sign is drawn only from frame 16 of each 60-frame cycle on, which frames 15, 16 and
        // 60 of the overlay table also show.
        if (b.frame % 60 >= 16) {
            ASSERT_EQ(quads.size(), 20u);
            EXPECT_FLOAT_EQ(quads[19].x0, 33 + 180);
            EXPECT_FLOAT_EQ(quads[19].colour.a, 1);
        }
    }

    // The sign moves left when only player 2 is in.
    DrawList right;
    // Only player 2 in, on the help screen at price 3 with no coins, on a frame where the sign
    // shows: it is the last quad drawn, 180 pixels left of its sheet position.
    set.draw_overlay(right, CoinState{0, 3, false}, OverlayScreen::help, false, true, false, 20, 0);
    EXPECT_FLOAT_EQ(drawn_quads(right).back().x0, 33 - 180);
}

}  // namespace
}  // namespace kro
