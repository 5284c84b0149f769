// The attract sequence and the help screen as drawn: animation layers with their fades, the intro
// movie frame under its raster, the overlay and the build date.

#include <gtest/gtest.h>

#include <vector>

#include "screens/attract_sequence.h"
#include "screens/glyph_quads.h"
#include "screens/help_screen.h"
#include "support/drawn_quads.h"

namespace kro {
namespace {

using test::DrawnQuad;

constexpr int32_t logo_id = 21;
constexpr int32_t title_id = 22;
constexpr int32_t help_id = 23;
// A Texture here is an id, a width and a height. The 2560 × 2280 intro sheet holds 16 columns by
// 19 rows of 160 × 120 movie frames.
constexpr Texture intro{11, 2560, 2280};
constexpr Texture white{12, 2, 2};
constexpr Texture font{13, 256, 256};

// A document of one texture layer shown in white from tick 0 to 100000.
BgaDocument one_layer(const char* source, const char* image) {
    // Both keys match except for tick, so the layer stays white, opaque and at scale 1 for the
    // whole span.
    BgaDocument document;
    document.source = source;
    document.ok = true;
    BgaKey key;
    key.scale = 1.0f;
    key.red = key.green = key.blue = key.alpha = 1.0f;
    key.visible = true;
    BgaKey end = key;
    end.tick = 100000.0f;
    document.layers.push_back(BgaLayer{0, image, {key, end}});
    return document;
}

// The sheet is added with 40 frames, which is why sheet_sprites accepts numbers 0 to 39.
AssetLibrary full_library() {
    AssetLibrary library;
    test::add_game_screen_sheet(library, 40);
    test::add_texture(library, "telvorin/logo", logo_id);
    test::add_texture(library, "start/title", title_id);
    test::add_texture(library, "help/page", help_id);
    set_texture(library, "intro", intro);
    set_texture(library, "white", white);
    set_texture(library, "hfont1", font);
    return library;
}

struct DrawnAttract {
    BgaDocument logo = one_layer("telvorin", "logo.tga");
    BgaDocument title = one_layer("start", "title.tga");
    CoinState coins;
    AttractSequence sequence;
    DrawList list;

