// The select screen's drawing at draw-list level: which animation layers at which times and
// places, the countdown digits, option icons, level marks, the page slide and the title card.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "select_fixture.h"

namespace kro {
namespace {

using test::banner_probe;
using test::DrawnQuad;
using test::mode_probe;
using test::pad;
using test::SelectRig;
using test::sheet_frame_id;
using test::sheet_frame_x;
using test::sheet_frame_y;
using test::song_probe;

// One probe quad: which layer of which document, at which time and offset, with which fade.
struct Probe {
    // Texture id of the layer: the document's probe base plus the layer index, the same sum
    // probe_document gives each probe texture.
    int32_t id;
    // Each probe key moves one pixel right per time unit, so the time is seen only as part of the
    // drawn left edge, added to x.
    float time;
    float x;
    float y;
    // Checked against the quad colour's red component, which probes() stores here; 1 means no
    // fade.
    float alpha = 1.0f;
};

// A whole-player draw: every layer of the probe document in order, at one time, without offset.
std::vector<Probe> whole(int32_t base, float time, float alpha = 1.0f) {
    std::vector<Probe> layers{{base, time, 0, 0, alpha}};
    // The mode document's extra layers are 21..25 and the banner's are 41..45, matching the ranges
    // the fixture builds them with. Layer 0 comes first in either case.
    const int32_t first = base == mode_probe ? 21 : 41;
    for (int32_t index = first; index < first + 5; ++index) layers.push_back(Probe{base + index, time, 0, 0, alpha});
    return layers;
}
std::vector<Probe> banner(float time, float alpha = 1.0f) { return whole(banner_probe, time, alpha); }
std::vector<Probe> mode(float time) { return whole(mode_probe, time); }

// Concatenates in order, so an expected list reads in the screen's draw order.
std::vector<Probe> join(std::initializer_list<std::vector<Probe>> parts) {
    std::vector<Probe> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<Probe> probes(const std::vector<DrawnQuad>& quads) {
    std::vector<Probe> found;
    for (const DrawnQuad& q : quads) {
        // Only probe textures count, ids from 2000 up to 4999. Every other quad is skipped, so
        // sprites and text never shift the indexes compared below.
        if (q.texture < mode_probe || q.texture >= song_probe + 1000) continue;
        // The left edge fills both time and x, since one edge cannot tell them apart;
        // expect_probes compares it with the expected time plus x.
        found.push_back(Probe{q.texture, q.x0, q.x0, q.y0, q.colour.r});
    }
    return found;
}

// The probes drawn with the time and offset told apart: a probe's left edge is time + x.
void expect_probes(const std::vector<DrawnQuad>& quads, const std::vector<Probe>& expected) {
    const std::vector<Probe> found = probes(quads);
    // Sizes are checked first so each expected probe lines up with its drawn one. A missing or
    // extra layer fails here instead of misaligning every later comparison.
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].id, expected[i].id);
        EXPECT_NEAR(found[i].x, expected[i].time + expected[i].x, 0.02);
        EXPECT_NEAR(found[i].y, expected[i].y, 0.02);
        EXPECT_NEAR(found[i].alpha, expected[i].alpha, 1e-5);
    }
}

// Draws into a fresh list each time, so quads from earlier draws never mix in.
std::vector<DrawnQuad> draw(const SelectRig& rig) {
    DrawList list;
    rig.screen.draw(list);
    return test::drawn_quads(list);
}

std::vector<int32_t> sprites_drawn(const std::vector<DrawnQuad>& quads) {
    std::vector<int32_t> numbers;
    for (const DrawnQuad& q : quads) {
        // Keeps sheet frames 0..114, the 115 frames the fixture's sheet provides, as frame numbers
        // in draw order.
        if (q.texture >= sheet_frame_id(0) && q.texture < sheet_frame_id(115)) numbers.push_back(q.texture - sheet_frame_id(0));
    }
    return numbers;
}

const DrawnQuad* find_sprite_quad(const std::vector<DrawnQuad>& quads, int32_t number, size_t nth = 0) {
    for (const DrawnQuad& q : quads) {
        // nth counts down only on a match, so nth 1 returns the second quad of that frame; a frame
        // drawn fewer times gives nullptr.
        if (q.texture == sheet_frame_id(number) && nth-- == 0) return &q;
    }
    return nullptr;
}

