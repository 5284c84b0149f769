// The song grid as Mesa draws it (offscreen): background, four banners with their level marks and
// the cursor frame on slot 1, against a stored image.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gl_context.h"
#include "select_fixture.h"
#include "support/stored_image.h"

namespace kro {
namespace {

using test::Rgba8;

Texture solid(int32_t width, int32_t height, Rgba8 colour) {
    return test::upload_texture(width, height, std::vector<Rgba8>(size_t(width) * height, colour));
}

// A layer that stands still at (x, y), scaled, from time `from` to `to`.
BgaLayer still_layer(int32_t index, const std::string& name, float x, float y, float scale, float from = 0,
                     float to = 100000) {
    BgaKey key;
    key.x = x;
    key.y = y;
    key.scale = scale;
    key.red = key.green = key.blue = key.alpha = 1;
    key.visible = true;
    key.tick = from;
    BgaKey end = key;
    end.tick = to;
    return BgaLayer{index, name, {key, end}};
}

TEST(SelectGridGl, SongGridMatchesTheStoredImage) {
    test::GlContext context(160, 120);
    ASSERT_TRUE(context.ok()) << SDL_GetError();
    Renderer renderer;
    ASSERT_TRUE(init_renderer(renderer));

    test::SelectRig rig;
    rig.assets = AssetLibrary{};
    // The banner animation: a dark background while the grid's loop plays (times below 1000) and a
    // translucent cursor frame (layer 41, times 2400 to 2520).
    rig.banner_document = BgaDocument{
        "bn", 0, {still_layer(0, "bg.tga", 0, 0, 10, 0, 1000), still_layer(41, "cur.tga", 0, 0, 8, 2400, 2520)}, true};
    set_texture(rig.assets, "bn/bg", solid(64, 48, {20, 30, 60, 255}));
    set_texture(rig.assets, "bn/cur", solid(36, 29, {255, 255, 255, 96}));
    // The songs of stage 2 (indexes 4..7): 200 x 100 banners centred on their slots; the level
    // mark (layer 39) an 8 x 8 yellow square centred on its place.
    const Rgba8 colours[4] = {{220, 60, 60, 255}, {60, 200, 80, 255}, {70, 110, 230, 255}, {230, 180, 40, 255}};
    rig.song_document = BgaDocument{"cd", 0, {}, true};
    for (int32_t s = 0; s < 4; ++s) {
        const std::string name = "song" + std::to_string(s);
        rig.song_document.layers.push_back(still_layer(4 + s, name + ".tga", -100, -50, 6.25f));
        set_texture(rig.assets, "cd/" + name, solid(32, 16, colours[s]));
    }
    rig.song_document.layers.push_back(still_layer(39, "mark.tga", -4, -4, 1));
    set_texture(rig.assets, "cd/mark", solid(8, 8, {255, 240, 0, 255}));
    rig.mode_document = BgaDocument{};

    rig.start(1, 2, 0);
    rig.open_songs();
    rig.tap(test::up_right);
    DrawList list;
    rig.screen.draw(list);
    ASSERT_FALSE(list.vertices_2d.empty());
    render_frame(renderer, list, context.width(), context.height());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<uint8_t> actual = test::read_rgba_rows(context.width(), context.height());

    test::expect_stored_image(actual, context.width(), context.height(), "tests/screens/data/select_grid.png");
}

}  // namespace
}  // namespace kro
