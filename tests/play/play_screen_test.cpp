// The play screen drawn from a session's state, read back from the draw list with a synthetic
// sprite sheet whose every frame has a texture id of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "play/play_session.h"
#include "support/bga_keys.h"
#include "support/drawn_quads.h"
#include "play/session_fixtures.h"

namespace kro {
namespace {

using test::drawn_quads;
using test::drawn_textures;
using test::sheet_frame_id;

// Arrow slot s (2..7) has texture id 200 + s.
constexpr int32_t arrow_id(int32_t slot) { return 200 + slot; }
constexpr int32_t dec2_id = 9, dec4_id = 10, white_id = 11;

AssetLibrary screen_library() {
    AssetLibrary library;
    for (int32_t i = 0; i < 6; ++i) {
        test::add_texture(library, "arrow0" + std::to_string(i + 1), arrow_id(i + 2), 210, 210);
    }
    test::add_texture(library, "dec2", dec2_id, 256, 256);
    test::add_texture(library, "dec4", dec4_id, 256, 256);
    test::add_texture(library, "white", white_id, 1, 1);
    test::add_game_screen_sheet(library, 115);
    return library;
}

// A 120 bpm chart with two rows per beat whose row 0 falls at one second of session time.
PlaySession session_for(std::vector<std::pair<int32_t, uint16_t>> rows, PlaySettings settings = test::single_settings()) {
    return test::start_session(test::make_chart(120, 2, std::move(rows)), settings, screen_library());
}

std::vector<test::DrawnQuad> quads_with(const DrawList& list, int32_t texture) {
    std::vector<test::DrawnQuad> found;
    for (const test::DrawnQuad& q : drawn_quads(list)) {
        if (q.texture == texture) found.push_back(q);
    }
    return found;
}

// Quads drawn from any arrow texture.
std::vector<test::DrawnQuad> arrow_quads(const DrawList& list) {
    std::vector<test::DrawnQuad> found;
    for (const test::DrawnQuad& q : drawn_quads(list)) {
        if (q.texture >= arrow_id(2) && q.texture <= arrow_id(7)) found.push_back(q);
    }
    return found;
}

TEST(PlayScreen, ArrowsScrollAtEachPlayersSpeed) {
    PlaySettings settings = test::single_settings();
    settings.options_1 = 0x10;  // 60 pixels per row with two rows per beat
    PlaySession session = session_for({{1, 0b00010}, {2, 0b00100}, {20, 0b00001}}, settings);
    ASSERT_EQ(session.pixels_per_row[0], 60);
    DrawList list;
    session.draw_arrows(list, 1.0);  // chart position: row 0
    auto arrows = arrow_quads(list);
    ASSERT_EQ(arrows.size(), 2u);  // row 20 is far below the screen
    EXPECT_FLOAT_EQ(arrows[0].x0, 80);  // up-left lane of player 1
    EXPECT_FLOAT_EQ(arrows[0].y0, 95);
    EXPECT_FLOAT_EQ(arrows[1].x0, 128);
    EXPECT_FLOAT_EQ(arrows[1].y0, 155);
    // Half a row later (a row is 1/4 s) everything is 30 pixels higher.
    DrawList later;
    session.draw_arrows(later, 1.0 + 0.125);
    EXPECT_FLOAT_EQ(arrow_quads(later)[0].y0, 95 - 30);
}

TEST(PlayScreen, ArrowImagesByLaneAndStep) {
    PlaySession session = session_for({{1, 0b11111}});
    DrawList list;
    session.phase = -3;  // before the start: (phase + 3) taken unsigned gives step 0
    session.draw_arrows(list, 1.0);
    auto arrows = arrow_quads(list);
    ASSERT_EQ(arrows.size(), 5u);
    // Step 0: corner lanes slot 2 cell 8, upper lanes slot 2 cell 3, centre slot 4 cell 6.
    const int32_t slots[5] = {2, 2, 4, 2, 2};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arrows[static_cast<size_t>(i)].texture, arrow_id(slots[i]));
        EXPECT_FLOAT_EQ(arrows[static_cast<size_t>(i)].x1 - arrows[static_cast<size_t>(i)].x0, 69);
    }
    // Cells are 70 x 70 in rows of three; orientation turns the lanes 0, 3 and 4, so read the
    // centre lane (orientation 0): cell 6 at (0, 140).
    EXPECT_FLOAT_EQ(arrows[2].u0, 0.5f / 210);
    EXPECT_FLOAT_EQ(arrows[2].v0, 140.5f / 210);
    // The down-left lane is turned a quarter counter-clockwise: its top-left corner shows the
    // source's top-right texel of cell 8 (140, 140)-(209, 209).
    EXPECT_FLOAT_EQ(arrows[0].u0, 208.5f / 210);
    EXPECT_FLOAT_EQ(arrows[0].v0, 140.5f / 210);