TEST(SelectDraw, ModeSelectFirstStepDrawsNothingThenBrowses) {
    SelectRig rig;
    rig.start(1, 1);
    // Before any step the screen draws nothing, not even the background.
    EXPECT_TRUE(draw(rig).empty());
    rig.step(2);  // the first step only opens the browsing; the second counts down: state timer 2
    const auto quads = draw(rig);
    expect_probes(quads, join({banner(752), mode(0), banner(1682)}));
    // The countdown frame and, for 20 seconds just begun, "19".
    const std::vector<int32_t> numbers = sprites_drawn(quads);
    ASSERT_GE(numbers.size(), 6u);
    // The four frames 10..13 come first, then the tens digit 1 and the ones digit 9, so the digits
    // sit at indexes 4 and 5, which the countdown test relies on.
    EXPECT_EQ(std::vector<int32_t>(numbers.begin(), numbers.begin() + 6), (std::vector<int32_t>{10, 11, 12, 13, 1, 9}));
    const DrawnQuad* tens = find_sprite_quad(quads, 1);
    ASSERT_NE(tens, nullptr);
    // The digit sits 567 right and 11 down of the position the sheet gives frame 1.
    EXPECT_FLOAT_EQ(tens->x0, sheet_frame_x(1) + 567);
    EXPECT_FLOAT_EQ(tens->y0, sheet_frame_y(1) + 11);
}

TEST(SelectDraw, ModeSelectCursorAndLeaving) {
    SelectRig rig;
    rig.start(3, 1);
    rig.step();
    rig.tap(pad(0, test::down_left));  // versus quadrant, cursor 4; state timer 0, then 1
    // Worked times: the first banner at 601, the mode layers at 1621, the cursor layers at time 61
    // drawn 229 down, and the last banner at 2 % 35 + 1755 = 1757.
    expect_probes(draw(rig), join({banner(1 + 600),
                                   mode(1 + 1620),
                                   {{mode_probe + 21, 61, 0, 229},
                                    {mode_probe + 22, 61, 0, 229},
                                    {mode_probe + 23, 61, 0, 229},
                                    {mode_probe + 24, 61, 0, 229},
                                    {mode_probe + 25, 61, 0, 229}},
                                   banner(2 % 35 + 1755)}));
    rig.tap(pad(0, test::down_left));  // confirmed: leaving, timer 2
    // Once confirmed, the cursor layers are gone and the order becomes two banner sets followed by
    // the mode layers.
    expect_probes(draw(rig), join({banner(1560), banner(2 + 1860), mode(2 + 840)}));
    rig.step(29);  // timer 60
    // By timer 60 only one banner set remains, at time 1560.
    expect_probes(draw(rig), banner(60 + 1560 - 60));
}

TEST(SelectDraw, GridSlotsLevelMarksAndCursor) {
    SelectRig rig;
    rig.start(1, 2, 0);  // list 0, group 1: song indexes 4..7, levels 1..4
    rig.open_songs();
    // Levels 0 and 9 both fall outside the marked range, so only slots 0 and 1 get marks: one plus
    // two, three in all.
    rig.screen.slots[2].level = 0;
    rig.screen.slots[3].level = 9;  // neither draws marks
    const int32_t t = rig.screen.state_timer;
    // The background's time runs at half the drawn animation count and loops every 90.
    const int32_t d = rig.screen.drawn_animation / 2 % 90;
    // The level marks loop every 30 state-timer counts.
    const float mark_time = static_cast<float>(t % 30);
    // Two degrees in radians, with the degree factor written out as a literal.
    const double r2 = 2 * 0.01745333333333334;
    // The front banner loops every 45 counts, starting at time 2100.
    const int32_t a = rig.screen.drawn_animation;
    // A mark's offset from its slot is 120 times the cosine across and 240 times the sine down.
    // Slot 0's marks lie to its right (x plus the cosine term) and slot 1's to its left (x minus
    // it). Slot 1's level 2 gives marks at minus and plus two degrees.
    expect_probes(draw(rig), join({banner(static_cast<float>(d)),
                                  {{song_probe + 4, 0, 143, 142},
                                   {song_probe + 5, 0, 494, 142},
                                   {song_probe + 6, 0, 143, 372},
                                   {song_probe + 7, 0, 494, 372}},
                                  banner(static_cast<float>(a % 45 + 2100)),
                                 {{song_probe + 39, mark_time, 143 + 120, 142},  // level 1: one mark at 0 degrees
                                 {song_probe + 39, mark_time, static_cast<float>(494 - 120 * std::cos(-r2)),
                                  static_cast<float>(142 + 240 * std::sin(-r2))},
                                 {song_probe + 39, mark_time, static_cast<float>(494 - 120 * std::cos(r2)),
                                  static_cast<float>(142 + 240 * std::sin(r2))}}}));

    rig.tap(test::up_right);  // cursor on slot 1: the cursor layers at its quadrant
    const auto quads = draw(rig);
    const auto found = probes(quads);
    // The first ten probes are the background's six layers and the four song banners, so the
    // cursor's five layers take indexes 10 to 14.
    ASSERT_GE(found.size(), 15u);
    for (size_t layer = 0; layer < 5; ++layer) {
        EXPECT_EQ(found[10 + layer].id, banner_probe + 41 + static_cast<int32_t>(layer));
        // Read as time 2401 (2400 plus state timer 1) plus the slot-1 offset 353, with no vertical
        // offset.
        EXPECT_NEAR(found[10 + layer].x, 1 + 2400 + 353, 0.02);
        EXPECT_NEAR(found[10 + layer].y, 0, 0.02);
    }
    // The two-player join prompt and the overlay follow the timer and the icons.
    EXPECT_NE(find_sprite_quad(quads, 10), nullptr);
}

