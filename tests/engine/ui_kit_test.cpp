// The UI kit at the draw-list level: font choice and widths, text placement, the character walk,
// rounded rectangles and buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_font.h"
#include "engine/ui/ui_kit.h"

namespace kro {
namespace {

const Texture atlas{7, 1024, 273};

struct Quad {
    float x, y, w, h;
    Rgba colour;
};

// The quads of the list from their first (top left) and third (bottom right) vertices.
std::vector<Quad> quads(const DrawList& list) {
    std::vector<Quad> out;
    for (size_t i = 0; i + 5 < list.vertices_2d.size(); i += 6) {
        const Vertex2D& a = list.vertices_2d[i];
        const Vertex2D& c = list.vertices_2d[i + 2];
        out.push_back({a.x, a.y, c.x - a.x, c.y - a.y, {a.r, a.g, a.b, a.a}});
    }
    return out;
}

float advances(const UiFont& font, const std::string& characters) {
    float sum = 0.0f;
    for (char c : characters) sum += float(find_glyph(font, uint8_t(c))->advance) / 256.0f;
    return sum;
}

void expect_colour(const Rgba& got, const Rgba& want) {
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
    EXPECT_EQ(got.a, want.a);
}

TEST(UiKit, FontChoiceAndWidths) {
    EXPECT_FLOAT_EQ(text_width(" ", 28.0f), 7.0f);
    EXPECT_FLOAT_EQ(text_width(" ", 64.0f), 16.0f);
    // Digits, a space, m and s have large glyphs; at 48 the large font draws them.
    EXPECT_FLOAT_EQ(text_width("120 ms", 48.0f), 48.0f / 64.0f * advances(ui_large_font, "120 ms"));
    // An á has no large glyph: the whole text takes the small font.
    const float small_sum = advances(ui_small_font, "120 ms") + float(find_glyph(ui_small_font, 0xE1)->advance) / 256.0f;
    EXPECT_FLOAT_EQ(text_width("120 ms\xC3\xA1", 48.0f), 48.0f / 28.0f * small_sum);
    // Below 20 pixels the small font, whatever the text.
    EXPECT_FLOAT_EQ(text_width("120", 19.0f), 19.0f / 28.0f * advances(ui_small_font, "120"));
    EXPECT_FLOAT_EQ(text_width("120", 20.0f), 20.0f / 64.0f * advances(ui_large_font, "120"));
    EXPECT_EQ(text_width("", 30.0f), 0.0f);
}

TEST(UiKit, FitsLargeFontOnlyClears) {
    struct Case {
        const char* text;
        bool start, fits;
    } cases[] = {
        {"", true, true}, {"+35 ms", true, true}, {"Save", true, false}, {"\xC3\xA1", true, false}, {"12", false, false},
    };
    for (const Case& c : cases) {
        bool flag = c.start;
        fits_large_font(c.text, flag);
        EXPECT_EQ(flag, c.fits) << c.text;
    }
}

TEST(UiKit, TextQuadsSitOnTheBaseline) {
    DrawList list;
    draw_ui_text(list, atlas, 10.0f, 100.0f, 28.0f, "A j", ui_text);
    const UiGlyph& a = *find_glyph(ui_small_font, 'A');
    const UiGlyph& j = *find_glyph(ui_small_font, 'j');
    const std::vector<Quad> q = quads(list);
    ASSERT_EQ(q.size(), 2u);  // the space moves the pen and draws nothing
    // Each quad is the glyph's box grown by the one empty texel around it (one pixel at size 28),
    // so the ink lands where the box puts it.
    const float baseline = 100.0f + 0.364f * 28.0f;
    EXPECT_FLOAT_EQ(q[0].x, 10.0f + a.x_offset - 1.0f);
    EXPECT_FLOAT_EQ(q[0].y, baseline + a.y_offset - 1.0f);
    EXPECT_FLOAT_EQ(q[0].w, a.width + 2.0f);
    EXPECT_FLOAT_EQ(q[0].h, a.height + 2.0f);
    EXPECT_FLOAT_EQ(q[1].x, 10.0f + a.advance / 256.0f + 7.0f + j.x_offset - 1.0f);
    EXPECT_FLOAT_EQ(q[1].y, baseline + j.y_offset - 1.0f);
    // The source rectangle of the grown box, inset half a texel for filtering.
    const Vertex2D& corner = list.vertices_2d[0];
    EXPECT_FLOAT_EQ(corner.u, (a.atlas_x - 0.5f) / 1024.0f);
    EXPECT_FLOAT_EQ(corner.v, (a.atlas_y - 0.5f) / 273.0f);
    const Vertex2D& far_corner = list.vertices_2d[2];
    EXPECT_FLOAT_EQ(far_corner.u, (a.atlas_x + a.width + 0.5f) / 1024.0f);
    EXPECT_FLOAT_EQ(far_corner.v, (a.atlas_y + a.height + 0.5f) / 273.0f);

    // Scaled: at 56 every offset and size doubles; right and centred placement move by the width.
    DrawList big, right, centred;
    draw_ui_text(big, atlas, 0.0f, 0.0f, 56.0f, "Save", ui_text);
    draw_text_right(right, atlas, 300.0f, 0.0f, 56.0f, "Save", ui_text);
    draw_text_centered(centred, atlas, {100.0f, 50.0f, 200.0f, 40.0f}, 56.0f, "Save", ui_text);
    const float width = text_width("Save", 56.0f);
    EXPECT_FLOAT_EQ(quads(big)[0].w, 2.0f * (find_glyph(ui_small_font, 'S')->width + 2.0f));
    EXPECT_FLOAT_EQ(quads(right)[0].x, quads(big)[0].x + 300.0f - width);
    EXPECT_FLOAT_EQ(quads(centred)[0].x, quads(big)[0].x + 100.0f + (200.0f - width) / 2.0f);
    EXPECT_FLOAT_EQ(quads(centred)[0].y, quads(big)[0].y + 70.0f);
}

TEST(UiKit, CharacterWalk) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint32_t> drawn;  // code points of the quads, in order
    } cases[] = {
        {"two-byte sequence", "\xC3\xB1", {0xF1}},
        {"any byte after a lead byte", std::string("\xC3") + "A", {0xC1}},
        {"euro sign drawn as nothing", "a\xE2\x82\xAC" "b", {'a', 'b'}},
        {"lead byte at the end", "a\xC3", {'a'}},
        {"lone continuation byte", "\xA1x", {0xA1, 'x'}},
    };
    for (const Case& c : cases) {
        DrawList list, expected;
        draw_ui_text(list, atlas, 0.0f, 50.0f, 28.0f, c.text, ui_text);
        std::vector<Quad> got = quads(list);
        ASSERT_EQ(got.size(), c.drawn.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            const UiGlyph* g = find_glyph(ui_small_font, c.drawn[i]);
            ASSERT_NE(g, nullptr);
            EXPECT_FLOAT_EQ(got[i].w, g->width + 2.0f) << c.name;
            EXPECT_FLOAT_EQ(got[i].y, 50.0f + 0.364f * 28.0f + g->y_offset - 1.0f) << c.name;
        }
    }
    // Characters without a glyph do not move the pen either (x and y have no large glyph, so both
    // texts take the small font).
    DrawList euro, plain;
    draw_ui_text(euro, atlas, 0.0f, 0.0f, 28.0f, "x\xE2\x82\xAC" "y", ui_text);
    draw_ui_text(plain, atlas, 0.0f, 0.0f, 28.0f, "xy", ui_text);
    EXPECT_EQ(quads(euro)[1].x, quads(plain)[1].x);
    EXPECT_EQ(text_width("x\xE2\x82\xAC" "y", 28.0f), text_width("xy", 28.0f));
}