    DrawnAttract(const AssetLibrary& library, int32_t price, int32_t coin_count) {
        coins.coins_per_credit = price;
        coins.coins = coin_count;
        sequence.start(logo, title, library, &coins, MachineSettings{});
    }
    void step(int32_t count) {
        // One step is four ticks, matching the step helper in the sequence tests.
        for (int32_t i = 0; i < 4 * count; ++i) sequence.tick();
    }
    std::vector<DrawnQuad> draw() {
        // The list is cleared first, so each call returns only the quads of that frame.
        clear_draw_list(list);
        sequence.draw(list);
        return test::drawn_quads(list);
    }
};

// Step 400 falls inside the logo fade, which starts at step 365. The fade scales the colour
// channels, not alpha, so the layer darkens instead of turning see-through.
TEST(AttractDraw, LogoFadesWithTheLogoAlpha) {
    DrawnAttract a(full_library(), 5, 0);
    EXPECT_TRUE(a.sequence.missing_assets.empty());
    a.step(400);
    const std::vector<DrawnQuad> quads = a.draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, logo_id);
    EXPECT_LT(a.sequence.logo_alpha, 1.0f);
    EXPECT_EQ(quads[0].colour.r, a.sequence.logo_alpha);  // the fade darkens the layer
    EXPECT_EQ(quads[0].colour.a, 1.0f);
}

TEST(AttractDraw, MovieFrameUnderTheLineRaster) {
    DrawnAttract a(full_library(), 5, 0);
    // 425 steps reach the movie, and the movie advances one frame every second step.
    a.step(425 + 2 * 37);
    ASSERT_EQ(a.sequence.state, attract_state_movie);
    ASSERT_EQ(a.sequence.movie_frame, 37);
    const std::vector<DrawnQuad> quads = a.draw();
    // One frame quad, then 240 horizontal lines (one for every second row of 480) and 160 vertical
    // lines (one for every fourth column of 640).
    ASSERT_EQ(quads.size(), 1u + 240u + 160u);
    // Frame 37: column 5, row 2 of the 160 x 120 grid, over the whole screen.
    const DrawnQuad& frame = quads[0];
    EXPECT_EQ(frame.texture, intro.id);
    EXPECT_EQ(frame.x0, 0.0f);
    EXPECT_EQ(frame.y0, 0.0f);
    EXPECT_EQ(frame.x1, 640.0f);
    EXPECT_EQ(frame.y1, 480.0f);
    // Frame 37 = 2 × 16 + 5. Its texels are inset by half a texel on each side: 5 × 160 + 0.5 =
    // 800.5 to 800 + 160 − 0.5 = 959.5, and rows 240.5 to 359.5.
    EXPECT_FLOAT_EQ(frame.u0, 800.5f / 2560.0f);
    EXPECT_FLOAT_EQ(frame.u1, 959.5f / 2560.0f);
    EXPECT_FLOAT_EQ(frame.v0, 240.5f / 2280.0f);
    EXPECT_FLOAT_EQ(frame.v1, 359.5f / 2280.0f);
    for (size_t i = 1; i < quads.size(); ++i) {
        const DrawnQuad& line = quads[i];
        ASSERT_EQ(line.texture, white.id);
        EXPECT_TRUE(test::same_colour(line.colour, Rgba{0, 0, 0, 1}));
        EXPECT_EQ(line.u0, 0.5f);
        EXPECT_EQ(line.v1, 0.5f);
        if (i <= 240) {  // rows first, at y = 1, 3 .. 479
            // Line i = 1 lies at y = 1 and line i = 240 at y = 479.
            EXPECT_EQ(line.y0, static_cast<float>(2 * i - 1));
            EXPECT_EQ(line.x1 - line.x0, 640.0f);
            EXPECT_EQ(line.y1 - line.y0, 1.0f);
        } else {  // then columns at x = 3, 7 .. 639
            // Line i = 241 lies at x = 3 and line i = 400 at x = 3 + 4 × 159 = 639.
            EXPECT_EQ(line.x0, static_cast<float>(3 + 4 * (i - 241)));
            EXPECT_EQ(line.x1 - line.x0, 1.0f);
            EXPECT_EQ(line.y1 - line.y0, 480.0f);
        }
    }
}

TEST(AttractDraw, TitleWithOverlayAndBuildDate) {
    // With price 1 and one coin a credit is available, so the title is reached on the first step.
    DrawnAttract a(full_library(), 1, 1);
    a.step(1);
    ASSERT_EQ(a.sequence.state, attract_state_title);
    const std::vector<DrawnQuad> quads = a.draw();
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].texture, title_id);
    EXPECT_EQ(quads[0].colour.r, 1.0f);
    // The credit line: sprite 32 and a dec2-less digit (no dec2 texture), then the start prompts.
    EXPECT_EQ(quads[1].texture, test::sheet_frame_id(32));
    const std::vector<test::Glyph> glyphs = test::glyphs_of(a.list, font, 32);
    const std::vector<test::TextRun> runs = test::text_runs(glyphs, 7.0f, 28, 1.0f);
    ASSERT_EQ(runs.size(), 1u);
    // The build date is the only run of text found in the font glyphs, placed at x −1, y 471.
    EXPECT_EQ(runs[0].text, "Feb 28 2000");
    EXPECT_EQ(runs[0].x, -1.0f);
    EXPECT_EQ(runs[0].y, 471.0f);
    EXPECT_EQ(glyphs[1].quad.y0, 472.0f);  // a small lower-case letter sits one pixel lower
    EXPECT_EQ(glyphs[1].quad.y1 - glyphs[1].quad.y0, 8.0f);
    // The date is drawn last, on top of the title and the credit line.
    EXPECT_EQ(quads.back().texture, font.id);
}