TEST(SelectDraw, LevelEightDrawsEightMarksFromMinusToPlusFourteenDegrees) {
    SelectRig rig;
    rig.start(1, 2, 0);
    rig.open_songs();
    // Clearing every level first leaves slot 0's marks as the only ones drawn.
    for (auto& slot : rig.screen.slots) slot.level = 0;
    rig.screen.slots[0].level = 8;
    std::vector<Probe> marks;
    for (const Probe& p : probes(draw(rig))) {
        if (p.id == song_probe + 39) marks.push_back(p);
    }
    ASSERT_EQ(marks.size(), 8u);
    const float time = static_cast<float>(rig.screen.state_timer % 30);
    // The first mark sits at minus 14 degrees and the last at plus 14, so the higher level gives a
    // wider arc than level 2's two degrees either way.
    EXPECT_NEAR(marks.front().y, 142 + 240 * std::sin(-14 * 0.01745333333333334), 1e-3);
    EXPECT_NEAR(marks.back().y, 142 + 240 * std::sin(14 * 0.01745333333333334), 1e-3);
    // Slot 0's marks lie to its right, so x is 143 plus the cosine term; the loop time is taken
    // off the left edge first.
    EXPECT_NEAR(marks.back().x - time, 143 + 120 * std::cos(14 * 0.01745333333333334), 1e-3);
}

TEST(SelectDraw, CountdownDigitsWithoutSign) {
    SelectRig rig;
    rig.start(1, 2, 0);
    rig.open_songs();
    // Negative values draw their magnitude with no minus sign: -7 gives 0 and 7, and -45 gives 4
    // and 5.
    for (auto [seconds, tens, ones] : {std::tuple{19, 1, 9}, {-7, 0, 7}, {-45, 4, 5}, {123, 2, 4}}) {
        rig.screen.seconds_left = seconds;
        const auto quads = draw(rig);
        const DrawnQuad* t = find_sprite_quad(quads, tens, tens == 0 ? 0 : 0);
        ASSERT_NE(t, nullptr) << seconds;
        const std::vector<int32_t> numbers = sprites_drawn(quads);
        // Indexes 4 and 5 follow the four countdown frame sprites.
        EXPECT_EQ(numbers[4], tens) << seconds;
        EXPECT_EQ(numbers[5], ones) << seconds;
    }
}

TEST(SelectDraw, OptionIconsPerPlayer) {
    SelectRig rig;
    rig.start(3, 2, 0);
    rig.open_songs();
    // Player 1's word sets three bits and player 2's sets two.
    rig.play.options = {0x10 | 0x200 | 0x8000, 0x80 | 0x2000};
    const auto quads = draw(rig);
    struct Icon {
        int32_t sprite;
        float x, y;
    } const icons[] = {{60, 8, 190}, {62, 8, 260}, {56, 8, 435}, {57, 597, 330}, {54, 597, 400}};
    // Player 1's icons stack down the left edge at x 8, player 2's down the right at x 597.
    for (const Icon& icon : icons) {
        const DrawnQuad* q = find_sprite_quad(quads, icon.sprite);
        ASSERT_NE(q, nullptr) << icon.sprite;
        EXPECT_FLOAT_EQ(q->x0, icon.x);
        EXPECT_FLOAT_EQ(q->y0, icon.y);
    }
    // These sprites must stay undrawn for the two words set above.
    for (int32_t absent : {61, 63, 55}) EXPECT_EQ(find_sprite_quad(quads, absent), nullptr) << absent;
}

