// The evaluation screen: count-up timing, states, sounds and what it draws.

#include <gtest/gtest.h>

#include <vector>

#include "play/evaluation_screen.h"
#include "support/drawn_quads.h"

namespace kro {
namespace {

using test::drawn_quads;
using test::drawn_textures;
using test::sheet_frame_id;

// Texture id of the digit sheet, used to pick its quads out of a draw list.
constexpr int32_t dec2_id = 9;

// A played result with the given Perfect count, grade letter and score; every other count stays at
// its default.
StageResult played(int32_t perfect, char letter = 'A', int32_t score = 0) {
    StageResult r;
    r.played = true;
    r.perfect = perfect;
    r.grade_letter = letter;
    r.score = score;
    return r;
}

// Assets for the drawing tests: the game screen sheet and a 256 by 256 dec2 digit texture.
AssetLibrary screen_assets() {
    AssetLibrary library;
    test::add_game_screen_sheet(library, 120);
    test::add_texture(library, "dec2", dec2_id, 256, 256);
    return library;
}

// Copies the events so each call sees everything queued so far.
std::vector<SoundEvent> sounds_of(const EvaluationScreen& screen) { return screen.sounds.events; }

void run_steps(EvaluationScreen& screen, int32_t steps) {
    for (int32_t i = 0; i < steps; ++i) screen.step();
}

// Row 0 counts up from step 1 and shows 200 at step 200. The next row starts 21 steps after its
// predecessor's last count, at step 221, and plays slot 8 on voice 1 as the second sound.
TEST(EvaluationScreen, CountsUpOnePerStepThenWaitsTwentyOne) {
    EvaluationScreen screen = start_evaluation({played(200), StageResult{}}, AssetLibrary{}, false, false, false);
    run_steps(screen, 1);
    EXPECT_EQ(screen.shown[0][0], 1);
    run_steps(screen, 199);
    EXPECT_EQ(screen.shown[0][0], 200);
    run_steps(screen, 20);
    EXPECT_FALSE(screen.row_started[1]);
    run_steps(screen, 1);
    EXPECT_TRUE(screen.row_started[1]);
    EXPECT_EQ(screen.row_start[1], 221);
    ASSERT_EQ(sounds_of(screen).size(), 2u);
    EXPECT_EQ(sounds_of(screen)[1].slot, 8);
    EXPECT_EQ(sounds_of(screen)[1].voice, 1);
}

TEST(EvaluationScreen, StatesOfAGameThatGoesOn) {
    EvaluationScreen screen = start_evaluation({played(0), StageResult{}}, AssetLibrary{}, false, false, false);
    // Six empty rows, each 21 steps: the count-up ends on step 6 x 21 + 1.
    run_steps(screen, 126);
    EXPECT_EQ(screen.state, EvaluationState::count_up);
    run_steps(screen, 1);
    EXPECT_EQ(screen.state, EvaluationState::pause);
    // After the count-up, 30 steps of pause lead to the grade state with slot 9 on voice 2. Grade
    // lasts 181 steps, and in a game that goes on, view_time stays at 240.
    EXPECT_EQ(screen.count_up_end, 127);
    run_steps(screen, 30);
    EXPECT_EQ(screen.state, EvaluationState::grade);
    EXPECT_EQ(sounds_of(screen).back().slot, 9);
    EXPECT_EQ(sounds_of(screen).back().voice, 2);
    run_steps(screen, 180);
    EXPECT_EQ(screen.state, EvaluationState::grade);
    run_steps(screen, 1);
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(screen.view_time, 240);
}

// When the game is over, the grade is followed by a fade in which view_time runs on from 240, one
// per step. fade_alpha falls 0.02 per step from 1, so it is 0.8 after 10 steps and 0 by step 50.
TEST(EvaluationScreen, AGameThatIsOverFadesAndMovesTheGameView) {
    EvaluationScreen screen = start_evaluation({played(0), StageResult{}}, AssetLibrary{}, true, false, false);
    run_steps(screen, 127 + 30 + 181);
    ASSERT_EQ(screen.state, EvaluationState::fade);
    run_steps(screen, 10);
    EXPECT_EQ(screen.view_time, 250);
    EXPECT_NEAR(screen.fade_alpha, 0.8f, 1e-5);
    run_steps(screen, 171);
    EXPECT_EQ(screen.view_time, 421);
    EXPECT_FLOAT_EQ(screen.fade_alpha, 0);
    EXPECT_FLOAT_EQ(screen.view_alpha, 1);
    run_steps(screen, 1);  // the view starts to fade after the 180th step
    // view_alpha then also falls 0.02 per step.
    EXPECT_NEAR(screen.view_alpha, 0.98f, 1e-5);
    int32_t steps = 182;
    // The 300-step cap keeps a screen that never finishes from looping forever; steps counts fade
    // steps.
    while (!screen.finished() && steps < 300) {
        screen.step();
        ++steps;
    }
    EXPECT_TRUE(screen.finished());
    EXPECT_EQ(screen.view_time, 240 + steps);
    EXPECT_LT(screen.view_alpha, 0.05f);
}

// A press by a player who did not play is ignored. A press by one who did ends the count-up on the
// next step, after that step has counted.
TEST(EvaluationScreen, SkipOnlyByAPlayerWhoPlayedDuringTheCountUp) {
    EvaluationScreen screen = start_evaluation({played(100), StageResult{}}, AssetLibrary{}, false, false, false);
    run_steps(screen, 5);
    screen.press(1);  // player 2 did not play
    run_steps(screen, 1);
    EXPECT_EQ(screen.state, EvaluationState::count_up);
    screen.press(0);
    run_steps(screen, 1);
    EXPECT_EQ(screen.state, EvaluationState::pause);
    EXPECT_EQ(screen.shown[0][0], 7);  // the step counted before it ended
    // Once past the count-up, a press no longer sets skip.
    screen.skip = false;
    screen.press(0);
    EXPECT_FALSE(screen.skip);
}

// tick steps on its first call and then on every fourth, so on calls 1 and 5.
TEST(EvaluationScreen, TicksStepOnEveryFourth) {
    EvaluationScreen screen = start_evaluation({played(50), StageResult{}}, AssetLibrary{}, false, false, false);
    screen.tick();
    EXPECT_EQ(screen.frames, 1);  // the first tick steps
    for (int i = 0; i < 3; ++i) screen.tick();
    EXPECT_EQ(screen.frames, 1);
    screen.tick();
    EXPECT_EQ(screen.frames, 2);
}

// Once in the grade state, nothing sounds for 61 steps; after that come voice 3 and then voice 6.
// Only the B and D pair and the F and F pair here produce sounds; a pair with S, a single player
// and versus play stay silent.
TEST(EvaluationScreen, GradeVoiceTable) {
    struct Case {
        const char* name;
        StageResult p1, p2;
        bool versus;
        std::vector<int32_t> slots;  // voice 3 then voice 6
    };
    const Case cases[] = {
        {"B and S: S has no voice", played(0, 'B'), played(0, 'S'), false, {}},
        {"B and D", played(0, 'B'), played(0, 'D'), false, {11, 24}},
        {"F and F", played(0, 'F'), played(0, 'F'), false, {14, 27}},
        {"one player", played(0, 'B'), StageResult{}, false, {}},
        {"versus", played(0, 'B'), played(0, 'D'), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EvaluationScreen screen = start_evaluation({c.p1, c.p2}, AssetLibrary{}, false, c.versus, false);
        run_steps(screen, 127 + 30);
        ASSERT_EQ(screen.state, EvaluationState::grade);
        const size_t before = sounds_of(screen).size();
        run_steps(screen, 61);
        EXPECT_EQ(sounds_of(screen).size(), before);
        run_steps(screen, 100);
        std::vector<int32_t> slots;
        for (size_t i = before; i < sounds_of(screen).size(); ++i) {
            slots.push_back(sounds_of(screen)[i].slot);
            EXPECT_EQ(sounds_of(screen)[i].voice, slots.size() == 1 ? 3 : 6);
        }
        EXPECT_EQ(slots, c.slots);
    }
}

// The last flag hides the screen: it is finished at once, builds no sprites and draws no vertices.
TEST(EvaluationScreen, HiddenIsDoneAtOnceAndDrawsNothing) {
    EvaluationScreen screen = start_evaluation({played(5), played(5)}, screen_assets(), false, true, true);
    EXPECT_TRUE(screen.finished());
    EXPECT_TRUE(screen.sprites.empty());
    DrawList list;
    screen.draw(list);
    EXPECT_TRUE(list.vertices_2d.empty());
}

TEST(EvaluationScreen, DrawsTheCountUp) {
    EvaluationScreen screen =
        start_evaluation({played(12, 'A', 1234567), StageResult{}}, screen_assets(), false, false, false);
    run_steps(screen, 11);  // row 0 started on step 1 and shows 11
    DrawList list;
    screen.draw(list);
    const auto quads = drawn_quads(list);
    std::vector<int32_t> expected;
    // Draw order: frames 107..114, the four header frames, score frame 53, seven score digits for
    // 1234567, label frame 102, then three digits for the count 11 shown as "011".
    for (int32_t n = 107; n <= 114; ++n) expected.push_back(sheet_frame_id(n));
    for (int32_t n : {103, 104, 106, 105}) expected.push_back(sheet_frame_id(n));
    expected.push_back(sheet_frame_id(53));
    expected.insert(expected.end(), 7, dec2_id);
    expected.push_back(sheet_frame_id(102));
    expected.insert(expected.end(), 3, dec2_id);
    ASSERT_EQ(drawn_textures(list), expected);

    // The header slides: sprite 103 is 25 - previous slide (20) above its place, 105 below.
    EXPECT_FLOAT_EQ(quads[8].y0, test::sheet_frame_y(103) - 5);
    EXPECT_FLOAT_EQ(quads[11].y0, test::sheet_frame_y(105) + 5);
    // The score's second digit "2": cell 2 of the score grid, at x 24 + 25, y 420, 32 x 35.
    const test::DrawnQuad& score_digit = quads[14];
    EXPECT_FLOAT_EQ(score_digit.x0, 24 + 25);
    EXPECT_FLOAT_EQ(score_digit.y0, 420);
    EXPECT_FLOAT_EQ(score_digit.y1, 455);
    // With 32-pixel cells, eight to a row of the 256-pixel texture, cell 2 starts at u 64; the
    // half-texel offset gives 64.5 / 256.
    EXPECT_FLOAT_EQ(score_digit.u0, 64.5f / 256);
    // The row fades in over 20 steps: 10 steps old, alpha 0.5; "011" from the second digit set
    // (digit d in cell d + 10), at x 73 + 25 per digit, y 97, 32 x 39.
    const test::DrawnQuad& label = quads[20];
    EXPECT_FLOAT_EQ(label.colour.a, 0.5f);
    const test::DrawnQuad& zero = quads[21];
    EXPECT_FLOAT_EQ(zero.x0, 73);
    EXPECT_FLOAT_EQ(zero.y0, 97);
    EXPECT_FLOAT_EQ(zero.y1, 97 + 39);
    // Digit 0 in cell 10 is row 1, column 2 of the grid: u 64, v 39, each plus half a texel.
    EXPECT_FLOAT_EQ(zero.u0, (64 + 0.5f) / 256);
    EXPECT_FLOAT_EQ(zero.v0, (39 + 0.5f) / 256);
    EXPECT_FLOAT_EQ(quads[22].x0, 98);
    EXPECT_FLOAT_EQ(quads[22].u0, (96 + 0.5f) / 256);  // digit 1: cell 11
    EXPECT_FLOAT_EQ(zero.colour.a, 0.5f);
}

TEST(EvaluationScreen, CountRowsInTheirPlaces) {
    // Both players play with nothing to count, so after 127 + 31 steps every row is drawn in place
    // with a zero count.
    EvaluationScreen screen = start_evaluation({played(0), played(0)}, screen_assets(), false, false, false);
    run_steps(screen, 127 + 31);
    ASSERT_EQ(screen.state, EvaluationState::grade);
    DrawList list;
    screen.draw(list);
    // Each row's first digit: player 1 at x 73, player 2 at x 490, on the row's own line.
    std::vector<float> rows_1, rows_2;
    for (const test::DrawnQuad& q : drawn_quads(list)) {
        if (q.texture != dec2_id) continue;
        if (q.x0 == 73) rows_1.push_back(q.y0);
        if (q.x0 == 490) rows_2.push_back(q.y0);
    }
    // The six count lines are shared by both players; only the x differs.
    const std::vector<float> lines{97, 145, 196, 244, 292, 340};
    EXPECT_EQ(rows_1, lines);
    EXPECT_EQ(rows_2, lines);
}

TEST(EvaluationScreen, GradeLettersAndVersusMarks) {
    struct Case {
        const char* name;
        StageResult p1, p2;
        bool versus;
        std::vector<int32_t> marks;
    };
    // The last quads drawn are the marks, offset here from frame 0 of the sheet: letters S 85, F
    // 87, D 88, C 82. In versus play the leader gets 77 and 78 or 79 and 76, and a level score
    // gets the single frame 75.
    const Case cases[] = {
        {"letters S and F", played(0, 'S'), played(0, 'F'), false, {85, 87}},
        {"letters D, player 2 only", StageResult{}, played(0, 'D'), false, {88}},
        {"letter C", played(0, 'C'), StageResult{}, false, {82}},
        {"versus, player 1 ahead", played(0, 'A', 300), played(0, 'A', 200), true, {77, 78}},
        {"versus, player 2 ahead", played(0, 'A', 200), played(0, 'A', 300), true, {79, 76}},
        {"versus, level", played(0, 'A', 300), played(0, 'A', 300), true, {75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EvaluationScreen screen = start_evaluation({c.p1, c.p2}, screen_assets(), false, c.versus, false);
        run_steps(screen, 127 + 31);
        ASSERT_EQ(screen.state, EvaluationState::grade);
        DrawList list;
        screen.draw(list);
        const auto quads = drawn_quads(list);
        std::vector<int32_t> marks;
        for (size_t i = quads.size() - c.marks.size(); i < quads.size(); ++i) {
            marks.push_back(quads[i].texture - sheet_frame_id(0));
            EXPECT_FLOAT_EQ(quads[i].colour.a, 0.4f);
            EXPECT_FLOAT_EQ(quads[i].colour.r, 0);
        }
        EXPECT_EQ(marks, c.marks);
        // No score frames in versus play.
        const auto ids = drawn_textures(list);
        // The score frame also needs player 1 to have played.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), sheet_frame_id(53)) > 0, !c.versus && c.p1.played);
    }
}

TEST(EvaluationScreen, FadeDarkensTheScreenOfAGameThatIsOver) {
    EvaluationScreen screen = start_evaluation({played(0), StageResult{}}, screen_assets(), true, false, false);
    // After 25 fade steps fade_alpha is 1 - 25 x 0.02 = 0.5, and the first quad's red drops to
    // that level while staying opaque.
    run_steps(screen, 127 + 30 + 181 + 25);
    ASSERT_EQ(screen.state, EvaluationState::fade);
    DrawList list;
    screen.draw(list);
    const auto quads = drawn_quads(list);
    EXPECT_NEAR(quads[0].colour.r, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(quads[0].colour.a, 1);
}

}  // namespace
}  // namespace kro