    session.phase = 1;  // step 4
    DrawList later;
    session.draw_arrows(later, 1.0);
    arrows = arrow_quads(later);
    EXPECT_EQ(arrows[2].texture, arrow_id(4));
    EXPECT_FLOAT_EQ(arrows[2].v0, 70.5f / 210);  // centre cell 4 at (70, 70)
    EXPECT_FLOAT_EQ(arrows[2].u0, 70.5f / 210);
}

TEST(PlayScreen, JudgedRowsAndArrowOptions) {
    PlaySession session = session_for({{1, 0b00010}, {2, 0b00010}, {3, 0b00010}, {4, 0b00010}});
    session.rows[0].grade[0] = Grade::perfect;  // gone at once
    session.rows[1].grade[0] = Grade::good;     // keeps scrolling
    session.rows[3].grade[0] = Grade::great;    // gone at once
    DrawList list;
    session.draw_arrows(list, 1.0);
    auto arrows = arrow_quads(list);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_FLOAT_EQ(arrows[0].y0, 35 + 2 * 30);

    PlaySettings settings = test::single_settings();
    settings.options_1 = 0x8000 | 0x100;  // first row only, fading
    PlaySession first_only = session_for({{4, 0b00010}, {5, 0b00010}}, settings);
    DrawList faded;
    first_only.draw_arrows(faded, 1.0);
    arrows = arrow_quads(faded);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_FLOAT_EQ(arrows[0].y0, 35 + 4 * 30);  // 155: 73 below the fade line
    EXPECT_NEAR(arrows[0].colour.a, 1 - (228 - 155) * 0.01, 1e-6);
    DrawList far;
    first_only.draw_arrows(far, 2.0);  // y = 155 - 120 = 35: alpha 1 - 1.93 is held at 0
    EXPECT_FLOAT_EQ(arrow_quads(far)[0].colour.a, 0);
    DrawList near_line;
    first_only.draw_arrows(near_line, 0.4375);  // 2.25 rows earlier: y = 222.5, just below the line
    ASSERT_EQ(arrow_quads(near_line).size(), 1u);
    EXPECT_FLOAT_EQ(arrow_quads(near_line)[0].y0, 222.5f);
    EXPECT_NEAR(arrow_quads(near_line)[0].colour.a, 0.945, 1e-6);
}

TEST(PlayScreen, ReceptorsAndFlashes) {
    PlaySession session = session_for({{1, 0b00001}});
    session.drawn_lane_flash[0][1] = LaneFlash{LaneFlashState::hit, 2};
    session.drawn_lane_flash[0][2] = LaneFlash{LaneFlashState::pressed, 20};  // beyond 15: frame 15
    session.beat_flash = 3;
    DrawList list;
    session.draw_receptors(list);
    auto quads = arrow_quads(list);
    ASSERT_EQ(quads.size(), 7u);  // five targets, then two overlays
    // Lanes in the order 2, 0, 1, 4, 3; the centre target from slot 7, the others from slot 3.
    EXPECT_EQ(quads[0].texture, arrow_id(7));
    EXPECT_EQ(quads[1].texture, arrow_id(3));
    // Centre pressed at frame 15: scale 1, at (128, 32) and 69 x 69 again.
    EXPECT_FLOAT_EQ(quads[0].x0, 128);
    EXPECT_FLOAT_EQ(quads[0].y0, 32);
    EXPECT_FLOAT_EQ(quads[0].x1, 128 + 69);
    // Lane 1 hit at frame 2: scale 1.278571, size round(88.22) = 88, x round(80 + 34 - 43.47) = 71,
    // y round(66 - 43.47) = 23.
    EXPECT_FLOAT_EQ(quads[2].x0, 71);
    EXPECT_FLOAT_EQ(quads[2].y0, 23);
    EXPECT_FLOAT_EQ(quads[2].x1 - quads[2].x0, 88);
    // Overlays: centre pressed frame 15 from slot 5 cell 7; lane 1 hit frame 2 from slot 6 cell 0.
    EXPECT_EQ(quads[5].texture, arrow_id(5));
    EXPECT_FLOAT_EQ(quads[5].x0, 128);
    EXPECT_EQ(quads[6].texture, arrow_id(6));
    EXPECT_FLOAT_EQ(quads[6].y0, 32);
    // The beat flash shows the next cell: centre target cell 7 at (70, 140).
    EXPECT_FLOAT_EQ(quads[0].v0, 140.5f / 210);
    EXPECT_FLOAT_EQ(quads[0].u0, 70.5f / 210);
}

