// The song grid as Mesa draws it (offscreen): background, four banners with their level marks and
// the cursor frame on slot 1, against a stored image.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gl_context.h"
#include "extract/png_reader.h"
#include "extract/png_writer.h"
#include "select_fixture.h"
#include "support/test_files.h"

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

std::vector<uint8_t> read_rgba(int32_t width, int32_t height) {
    std::vector<uint8_t> bottom_up(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    std::vector<uint8_t> rows(bottom_up.size());
    const size_t stride = size_t(width) * 4;
    for (int32_t y = 0; y < height; ++y) {
        std::copy_n(bottom_up.begin() + std::ptrdiff_t(size_t(height - 1 - y) * stride), stride,
                    rows.begin() + std::ptrdiff_t(size_t(y) * stride));
    }
    return rows;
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
    const std::vector<uint8_t> actual = read_rgba(context.width(), context.height());

    const std::string stored = std::string(VELOSTEP_SOURCE_DIR) + "/tests/screens/data/select_grid.png";
    const std::string written = std::string(VELOSTEP_BINARY_DIR) + "/select_grid.png";
    test::write_file(written, extract::encode_png(context.width(), context.height(), 4, actual));
    const extract::Image expected = extract::decode_png(test::read_file(stored));
    ASSERT_TRUE(expected.ok) << "no stored image at " << stored << "; this run's image is " << written;
    ASSERT_EQ(expected.width, context.width());
    ASSERT_EQ(expected.height, context.height());
    ASSERT_EQ(expected.channels, 4);
    // Rasterisers may differ in an edge pixel here and there, never in the picture.
    size_t differing = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (std::abs(int(actual[i]) - int(expected.pixels[i])) > 8) ++differing;
    }
    EXPECT_LE(differing, actual.size() / 200) << "compare " << written << " with " << stored;
}

}  // namespace
}  // namespace kro