TEST(UiKit, RoundedRectangles) {
    struct Case {
        const char* name;
        UiRect rect;
        float radius, used;
    } cases[] = {
        {"10 x 40 clamps to 5", {20.0f, 30.0f, 10.0f, 40.0f}, 8.0f, 5.0f},
        {"wide and low clamps to half the height", {0.0f, 0.0f, 100.0f, 6.0f}, 8.0f, 3.0f},
        {"radius fits", {0.0f, 0.0f, 100.0f, 100.0f}, 8.0f, 8.0f},
        {"negative radius is 0", {0.0f, 0.0f, 30.0f, 30.0f}, -4.0f, 0.0f},
        {"negative width keeps a radius of 0", {0.0f, 0.0f, -2.0f, 30.0f}, 3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        DrawList list;
        draw_rounded_rect(list, atlas, c.rect, c.radius, ui_red);
        const std::vector<Quad> q = quads(list);
        ASSERT_EQ(q.size(), 7u) << c.name;
        const float r = c.used, x = c.rect.x, y = c.rect.y, w = c.rect.w, h = c.rect.h;
        const Quad want[7] = {
            {x, y, r, r, ui_red},         {x + w - r, y, r, r, ui_red},     {x, y + h - r, r, r, ui_red},
            {x + w - r, y + h - r, r, r, ui_red}, {x + r, y, w - 2 * r, r, ui_red}, {x + r, y + h - r, w - 2 * r, r, ui_red},
            {x, y + r, w, h - 2 * r, ui_red},
        };
        for (int i = 0; i < 7; ++i) {
            EXPECT_FLOAT_EQ(q[i].x, want[i].x) << c.name << " quad " << i;
            EXPECT_FLOAT_EQ(q[i].y, want[i].y) << c.name << " quad " << i;
            EXPECT_FLOAT_EQ(q[i].w, want[i].w) << c.name << " quad " << i;
            EXPECT_FLOAT_EQ(q[i].h, want[i].h) << c.name << " quad " << i;
        }
    }
    DrawList narrow;
    draw_rounded_rect(narrow, atlas, {20.0f, 30.0f, 10.0f, 40.0f}, 8.0f, ui_red);
    EXPECT_FLOAT_EQ(quads(narrow)[6].h, 30.0f);  // the middle band
    // The corners take the disc cell's quarters.
    EXPECT_FLOAT_EQ(narrow.vertices_2d[0].u, 192.5f / 1024.0f);
    EXPECT_FLOAT_EQ(narrow.vertices_2d[6 * 3 + 2].v, 272.5f / 273.0f);
}

TEST(UiKit, Buttons) {
    struct Case {
        const char* name;
        bool primary, enabled;
        std::vector<Rgba> fills;  // the colour of each rounded rectangle, 7 quads each
        Rgba label;
    } cases[] = {
        {"primary", true, true, {ui_blue}, ui_ink},
        {"normal", false, true, {ui_border, ui_fill}, ui_text},
        {"disabled", false, false, {ui_border, ui_fill_dark}, ui_border},
        {"primary but disabled looks disabled", true, false, {ui_border, ui_fill_dark}, ui_border},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        draw_button(list, atlas, {458.0f, 412.0f, 150.0f, 36.0f}, "Save", c.primary, c.enabled);
        const std::vector<Quad> q = quads(list);
        ASSERT_EQ(q.size(), 7 * c.fills.size() + 4);
        for (size_t i = 0; i < 7 * c.fills.size(); ++i) expect_colour(q[i].colour, c.fills[i / 7]);
        for (size_t i = 7 * c.fills.size(); i < q.size(); ++i) expect_colour(q[i].colour, c.label);
        if (c.fills.size() == 2) {
            EXPECT_FLOAT_EQ(q[7].x, 459.0f);  // the inside, 1 pixel in, radius 2
            EXPECT_FLOAT_EQ(q[7].w, 2.0f);
        }
        // The label at size 14, centred.
        DrawList label;
        draw_text_centered(label, atlas, {458.0f, 412.0f, 150.0f, 36.0f}, 14.0f, "Save", c.label);
        EXPECT_FLOAT_EQ(q[7 * c.fills.size()].x, quads(label)[0].x);
    }
}

TEST(UiKit, FramesAndIcons) {
    DrawList list;
    draw_framed_rect(list, atlas, {32.0f, 74.0f, 276.0f, 244.0f}, 1.0f, ui_fill, ui_border);
    std::vector<Quad> q = quads(list);
    ASSERT_EQ(q.size(), 14u);
    expect_colour(q[0].colour, ui_border);
    expect_colour(q[7].colour, ui_fill);
    EXPECT_FLOAT_EQ(q[7].x, 33.0f);
    EXPECT_FLOAT_EQ(q[7].w, 0.0f);  // radius 1 - 1 leaves no corner
    EXPECT_FLOAT_EQ(q[13].w, 274.0f);

    DrawList icons;
    draw_ui_icon(icons, atlas, 1, {0.0f, 0.0f, 48.0f, 48.0f}, ui_text, 0);
    draw_ui_icon(icons, atlas, 7, {0.0f, 0.0f, 48.0f, 48.0f}, ui_text, 1);
    EXPECT_FLOAT_EQ(icons.vertices_2d[0].u, 64.5f / 1024.0f);   // the ring cell
    EXPECT_FLOAT_EQ(icons.vertices_2d[6].u, 63.5f / 1024.0f);   // the arrow, a quarter turn: TL shows the right edge
    EXPECT_FLOAT_EQ(icons.vertices_2d[6].v, 209.5f / 273.0f);
}

}  // namespace
}  // namespace kro