TEST(PlayScreen, JudgementWordsAndCombo) {
    struct Case {
        const char* name;
        bool double_play;
        int32_t player;
        Grade grade;
        int32_t word_sprite;
    };
    const Case cases[] = {
        {"player 1 Perfect", false, 0, Grade::perfect, 51}, {"player 1 Miss", false, 0, Grade::miss, 47},
        {"player 2 Great", false, 1, Grade::great, 45},     {"player 2 Bad", false, 1, Grade::bad, 43},
        {"double Good", true, 0, Grade::good, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaySettings settings = test::single_settings();
        settings.double_play = c.double_play;
        PlaySession session = session_for({{1, 0b00001}}, settings);
        session.drawn_judgement[static_cast<size_t>(c.player)] = JudgementDisplay{true, c.grade, 5, 12};
        DrawList list;
        session.draw_judgement(list, c.player);
        const auto quads = drawn_quads(list);
        ASSERT_EQ(quads.size(), 5u);  // the word, the combo label and three digits
        EXPECT_EQ(quads[0].texture, sheet_frame_id(c.word_sprite));
        // The word scaled about its centre (20 x 10 frame): A[5] = 1 and B[5] = 1.333333.
        const bool poor = c.grade == Grade::bad || c.grade == Grade::miss;
        EXPECT_FLOAT_EQ(quads[0].x1 - quads[0].x0, poor ? 20 : 27);
        const int32_t label = c.double_play ? 34 : (c.player == 0 ? 36 : 35);
        EXPECT_EQ(quads[1].texture, sheet_frame_id(label));
        EXPECT_FLOAT_EQ(quads[1].colour.a, 0.5f);
        EXPECT_FLOAT_EQ(quads[1].y0, test::sheet_frame_y(label));  // A[5] = 1: moved by 0
        EXPECT_EQ(quads[2].texture, dec4_id);
        EXPECT_FLOAT_EQ(quads[2].x0, c.double_play ? 246 : (c.player == 0 ? 86 : 406));
        EXPECT_FLOAT_EQ(quads[3].x0 - quads[2].x0, 45);
        EXPECT_FLOAT_EQ(quads[2].y0, 318 - 64);
        EXPECT_FLOAT_EQ(quads[4].u0, (2 % 4 * 64 + 0.5f) / 256);  // "012": digit 2 in cell (128, 0)
    }
    // A combo of 3 or less shows the word alone; a display not active shows nothing.
    PlaySession session = session_for({{1, 0b00001}});
    session.drawn_judgement[0] = JudgementDisplay{true, Grade::perfect, 0, 3};
    DrawList list;
    session.draw_judgement(list, 0);
    EXPECT_EQ(drawn_textures(list), std::vector<int32_t>{sheet_frame_id(51)});
    session.drawn_judgement[0].active = false;
    DrawList none;
    session.draw_judgement(none, 0);
    EXPECT_TRUE(none.vertices_2d.empty());
}

TEST(PlayScreen, LifeBarWidthsAndBlink) {
    struct Case {
        float life;
        float width;
    };
    const Case cases[] = {{15.5f, 92}, {1.5f, 8}, {-3.0f, 8}, {42.0f, 254}, {2.0f, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        PlaySession session = session_for({{1, 0b00001}}, test::single_settings());
        LifeBlink blink;
        session.settings.life_blink = &blink;
        session.players[0].life = c.life;
        DrawList first;
        session.draw_life_bar(first, 0);  // the phase becomes 1: frame and fill
        auto quads = drawn_quads(first);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].texture, sheet_frame_id(74));
        EXPECT_EQ(quads[1].texture, sheet_frame_id(72));
        // Player 1's fill ends at the texture's right edge (64 texels wide).
        EXPECT_FLOAT_EQ(quads[1].x0, test::sheet_frame_x(72) + 64 - c.width);
        EXPECT_FLOAT_EQ(quads[1].x1 - quads[1].x0, c.width);
        EXPECT_FLOAT_EQ(quads[1].u0, (64 - c.width + 0.5f) / 64);
        DrawList second;
        session.draw_life_bar(second, 0);
        EXPECT_EQ(drawn_textures(second), std::vector<int32_t>{sheet_frame_id(74)});
        EXPECT_EQ(blink.phase[0], 0);
    }
    // Player 2's fill starts at the sprite's place and ends at W + source x1 - t.
    PlaySession session = session_for({{1, 0b00001}}, test::single_settings());
    session.players[1].life = 15.5f;
    DrawList list;
    session.draw_life_bar(list, 1);
    const auto quads = drawn_quads(list);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].texture, sheet_frame_id(71));
    EXPECT_FLOAT_EQ(quads[1].x0, test::sheet_frame_x(71));
    EXPECT_FLOAT_EQ(quads[1].x1, test::sheet_frame_x(71) + 92);
    // Life 5.5: t = 32; the source keeps x0 = 0 and ends at 64 + 20 - 32 = 52.
    session.players[1].life = 5.5f;
    DrawList shorter;
    session.draw_life_bar(shorter, 1);
    const test::DrawnQuad fill = drawn_quads(shorter)[1];
    EXPECT_FLOAT_EQ(fill.x1 - fill.x0, 32);
    EXPECT_FLOAT_EQ(fill.u0, 0.5f / 64);
    EXPECT_FLOAT_EQ(fill.u1, 51.5f / 64);
}

