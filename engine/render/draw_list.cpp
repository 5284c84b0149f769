/*
 * Builds the frame's 2D vertex stream, where every quad becomes six vertices appended to
 * vertices_2d. A batch holds a texture and its vertex range, and consecutive quads with the same
 * texture extend the last batch. add_quad insets the source rectangle in texels by half a texel,
 * normalises it by the texture size, places the corners through the affine transform and turns the
 * texture coordinates by quarter turns. add_rect_quad and add_band feed the same append_quad, and
 * clear_draw_list empties everything for the next frame.
 */
#include "engine/render/draw_list.h"

namespace kro {

void clear_draw_list(DrawList& list) {
    list.vertices_2d.clear();
    list.batches_2d.clear();
    list.vertices_3d.clear();
    list.batches_3d.clear();
}

namespace {

// A new batch starts only when the texture changes, so runs of one sheet cost one draw.
DrawBatch& batch_for(DrawList& list, int32_t texture_id) {
    // first is the current vertex count, so it indexes the vertex about to be appended. After one
    // quad with texture 3 (6 vertices), a quad with texture 5 opens batch {5, 6, 0}, and a later
    // texture 3 opens yet another batch.
    if (list.batches_2d.empty() || list.batches_2d.back().texture_id != texture_id)
        list.batches_2d.push_back(DrawBatch{texture_id, list.vertices_2d.size(), 0});
    return list.batches_2d.back();
}

// Moves both ends half a texel inward so linear filtering never reads the neighbouring texels.
void inset_half_texel(float& from, float& to) {
    // A reversed range is also moved inward, so mirroring survives: 0..32 becomes 0.5..31.5, and
    // 32..0 becomes 31.5..0.5.
    if (from <= to) {
        from += 0.5f;
        to -= 0.5f;
    } else {
        from -= 0.5f;
        to += 0.5f;
    }
}

}  // namespace

void add_quad(DrawList& list, const Texture& texture, float x, float y, float w, float h,
              const QuadRect& source, const Transform2D& m, const Rgba& colour, int32_t orientation) {
    float sx0 = source.x0, sx1 = source.x1, sy0 = source.y0, sy1 = source.y1;
    inset_half_texel(sx0, sx1);
    inset_half_texel(sy0, sy1);
    const float width = static_cast<float>(texture.width);
    const float height = static_cast<float>(texture.height);
    // On a 64-texel-wide texture, 31.5 becomes u = 0.4921875.
    const float u0 = sx0 / width, u1 = sx1 / width;
    const float v0 = sy0 / height, v1 = sy1 / height;

    struct Corner {
        float x, y;
    };
    auto place = [&m](float px, float py) {
        // With identity_transform, the corners come back unchanged.
        return Corner{m[0] * px + m[1] * py + m[2], m[3] * px + m[4] * py + m[5]};
    };
    const Corner tl = place(x, y), tr = place(x + w, y), br = place(x + w, y + h), bl = place(x, y + h);

    // Texture coordinates of TL, TR, BR, BL for each quarter turn.
    struct Uv {
        float u, v;
    };
    Uv uv[4];
    switch (orientation) {
    // Each case moves the source corners one place further around the destination. In case 1 the
    // top left shows the source's top right corner.
    case 1: uv[0] = {u1, v0}; uv[1] = {u1, v1}; uv[2] = {u0, v1}; uv[3] = {u0, v0}; break;
    case 2: uv[0] = {u1, v1}; uv[1] = {u0, v1}; uv[2] = {u0, v0}; uv[3] = {u1, v0}; break;
    case 3: uv[0] = {u0, v1}; uv[1] = {u0, v0}; uv[2] = {u1, v0}; uv[3] = {u1, v1}; break;
    default: uv[0] = {u0, v0}; uv[1] = {u1, v0}; uv[2] = {u1, v1}; uv[3] = {u0, v1}; break;
    }
    auto vertex = [&colour](const Corner& c, const Uv& t) {
        return Vertex2D{c.x, c.y, t.u, t.v, colour.r, colour.g, colour.b, colour.a};
    };
    append_quad(list, texture.id, vertex(tl, uv[0]), vertex(tr, uv[1]), vertex(br, uv[2]), vertex(bl, uv[3]));
}

void add_rect_quad(DrawList& list, const Texture& texture, float x, float y, float w, float h,
                   const QuadRect& source, const Rgba& colour) {
    add_quad(list, texture, x, y, w, h, source, identity_transform, colour, 0);
}

void add_band(DrawList& list, const Texture& white, float x0, float x1, const Rgba& from, const Rgba& to) {
    // Every vertex samples the texture's centre, red is forced to 1, and the band is always 4
    // pixels tall.
    auto corner = [](float x, float y, const Rgba& c) { return Vertex2D{x, y, 0.5f, 0.5f, 1.0f, c.g, c.b, c.a}; };
    append_quad(list, white.id, corner(x0, 20.0f, from), corner(x1, 20.0f, to), corner(x1, 24.0f, to),
                corner(x0, 24.0f, from));
}

void append_quad(DrawList& list, int32_t texture_id, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c,
                 const Vertex2D& d) {
    DrawBatch& batch = batch_for(list, texture_id);
    // The two triangles share the diagonal a to c, so each quad adds 6 vertices to the batch.
    list.vertices_2d.insert(list.vertices_2d.end(), {a, b, c, a, c, d});
    batch.count += 6;
}

}  // namespace kro
