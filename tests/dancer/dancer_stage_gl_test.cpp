// The lit stage as Mesa draws it (offscreen), every light at its full level, against a stored image.

#include <gtest/gtest.h>

#include <string>

#include "dancer/dancer.h"
#include "dancer_test_support.h"
#include "engine/gl_context.h"
#include "support/stored_image.h"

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
    const std::vector<uint8_t> actual = test::read_rgba_rows(context.width(), context.height());

    test::expect_stored_image(actual, context.width(), context.height(), "tests/dancer/data/stage_full_lights.png");
}

}  // namespace
}  // namespace kro