TEST(PlayScreen, OptionIcons) {
    struct Case {
        const char* name;
        int32_t player;
        uint32_t options;
        std::vector<std::pair<int32_t, float>> icons;  // sprite and y
    };
    const Case cases[] = {
        {"random and fade", 0, 0x4000 | 0x100, {{55, 150}, {61, 190}}},
        {"double turn and random", 0, 0x80 | 0x4000, {{54, 80}, {55, 120}}},
        {"double turn and speed", 0, 0x80 | 0x20, {{54, 80}, {60, 120}}},
        {"every icon in order", 0, 0x8000 | 0x800 | 0x40 | 0x200 | 0x100 | 0x1000 | 0x2000,
         {{56, 150}, {64, 190}, {60, 230}, {62, 270}, {61, 310}, {63, 350}}},
        {"mirror copy", 0, 0x2000, {{57, 150}}},
        {"player 2's dancer slot stays empty", 1, 0x800 | 0x10, {{60, 190}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaySession session = session_for({{1, 0b00001}});
        (c.player == 0 ? session.settings.options_1 : session.settings.options_2) = c.options;
        DrawList list;
        session.draw_option_icons(list, c.player);
        const auto quads = drawn_quads(list);
        ASSERT_EQ(quads.size(), c.icons.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(quads[i].texture, sheet_frame_id(c.icons[i].first));
            EXPECT_FLOAT_EQ(quads[i].x0, c.player == 0 ? 4 : 600);
            EXPECT_FLOAT_EQ(quads[i].y0, c.icons[i].second);
        }
    }
}

TEST(PlayScreen, StageLabels) {
    struct Case {
        const char* name;
        int32_t stage, stage_number;
        bool double_play;
        uint32_t options_2;
        int32_t sprite;  // -1: none
    };
    const Case cases[] = {
        {"stage 1 of 4", 1, 4, false, 0x1, 22}, {"stage 3 of 4", 3, 4, false, 0x1, 20},
        {"final stage 4", 4, 4, false, 0x1, 17}, {"stage 5 beyond 4", 5, 4, false, 0x1, -1},
        {"double: stage 3 is final", 3, 5, true, 0x5, 17}, {"dancer mode: stage 2 is final", 2, 5, false, 0x801, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaySession session = session_for({{1, 0b00001}});
        session.settings.stage = c.stage;
        session.settings.stage_number = c.stage_number;
        session.settings.double_play = c.double_play;
        session.settings.options_2 = c.options_2;
        DrawList list;
        session.draw_stage_label(list);
        EXPECT_EQ(drawn_textures(list),
                  c.sprite < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{sheet_frame_id(c.sprite)});
    }
}

TEST(PlayScreen, VersusMeter) {
    PlaySettings settings = test::single_settings();
    settings.options_2 = 0x403;
    SessionTotals totals;
    settings.totals = &totals;
    PlaySession session = session_for({{1, 0b00001}}, settings);
    ASSERT_TRUE(session.versus);
    totals.rating = 520;  // the first stage has reset the totals
    session.shown_rating = 450;
    session.beat_flash = 12;  // e = 12 x 84 / 24 = 42
    DrawList list;
    session.draw_versus(list);
    const auto ids = drawn_textures(list);
    ASSERT_GE(ids.size(), 10u);
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.begin() + 6),
              (std::vector<int32_t>{sheet_frame_id(69), sheet_frame_id(70), sheet_frame_id(67), sheet_frame_id(68),
                                    sheet_frame_id(65), sheet_frame_id(66)}));
    const auto bands = quads_with(list, white_id);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_FLOAT_EQ(bands[0].x0, 320);
    EXPECT_FLOAT_EQ(bands[0].x1, 270);
    EXPECT_FLOAT_EQ(bands[0].y0, 20);
    EXPECT_FLOAT_EQ(bands[0].y1, 24);
    EXPECT_FLOAT_EQ(bands[0].colour.a, 0.6f);
    EXPECT_FLOAT_EQ(bands[0].u0, 0.5f);
    EXPECT_FLOAT_EQ(bands[1].x0, 250);
    EXPECT_FLOAT_EQ(bands[1].x1, 208);
    EXPECT_FLOAT_EQ(bands[1].colour.a, 1);
    // The three bands share one batch; the second one's far end (its second vertex) is dimmed.
    const auto band_batch = std::find_if(list.batches_2d.begin(), list.batches_2d.end(),
                                         [](const DrawBatch& b) { return b.texture_id == white_id; });
    ASSERT_NE(band_batch, list.batches_2d.end());
    EXPECT_FLOAT_EQ(list.vertices_2d[static_cast<size_t>(band_batch->first) + 7].a, 0.3f);
    EXPECT_FLOAT_EQ(bands[2].x0, 290);
    EXPECT_FLOAT_EQ(bands[2].x1, 332);
    // Stage 1 of 2 battle stages: sprite 22 centred on the totals' rating - 180.
    const test::DrawnQuad label = drawn_quads(list).back();
    EXPECT_EQ(label.texture, sheet_frame_id(22));
    EXPECT_FLOAT_EQ(label.x0, 520 - 180 - 10);
    EXPECT_FLOAT_EQ(label.y0, test::sheet_frame_y(22));
}

// A game view whose one layer shows texture "view" (id 300) at x = the time, alpha 0.5 keys.
BgaDocument game_view_document() {
    BgaDocument document;
    document.layers.push_back(
        BgaLayer{0, "view.tga", {test::white_key(0, 0, 0, 0.5f), test::white_key(2000, 2000, 0, 0.5f)}});
    document.ok = true;
    return document;
}

TEST(PlayScreen, WholeFrameOrderEndingsAndDemo) {
    AssetLibrary library = screen_library();
    test::add_texture(library, "view", 300);
    PlaySettings settings = test::single_settings();
    CoinState coins{0, 0, false};
    settings.coins = &coins;
    PlaySession session;
    session.start(test::make_chart(120, 2, {{1, 0b00010}}), BgaDocument{}, game_view_document(), library, settings);

    DrawList list;
    session.draw(list, 0.0);
    auto ids = drawn_textures(list);
    // Targets first, then the arrow, the score, life bar and stage label, then the overlay.
    EXPECT_EQ(ids.front(), arrow_id(7));
    EXPECT_NE(std::find(ids.begin(), ids.end(), sheet_frame_id(53)), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), sheet_frame_id(74)), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 300), ids.end());  // no danger, no ending
    EXPECT_NE(std::find(ids.begin(), ids.end(), sheet_frame_id(22)), ids.end());  // stage 1 of 4
    EXPECT_EQ(session.draw_count, 1);

    // Everyone in danger: the game view at 840 + frames % 300, drawn over the background.
    session.players[0].danger = true;
    session.all_in_danger_frames = 310;
    DrawList danger;
    session.draw(danger, 0.0);
    auto view = quads_with(danger, 300);
    ASSERT_EQ(view.size(), 1u);
    EXPECT_FLOAT_EQ(view[0].x0, 850);
    EXPECT_FLOAT_EQ(view[0].colour.a, 0.5f);

    // Ending everyone out in phase 1, play area hidden: only the game view at display + 240 with
    // the ending alpha darkening it.
    session.players[0].danger = false;
    session.hidden = true;
    session.ending = Ending::everyone_out;
    session.ending_phase = 1;
    session.ending_display = 100;
    session.ending_alpha = 0.25f;
    DrawList out;
    session.draw(out, 0.0);
    view = drawn_quads(out);
    ASSERT_EQ(view.size(), 1u);
    EXPECT_FLOAT_EQ(view[0].x0, 340);
    EXPECT_FLOAT_EQ(view[0].colour.r, 0.25f);
    EXPECT_FLOAT_EQ(view[0].colour.a, 0.5f);

    // Each ending's game view: its time from the display value and whether the ending alpha
    // darkens it.
    struct EndingCase {
        const char* name;
        Ending ending;
        int32_t phase;
        float x, r;
    };
    const EndingCase endings[] = {
        {"everyone out, phase 0", Ending::everyone_out, 0, 610, 1},
        {"everyone out, phase 1", Ending::everyone_out, 1, 250, 0.25f},
        {"failed at the end", Ending::failed_at_end, 0, 10, 0.25f},
        {"cleared", Ending::cleared, 0, 10, 1},
    };
    for (const EndingCase& c : endings) {
        SCOPED_TRACE(c.name);
        session.ending = c.ending;
        session.ending_phase = c.phase;
        session.ending_display = 10;
        DrawList frame;
        session.draw(frame, 0.0);
        view = quads_with(frame, 300);
        ASSERT_EQ(view.size(), 1u);
        EXPECT_FLOAT_EQ(view[0].x0, c.x);
        EXPECT_FLOAT_EQ(view[0].colour.r, c.r);
    }

    // Demo stage: no score, the marks alternate with the draw count.
    settings.demo = true;
    PlaySession demo;
    demo.start(test::make_chart(120, 2, {{1, 0b00010}}), BgaDocument{}, BgaDocument{}, library, settings);
    DrawList even, odd;
    demo.draw(even, 0.0);
    demo.draw(odd, 0.0);
    ids = drawn_textures(even);
    EXPECT_EQ(std::find(ids.begin(), ids.end(), sheet_frame_id(53)), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), sheet_frame_id(22)), ids.end());  // no stage label
    EXPECT_EQ(quads_with(even, sheet_frame_id(14))[0].colour.b, 0.3f);
    EXPECT_EQ(quads_with(odd, sheet_frame_id(15))[0].colour.a, 0.3f);
}