TEST(SelectDraw, OpeningSlidesAndFadesIn) {
    SelectRig rig;
    rig.start(1, 2, 0);
    // The animation count rises by four each step, so 5 steps make 20.
    rig.step(5);  // drawn animation 20
    // A fade of 20/42 of full, about 0.476, applied to the banners and the song banners alike.
    const float v = 20 * 0.023809524f;
    // The song banners start 220 pixels outward from their columns: the left pair at 143 - 220 and
    // the right pair at 494 + 220. The background's time is 1005 and the front banner's is 1950.
    expect_probes(draw(rig), join({banner(960 + 85 - 40, v),
                                   {{song_probe + 4, 0, 143 - 220, 142, v},
                                    {song_probe + 5, 0, 494 + 220, 142, v},
                                    {song_probe + 6, 0, 143 - 220, 372, v},
                                    {song_probe + 7, 0, 494 + 220, 372, v}},
                                   banner(20 + 1930, v)}));
}

TEST(SelectDraw, ChosenBannerMovesToTheCentre) {
    SelectRig rig;
    rig.start(1, 2, 0);
    rig.open_songs();
    rig.tap(test::down_right);
    rig.tap(test::down_right);  // chosen; state timer 1
    rig.step(9);               // state timer 10
    const int32_t d = rig.screen.drawn_animation / 2 % 90;
    // At state timer 10 the other banners have faded to 20/30, about 0.667.
    const float v = 20 * 0.033333335f;
    // The chosen song (index 7, in slot 3) is drawn first, at full alpha and time 70. It sits at
    // (494·19 + 3200)/30 ≈ 419.5 across and (372·19 + 2400)/30 = 315.6 down. The other three stand
    // 200 pixels outward from their columns.
    expect_probes(draw(rig), join({banner(static_cast<float>(d), v), {
                              {song_probe + 7, 70, static_cast<float>(494 * 19 + 3200) * 0.033333335f,
                               static_cast<float>(372 * 19 + 2400) * 0.033333335f, 1.0f},
                              {song_probe + 4, 0, 143 - 200, 142, v},
                              {song_probe + 5, 0, 494 + 200, 142, v},
                              {song_probe + 6, 0, 143 - 200, 372, v}}}));
}

TEST(SelectDraw, PageSlideLastsThirtySteps) {
    SelectRig rig;
    rig.unlock_all = true;
    // Mode 4 is versus, a page-browser mode.
    rig.start(3, 2, 4);
    rig.open_songs();
    // A press and release before the step: one page turn.
    rig.screen.pad_down(test::down_right);
    rig.screen.pad_up(test::down_right);
    rig.step();
    // The next page: the new pair enters from the right, the old leaves to the left.
    rig.screen.state_timer = 0;
    // Pinning the state timer to 0, and later to 30, shows the slide's first and last frames
    // without stepping through it.
    const int32_t a = rig.screen.drawn_animation;
    const int32_t d = a / 2 % 90;
    const auto& slots = rig.screen.slots;
    // At the start the new pair (slots 0 and 1) stands 690 pixels right of its places and the old
    // pair (slots 2 and 3) stands at its own. The extra banner between them is at time 2670.
    expect_probes(draw(rig), join({banner(static_cast<float>(d + 600)),
                                   banner(2670),
                                   {{song_probe + slots[0].song_index, 0, 143 + 690, 142},
                                    {song_probe + slots[2].song_index, 0, 143, 142},
                                    {song_probe + slots[1].song_index, 0, 494 + 690, 142},
                                    {song_probe + slots[3].song_index, 0, 494, 142}},
                                   banner(static_cast<float>(a % 45 + 2100))}));
    // At timer 30 the slide has ended: slots 2 and 3 are no longer drawn and the extra banner has
    // reached 2640.
    rig.screen.state_timer = 30;
    std::vector<DrawnQuad> plain;
    // Level marks are counted apart. None were drawn at timer 0, and now the new page's songs
    // bring 3 + 4 of them.
    size_t marks = 0;
    for (const DrawnQuad& q : draw(rig)) {
        if (q.texture == song_probe + 39) {
            ++marks;
        } else {
            plain.push_back(q);
        }
    }
    EXPECT_EQ(marks, 7u);  // levels 3 and 4
    expect_probes(plain, join({banner(static_cast<float>(d + 600)),
                               {{song_probe + slots[0].song_index, 0, 143, 142},
                                {song_probe + slots[1].song_index, 0, 494, 142}},
                               banner(2640),
                               banner(static_cast<float>(a % 45 + 2100))}));
}

