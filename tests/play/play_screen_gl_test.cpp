// The play screen and the evaluation count-up as Mesa draws them (offscreen), from a synthetic
// library of generated pictures, against stored images.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gl_context.h"
#include "play/evaluation_screen.h"
#include "play/play_session.h"
#include "play/session_fixtures.h"
#include "support/bga_keys.h"
#include "support/stored_image.h"

namespace kro {
namespace {

using test::Rgba8;

// A texture whose texels come from f(x, y).
template <typename F>
Texture generated(int32_t width, int32_t height, F f) {
    std::vector<Rgba8> texels;
    texels.reserve(size_t(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) texels.push_back(f(x, y));
    }
    return test::upload_texture(width, height, texels);
}

// Keeps only the low eight bits, so the colour formulas below wrap instead of overflowing; for
// example slot 7 gives a red of 60 + 7 * 28 = 256, which becomes 0.
uint8_t byte(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }

// Every picture the play and evaluation screens take, made up: arrow sheets of diamonds with a
// white corner mark (so turns show), digit grids of coloured cells, and a game-screen sheet of
// 115 coloured blocks laid out in a grid.
AssetLibrary synthetic_library() {
    AssetLibrary library;
    // Slots 2 to 7 are stored under the names arrow01 to arrow06.
    for (int32_t slot = 2; slot <= 7; ++slot) {
        set_texture(library, "arrow0" + std::to_string(slot - 1), generated(210, 210, [slot](int32_t x, int32_t y) {
            // Each 210 x 210 sheet is a 3 x 3 grid of 70-texel cells numbered row by row; texel
            // (150, 80) is in cell 1 * 3 + 2 = 5 at local (10, 10).
            const int32_t cell = y / 70 * 3 + x / 70, lx = x % 70, ly = y % 70;
            // Texels farther than 33 from the cell centre (35, 35), measured as |dx| + |dy|, are
            // transparent, which leaves a diamond.
            if (std::abs(lx - 35) + std::abs(ly - 35) > 33) return Rgba8{0, 0, 0, 0};
            // The white mark sits in the cell's top-left quarter, so any turn of a cell moves it
            // to another corner.
            if (lx < 28 && ly < 30) return Rgba8{255, 255, 255, 255};
            // The colour depends on both slot and cell, so a wrong slot or cell shows as a
            // different colour.
            return Rgba8{byte(60 + slot * 28), byte(40 + cell * 22), byte(220 - slot * 20), 255};
        }));
    }
    // Each digit sheet is a grid of cells with a 2-texel transparent strip along each cell's left
    // and top edges; the colour is set by the cell's column and row.
    auto digits = [](int32_t cell_w, int32_t cell_h) {
        return generated(256, 256, [=](int32_t x, int32_t y) {
            const int32_t cx = x / cell_w, cy = y / cell_h;
            const bool edge = x % cell_w < 2 || y % cell_h < 2;
            return edge ? Rgba8{0, 0, 0, 0} : Rgba8{byte(cx * 31 + 60), byte(cy * 50 + 40), byte(200 - cx * 9), 255};
        });
    };
    set_texture(library, "dec2", digits(32, 39));
    // With 64 x 64 cells the 256-texel sheet holds a 4 x 4 grid; the 32 x 39 cells of dec2 leave a
    // partial row at the bottom.
    set_texture(library, "dec4", digits(64, 64));
    set_texture(library, "white", generated(1, 1, [](int32_t, int32_t) { return Rgba8{255, 255, 255, 255}; }));
    set_texture(library, "hfont1", generated(256, 256, [](int32_t x, int32_t y) {
        return (x + y) % 3 == 0 ? Rgba8{255, 255, 255, 255} : Rgba8{0, 0, 0, 0};
    }));
    std::string sheet;
    for (int32_t i = 0; i < 115; ++i) {
        const std::string image = "gs" + std::to_string(i);
        // Places block i in a 12-column grid with a 53-texel column pitch and a 48-texel row
        // pitch; block 13 lands at (53, 48).
        sheet += "T " + image + " " + std::to_string(i % 12 * 53) + " " + std::to_string(i / 12 * 48) +
                 " 50 44 0 0 8 8\n";
        // Only the two leftmost texel columns are opaque and the rest have alpha 170, so blending
        // shows in the stored images.
        set_texture(library, image, generated(8, 8, [i](int32_t x, int32_t) {
            return Rgba8{byte(i * 37), byte(i * 91 + 40), byte(255 - i * 53), byte(x < 2 ? 255 : 170)};
        }));
    }
    store_sprite(library, "gamescr", sheet);
    set_texture(library, "song/bg", generated(16, 12, [](int32_t x, int32_t y) {
        return Rgba8{byte(20 + x * 6), byte(30 + y * 5), 70, 255};
    }));
    // Empties the request list so the tests start with nothing recorded in it.
    library.requests.clear();
    return library;
}

// The song's animation: its one picture stretched over the screen, drifting to the left.
BgaDocument song_document() {
    BgaKey a = test::white_key(0);
    a.scale = 40;
    BgaKey b = test::white_key(100000, -1000);
    b.scale = 40;
    return BgaDocument{"song", 0, {BgaLayer{0, "bg.tga", {a, b}}}, true};
}

// A session played by the scripted player up to 3.5 seconds into a busy chart.
PlaySession played_session(const AssetLibrary& library, PlaySettings settings) {
    std::vector<std::pair<int32_t, uint16_t>> rows;
    // Sets lane bits r % 5 and r * 3 % 5; row 1 gets 0b01010, while a row with r % 5 == 0 sets bit
    // 0 twice and so holds a single arrow.
    for (int32_t r = 1; r < 64; ++r) rows.emplace_back(r, static_cast<uint16_t>(1u << (r % 5) | 1u << (r * 3 % 5)));
    PlaySession session;
    session.start(test::make_chart(120, 2, rows), song_document(), BgaDocument{}, library, settings);
    test::ScriptedPlayer player;
    // 840 ticks are the 3.5 seconds; the player acts before each tick so its input is seen by that
    // tick.
    while (session.tick_count < 840) {
        player.before_tick(session);
        session.tick();
    }
    return session;
}

void expect_frame(const DrawList& list, const test::GlContext& context, const std::string& stored) {
    // Each check uses a renderer of its own, drawing at the context's size.
    Renderer renderer;
    ASSERT_TRUE(init_renderer(renderer));
    render_frame(renderer, list, context.width(), context.height());
    // Checks for a GL error before the pixels are read back, so a failing draw is reported as a GL
    // error rather than only as a mismatched image.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    test::expect_stored_image(test::read_rgba_rows(context.width(), context.height()), context.width(),
                              context.height(), stored);
}

// The two option words are bit sets for players 1 and 2, and image names a file under
// tests/play/data.
struct PlayFrameCase {
    const char* name;
    uint32_t options_1, options_2;
    const char* image;
};

class PlayScreenGl : public testing::TestWithParam<PlayFrameCase> {};

TEST_P(PlayScreenGl, MidSongMatchesTheStoredImage) {
    const PlayFrameCase& c = GetParam();
    test::GlContext context(320, 240);
    ASSERT_TRUE(context.ok()) << SDL_GetError();
    const AssetLibrary library = synthetic_library();
    // The settings point at these locals, which stay alive for the whole test.
    CoinState coins{2, 3, false};
    LifeBlink blink;
    SessionTotals totals;
    PlaySettings settings = test::single_settings();
    settings.options_1 = c.options_1;
    settings.options_2 = c.options_2;
    settings.coins = &coins;
    settings.life_blink = &blink;
    settings.totals = &totals;
    PlaySession session = played_session(library, settings);
    ASSERT_TRUE(session.all_arrows_present);
    DrawList list;
    session.draw(list, 0.5);
    expect_frame(list, context, std::string("tests/play/data/") + c.image);
}

// The name lambda gives each case its own test name, single or versus.
INSTANTIATE_TEST_SUITE_P(Stages, PlayScreenGl,
                         testing::Values(PlayFrameCase{"single", 0x20 | 0x4000, 0x1, "play_single.png"},
                                         PlayFrameCase{"versus", 0x10, 0x403 | 0x20 | 0x100, "play_versus.png"}),
                         [](const testing::TestParamInfo<PlayFrameCase>& info) { return std::string(info.param.name); });

TEST(EvaluationScreenGl, CountUpMatchesTheStoredImage) {
    test::GlContext context(320, 240);
    ASSERT_TRUE(context.ok()) << SDL_GetError();
    const AssetLibrary library = synthetic_library();
    StageResult p1;
    p1.played = true;
    p1.perfect = 30;
    p1.great = 12;
    p1.good = 4;
    p1.score = 123456;
    p1.grade_letter = 'A';
    // Player 2 starts as a copy of player 1 and differs only in perfect count and score.
    StageResult p2 = p1;
    p2.perfect = 8;
    p2.score = 45678;
    EvaluationScreen screen = start_evaluation({p1, p2}, library, false, false, false);
    for (int32_t step = 0; step < 60; ++step) screen.step();  // the second row is counting
    // Without this the frame would show a different stage of the count-up than the stored image.
    ASSERT_TRUE(screen.row_started[1]);
    DrawList list;
    screen.draw(list);
    expect_frame(list, context, "tests/play/data/evaluation_count_up.png");
}

}  // namespace
}  // namespace kro