TEST(PlayScreen, TwoPlayersDangerViewAndPanelOrder) {
    AssetLibrary library = screen_library();
    test::add_texture(library, "view", 300);
    PlaySettings settings = test::single_settings();
    settings.options_1 = option_fade;            // icon 61 at x 4
    settings.options_2 = 0x3 | option_turn;      // icon 62 at x 600
    PlaySession session;
    session.start(test::make_chart(120, 2, {{1, 0b00010}}, 0b00001), BgaDocument{}, game_view_document(), library,
                  settings);
    ASSERT_TRUE(session.active[0] && session.active[1]);

    // Player 1 first, each player's life bar (frame, fill) before that player's icons.
    DrawList list;
    session.draw(list, 0.0);
    std::vector<int32_t> panels;
    for (const int32_t id : drawn_textures(list)) {
        for (const int32_t sprite : {74, 72, 61, 73, 71, 62}) {
            if (id == sheet_frame_id(sprite)) panels.push_back(sprite);
        }
    }
    EXPECT_EQ(panels, (std::vector<int32_t>{74, 72, 61, 73, 71, 62}));

    // The danger animation only while every active player is in danger.
    session.players[0].danger = true;
    DrawList one;
    session.draw(one, 0.0);
    EXPECT_TRUE(quads_with(one, 300).empty());
    session.players[1].danger = true;
    DrawList both;
    session.draw(both, 0.0);
    EXPECT_EQ(quads_with(both, 300).size(), 1u);
}

TEST(PlayScreen, SongBackgroundFollowsTheStartOffset) {
    AssetLibrary library = screen_library();
    test::add_texture(library, "song/pic", 301);
    BgaDocument song = game_view_document();
    song.source = "song";
    song.layers[0].name = "pic.tga";
    song.strt = 100;  // 0.6 x 100 = 60 sixtieths earlier
    PlaySession session;
    session.start(test::make_chart(120, 2, {{1, 0b00010}}), song, BgaDocument{}, library, test::single_settings());
    DrawList list;
    session.draw_background(list, 3.0);
    const auto quads = quads_with(list, 301);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].x0, 180 - 60);
    EXPECT_FLOAT_EQ(quads[0].colour.r, 1);
}

}  // namespace
}  // namespace kro