TEST(SelectDraw, PageBrowserMarksCategoriesOneAndThree) {
    SelectRig rig;
    rig.unlock_all = true;
    rig.start(3, 2, 4);
    rig.open_songs();
    // Only the category changes between draws; the same screen is drawn four times.
    for (int32_t category : {0, 1, 2, 3}) {
        SCOPED_TRACE(category);
        rig.screen.category = category;
        const auto quads = draw(rig);
        const DrawnQuad* mark = find_sprite_quad(quads, 59);
        if (category == 1 || category == 3) {
            ASSERT_NE(mark, nullptr);
            EXPECT_FLOAT_EQ(mark->x0, 303);
            EXPECT_FLOAT_EQ(mark->y0, 180);
        } else {
            EXPECT_EQ(mark, nullptr);
        }
    }
}

// "FREE PLAY" stands in the small form (8-pixel glyphs) on the first stage and in the normal
// form (16-pixel glyphs) from the second on.
TEST(SelectDraw, FreePlayTextGrowsFromTheSecondStage) {
    constexpr int32_t font_id = 77;
    struct Case {
        int32_t stage;
        float glyph_height;
    } const cases[] = {{1, 8}, {2, 16}, {3, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        SelectRig rig;
        // Registered before start with its own id, so its glyph quads can be picked out from the
        // rest.
        test::add_texture(rig.assets, "hfont1", font_id, 256, 256);
        rig.start(1, c.stage, 0);
        if (c.stage == 1) {
            rig.step(2);  // the mode select browses
        } else {
            rig.open_songs();
        }
        const auto quads = draw(rig);
        // The first glyph of the font is enough, since its height tells the size.
        const auto glyph = std::find_if(quads.begin(), quads.end(), [](const DrawnQuad& q) { return q.texture == font_id; });
        ASSERT_NE(glyph, quads.end());
        EXPECT_FLOAT_EQ(glyph->y1 - glyph->y0, c.glyph_height);
    }
}

TEST(SelectDraw, TitleCardTilesAndItsHundredSteps) {
    SelectRig rig;
    rig.start(1, 2, 0);
    rig.open_songs();
    rig.tap(test::up_left);
    rig.tap(test::up_left);
    // Forty steps after the second tap reach the leaving state, because the choice takes effect 30
    // steps after confirming.
    rig.step(40);
    ASSERT_EQ(rig.screen.state, select_state_leaving);
    // Clears the pending events, so the title card's own event can later be checked alone.
    rig.events();
    // Drops the two-character tile suffix of the first name, so tiles 1..4 can be registered under
    // the same stem.
    const std::string title = title_tile_names(rig.screen)[0].substr(0, title_tile_names(rig.screen)[0].size() - 2);
    for (int32_t tile = 1; tile <= 4; ++tile) test::add_texture(rig.assets, "title/" + title + "_" + std::to_string(tile), 90 + tile, 256, 256);

    // Without the fifth tile: four quads and the right-hand strip stays empty.
    rig.screen.show_title_card(rig.assets);
    EXPECT_EQ(rig.screen.state, select_state_title_card);
    auto quads = draw(rig);
    // Only the four tiles are drawn, with no background or other layers.
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[3].texture, 94);
    EXPECT_FLOAT_EQ(quads[3].x0, 256);
    EXPECT_FLOAT_EQ(quads[3].y1, 480);
    // Tile 4 reaches the bottom edge at 480 and uses only its top 224 rows, 224/256 of the
    // texture.
    EXPECT_NEAR(quads[3].v1, 224.0f / 256.0f, 0.01);

    test::add_texture(rig.assets, "title/" + title + "_5", 95, 256, 256);
    rig.screen.show_title_card(rig.assets);
    quads = draw(rig);
    // The fifth tile adds two quads, an upper and a lower part, to the four.
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_FLOAT_EQ(quads[5].x0, 512);
    EXPECT_FLOAT_EQ(quads[5].y0, 256);
    EXPECT_NEAR(quads[5].u0, 0.5f, 0.01);  // the lower part stands in the tile's right half
    EXPECT_NEAR(quads[5].u1, 1.0f, 0.01);

    // The card lasts 100 steps: the first 99 give no event and the 100th ends it.
    rig.step(99);
    EXPECT_TRUE(rig.events().empty());
    rig.step();
    EXPECT_EQ(rig.screen.state, select_state_done);
    EXPECT_EQ(rig.events(), std::vector<int32_t>{select_event_title_done});
    // The done state still draws the card.
    EXPECT_EQ(draw(rig).size(), 6u);
    rig.step(50);
    // The done event is sent only once.
    EXPECT_TRUE(rig.events().empty());
}

}  // namespace
}  // namespace kro
