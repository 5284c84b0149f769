// The renderer's real pixels on Mesa (offscreen), read back with glReadPixels.

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "gl_context.h"

namespace kro {
namespace {

using test::Frame;
using test::GlContext;
using test::Rgba8;

// Full white at full opacity, so a quad drawn in it shows its texture unchanged.
constexpr Rgba white{1.0f, 1.0f, 1.0f, 1.0f};

// A tolerance of 2 levels absorbs rounding from blending and filtering when the pixel is read back
// in 8 bits.
void expect_colour(const Frame& frame, int32_t x, int32_t y, int r, int g, int b) {
    const Rgba8 p = frame.at(x, y);
    EXPECT_NEAR(p[0], r, 2) << "red at " << x << "," << y;
    EXPECT_NEAR(p[1], g, 2) << "green at " << x << "," << y;
    EXPECT_NEAR(p[2], b, 2) << "blue at " << x << "," << y;
}

void expect_black(const Frame& frame, int32_t x, int32_t y) { expect_colour(frame, x, y, 0, 0, 0); }
void expect_white(const Frame& frame, int32_t x, int32_t y) { expect_colour(frame, x, y, 255, 255, 255); }

// The whole logical screen in one quad.
void fill_screen(DrawList& list, const Texture& texture, const Rgba& colour) {
    // The source rectangle covers the whole texture in pixels and the destination covers the full
    // 640x480 logical screen.
    add_quad(list, texture, 0, 0, 640, 480, QuadRect{0, 0, static_cast<float>(texture.width),
                                                      static_cast<float>(texture.height)},
             identity_transform, colour, 0);
}

// A vertex on the z = 0 plane with its texture coordinates.
Vertex3D at(float x, float y, float u, float v) { return Vertex3D{x, y, 0.0f, u, v}; }

// The batch records the vertex count before the insert as its start, so it must be pushed first;
// the identity matrix makes x and y clip coordinates, with -1..1 spanning the picture.
void add_triangles_3d(DrawList& list, const Texture& texture, std::initializer_list<Vertex3D> vertices) {
    list.batches_3d.push_back(DrawBatch{texture.id, list.vertices_3d.size(), vertices.size()});
    list.vertices_3d.insert(list.vertices_3d.end(), vertices);
    list.matrix_3d = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

class RendererGl : public testing::Test {
protected:
    // The GL context must exist before init_renderer and before the texture upload, both of which
    // issue GL calls.
    void start(int32_t width, int32_t height) {
        context_ = std::make_unique<GlContext>(width, height);
        ASSERT_TRUE(context_->ok()) << SDL_GetError();
        ASSERT_TRUE(init_renderer(renderer_));
        white_ = test::upload_texture(1, 1, {{255, 255, 255, 255}});
    }
    // Renders into the whole drawable, then reads it back as a Frame after checking that no GL
    // error was raised.
    Frame render(const DrawList& list) {
        render_frame(renderer_, list, context_->width(), context_->height());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return Frame(context_->width(), context_->height());
    }

    // Owns the offscreen context, which stays current for the rest of the test.
    std::unique_ptr<GlContext> context_;
    Renderer renderer_;
    // A 1x1 opaque white texture, so quad colours show through unchanged.
    Texture white_;
};

TEST_F(RendererGl, EmptyListGivesABlackFrame) {
    start(320, 240);
    // The magenta clear shows that render_frame clears to black itself, even for an empty list.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const Frame frame = render(DrawList{});
    for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {160, 120}, {0, 239}, {319, 239}}) expect_black(frame, x, y);
}

TEST_F(RendererGl, LetterboxBarsInASquareWindow) {
    // In a square window the 4:3 picture is 1000x750, centred at y 125.
    start(1000, 1000);
    DrawList list;
    fill_screen(list, white_, white);

    // 4:3: picture rows 125..874 across the whole width.
    Frame frame = render(list);
    expect_black(frame, 500, 124);
    expect_white(frame, 500, 125);
    expect_white(frame, 0, 500);
    expect_white(frame, 999, 500);
    expect_white(frame, 500, 874);
    expect_black(frame, 500, 875);

    // 16:9: 563 rows from GL row 218, so the top bar has 219 rows and the bottom bar 218.
    renderer_.wide = true;
    frame = render(list);
    expect_black(frame, 500, 218);
    expect_white(frame, 500, 219);
    expect_white(frame, 500, 781);
    expect_black(frame, 500, 782);
}

TEST_F(RendererGl, PillarboxBarsInAWideWindow) {
    // In 800x300 the 4:3 picture is 300 * 4 / 3 = 400 wide from (800 - 400) / 2 = 200; the 16:9
    // one is 533 wide from 133.
    start(800, 300);
    DrawList list;
    fill_screen(list, white_, white);
    Frame frame = render(list);  // 4:3: 400 columns from 200
    expect_black(frame, 199, 150);
    expect_white(frame, 200, 150);
    expect_white(frame, 599, 150);
    expect_black(frame, 600, 150);

    renderer_.wide = true;  // 16:9: 533 columns from 133
    frame = render(list);
    expect_black(frame, 132, 150);
    expect_white(frame, 133, 150);
    expect_white(frame, 665, 150);
    expect_black(frame, 666, 150);
}

TEST_F(RendererGl, LaterBatchBlendsOverAnEarlierOne) {
    start(640, 480);
    // A second texture with its own id forces the half-width quad into a batch of its own, drawn
    // after the first.
    const Texture other_white = test::upload_texture(1, 1, {{255, 255, 255, 255}});
    DrawList list;
    fill_screen(list, white_, Rgba{0.0f, 0.0f, 1.0f, 1.0f});
    add_quad(list, other_white, 0, 0, 320, 480, QuadRect{0, 0, 1, 1}, identity_transform,
             Rgba{1.0f, 0.0f, 0.0f, 0.5f}, 0);
    ASSERT_EQ(list.batches_2d.size(), 2u);
    const Frame frame = render(list);
    // Red at alpha 0.5 over blue gives 0.5 * 255 in both red and blue, so about 128.
    expect_colour(frame, 100, 240, 128, 0, 128);  // half red over blue
    expect_colour(frame, 500, 240, 0, 0, 255);
}

TEST_F(RendererGl, BackFacingTriangleIsCulled) {
    start(640, 480);
    DrawList list;
    // Only the counter-clockwise triangle on the left may show.
    add_triangles_3d(list, white_,
                     {at(-0.9f, -0.9f, 0, 0), at(-0.1f, -0.9f, 0, 0), at(-0.5f, 0.9f, 0, 0),   // counter-clockwise
                      at(0.1f, -0.9f, 0, 0), at(0.5f, 0.9f, 0, 0), at(0.9f, -0.9f, 0, 0)});  // clockwise
    const Frame frame = render(list);
    expect_white(frame, 160, 240);
    expect_black(frame, 480, 240);
    // Culling is disabled again after the 3D pass, so 2D quads are never culled.
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(RendererGl, SceneOpacityDimsOnlyThe3DPassWhichLiesUnderThe2DPass) {
    start(640, 480);
    // The opacity is applied only to the 3D pass; the 2D quad drawn after it is not dimmed.
    set_renderer_opacity(renderer_, 0.5f);
    DrawList list;
    add_triangles_3d(list, white_,
                     {at(-1, -1, 0, 0), at(1, -1, 0, 0), at(1, 1, 0, 0), at(-1, -1, 0, 0), at(1, 1, 0, 0),
                      at(-1, 1, 0, 0)});
    add_quad(list, white_, 0, 0, 100, 100, QuadRect{0, 0, 1, 1}, identity_transform, Rgba{1, 0, 0, 1}, 0);
    const Frame frame = render(list);
    // Full-screen white at half opacity over the black clear gives about 128.
    expect_colour(frame, 400, 300, 128, 128, 128);  // white at half opacity
    expect_colour(frame, 50, 50, 255, 0, 0);        // the 2D quad over it, undimmed
}

TEST_F(RendererGl, TextureRepeatsIn3DAndIsClampedAgainFor2D) {
    start(640, 480);
    const Texture red_blue = test::upload_texture(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    DrawList list;
    // Top half in 3D and bottom half in 2D, both with u running 0..2 across the screen.
    add_triangles_3d(list, red_blue,
                     {at(-1, 0, 0, 0), at(1, 0, 2, 0), at(1, 1, 2, 1), at(-1, 0, 0, 0), at(1, 1, 2, 1),
                      at(-1, 1, 0, 1)});
    auto corner = [](float x, float y, float u, float v) { return Vertex2D{x, y, u, v, 1, 1, 1, 1}; };
    append_quad(list, red_blue.id, corner(0, 240, 0, 0), corner(640, 240, 2, 0), corner(640, 480, 2, 1),
                corner(0, 480, 0, 1));
    const Frame frame = render(list);
    // Texel centres at x = 80, 240, 400, 560: red, blue, then red again only where it repeats.
    expect_colour(frame, 79, 120, 255, 0, 0);
    expect_colour(frame, 239, 120, 0, 0, 255);
    expect_colour(frame, 399, 120, 255, 0, 0);
    expect_colour(frame, 559, 120, 0, 0, 255);
    expect_colour(frame, 79, 360, 255, 0, 0);
    expect_colour(frame, 239, 360, 0, 0, 255);
    // In the 2D half u past 1 clamps to the blue edge texel instead of repeating red.
    expect_colour(frame, 399, 360, 0, 0, 255);
    expect_colour(frame, 559, 360, 0, 0, 255);
    // After the frame the texture's wrap mode is clamp again, so a later 2D draw never samples a
    // repeat.
    GLint wrap = 0;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(red_blue.id));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
}

TEST_F(RendererGl, TextureProvidedThroughTheEngineIsLeftBound) {
    start(320, 240);
    ASSERT_EQ(engine_create(), 1);
    Engine& engine = *current_engine();
    // provide_texture creates the GL texture and leaves it bound with linear minification, and it
    // is stored under its name with its size.
    provide_texture("board/tile", 2, 1);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    ASSERT_NE(bound, 0);
    EXPECT_EQ(engine.assets.textures.at("board/tile").id, bound);
    EXPECT_EQ(engine.assets.textures.at("board/tile").width, 2);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);

    // With no screen engaged the engine's frame is black.
    glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // engine_tick with a music position of -1 and no screen open draws nothing, so the clear
    // colour is replaced by black.
    engine_tick(1000.0, -1.0, 320, 240);
    expect_black(Frame(320, 240), 160, 120);
}

}  // namespace
}  // namespace kro
