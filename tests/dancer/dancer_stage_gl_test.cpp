// The lit stage as Mesa draws it (offscreen), every light at its full level, against a stored image.

#include <gtest/gtest.h>

#include <string>

#include "dancer/dancer.h"
#include "dancer_test_support.h"
#include "engine/gl_context.h"
#include "extract/png_reader.h"
#include "extract/png_writer.h"
#include "support/test_files.h"

namespace kro {
namespace {

using test::Rgba8;

// A 2 x 2 atlas of solid quarters: top-left, top-right, bottom-left, bottom-right.
Texture atlas(Rgba8 tl, Rgba8 tr, Rgba8 bl, Rgba8 br) {
    constexpr int32_t size = 16;
    std::vector<Rgba8> texels;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) texels.push_back(y < size / 2 ? (x < size / 2 ? tl : tr) : (x < size / 2 ? bl : br));
    }
    return test::upload_texture(size, size, texels);
}

// A standing panel for the dancer, seen from either side, before a camera at the stage's front.
Dancer lit_stage(int32_t body, int32_t spot, int32_t light) {
    Dancer dancer = test::posed_dancer({{-2, 0, 0}, {2, 0, 0}, {2, -6, 0}, {-2, -6, 0}}, {},
                                       test::still_motion({DancerBone{}}));
    dancer.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DancerPart part;
    part.texture_id = body;
    part.triangles = {{0, 1, 2, 0, 1, 2}, {0, 2, 3, 0, 2, 3}, {2, 1, 0, 2, 1, 0}, {3, 2, 0, 3, 2, 0}};
    dancer.parts = {part};
    dancer.camera_path = {{0, -2, -22, 0, 0, 0}};
    dancer.camera_key_count = 1;
    dancer.spot_angle = 30.0f;
    dancer.nonspot_texture = spot;
    dancer.nonlight_texture = light;
    return dancer;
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

TEST(DancerStageGl, FullLightsMatchTheStoredImage) {
    test::GlContext context(160, 120);
    ASSERT_TRUE(context.ok()) << SDL_GetError();
    Renderer renderer;
    ASSERT_TRUE(init_renderer(renderer));
    const Texture body = atlas({200, 200, 200, 255}, {90, 90, 90, 255}, {150, 60, 20, 255}, {20, 60, 150, 255});
    const Texture spot = atlas({255, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 128}, {255, 128, 0, 255});
    const Texture light = atlas({255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255});
    const Dancer dancer = lit_stage(body.id, spot.id, light.id);
    StageLevels full;
    full.fill(3.0f);
    DrawList list;
    dancer.draw_stage(list, full);
    render_frame(renderer, list, context.width(), context.height());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<uint8_t> actual = read_rgba(context.width(), context.height());

    const std::string stored = std::string(VELOSTEP_SOURCE_DIR) + "/tests/dancer/data/stage_full_lights.png";
    const std::string written = std::string(VELOSTEP_BINARY_DIR) + "/stage_full_lights.png";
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