// The game-screen sprites a frame shows, by number.
std::vector<int32_t> sheet_sprites(const std::vector<DrawnQuad>& quads) {
    std::vector<int32_t> numbers;
    for (const DrawnQuad& q : quads) {
        const int32_t n = q.texture - test::sheet_frame_id(0);
        if (n >= 0 && n < 40) numbers.push_back(n);
    }
    return numbers;
}

TEST(AttractDraw, TitlePromptsFollowWhoHasJoined) {
    DrawnAttract a(full_library(), 1, 2);  // two credits: the join window stays open after one joins
    a.step(1);
    EXPECT_EQ(sheet_sprites(a.draw()), (std::vector<int32_t>{32, 28, 27}));  // credit line, both prompts
    a.sequence.press_start(0);
    a.step(1);
    ASSERT_TRUE(a.sequence.joined_1);
    ASSERT_EQ(a.sequence.state, attract_state_title);
    EXPECT_EQ(sheet_sprites(a.draw()), (std::vector<int32_t>{32, 27}));  // only player 2's prompt is left
}

// After the fade starts and three more steps pass, the title is drawn with drawn_alpha, which lags
// one step behind title_alpha and so stays above it.
TEST(AttractDraw, TitleFadeUsesTheAlphaFromBeforeTheLastStep) {
    DrawnAttract a(full_library(), 1, 0);
    while (!a.sequence.fading) a.step(1);
    a.step(3);
    const std::vector<DrawnQuad> quads = a.draw();
    EXPECT_EQ(quads[0].texture, title_id);
    EXPECT_EQ(quads[0].colour.r, a.sequence.drawn_alpha);
    EXPECT_GT(a.sequence.drawn_alpha, a.sequence.title_alpha);
}

// In free play both presses start the game, and the game state draws nothing. With an empty
// library, missing_assets lists only the two animation textures, in the order logo then title.
// Setting the state and frame by hand checks that a title with no texture also draws nothing.
TEST(AttractDraw, LeftStatesAndMissingTexturesDrawNothing) {
    DrawnAttract a(full_library(), 0, 0);
    a.step(1);
    a.sequence.press_start(0);
    a.sequence.press_start(1);
    a.step(1);
    ASSERT_EQ(a.sequence.state, attract_state_game);
    EXPECT_TRUE(a.draw().empty());

    DrawnAttract bare(AssetLibrary{}, 5, 0);
    EXPECT_EQ(bare.sequence.missing_assets, (std::vector<std::string>{"telvorin/logo", "start/title"}));
    EXPECT_TRUE(bare.draw().empty());
    bare.step(430);
    ASSERT_EQ(bare.sequence.state, attract_state_movie);
    EXPECT_TRUE(bare.draw().empty());  // no movie frame without "intro", no raster without "white"
    bare.sequence.movie_frame = 303;
    bare.sequence.state = attract_state_title;
    EXPECT_TRUE(bare.draw().empty());
}

// The first ten steps (40 ticks) draw only the animation layer; the first tick of step 11 adds the
// overlay.
TEST(HelpDraw, AnimationThenTheOverlayAfterTenSteps) {
    const BgaDocument document = one_layer("help", "page.tga");
    CoinState coins;
    coins.coins_per_credit = 2;
    coins.coins = 0;
    HelpScreen help;
    help.start(document, full_library(), &coins, 1);
    DrawList list;
    for (int i = 0; i < 4 * 10; ++i) help.tick();
    help.draw(list);
    EXPECT_EQ(test::drawn_textures(list), (std::vector<int32_t>{help_id}));
    help.tick();
    clear_draw_list(list);
    help.draw(list);
    const std::vector<int32_t> textures = test::drawn_textures(list);
    ASSERT_GT(textures.size(), 1u);
    EXPECT_EQ(textures[1], test::sheet_frame_id(32));  // the credit line
    // Fading: the layer darkens; below zero it is drawn black, not negative.
    help.alpha = -0.01f;
    clear_draw_list(list);
    help.draw(list);
    // The negative alpha is clamped, so the colour channel comes out as 0.
    EXPECT_EQ(test::drawn_quads(list)[0].colour.r, 0.0f);
}

}  // namespace
}  // namespace kro
