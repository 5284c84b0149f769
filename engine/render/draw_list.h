#pragma once
// The frame's draw list: 2D quads on the 640 x 480 logical screen and the dancer stage's 3D triangles.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace kro {

struct Vertex2D {
    float x, y;        // logical pixels, origin top left, y down
    float u, v;
    float r, g, b, a;
};

struct Vertex3D {
    float x, y, z;
    float u, v;
};

// A run of consecutive vertices drawn as triangles with one texture.
struct DrawBatch {
    int32_t texture_id = 0;
    uint64_t first = 0;
    uint64_t count = 0;
};

struct DrawList {
    std::vector<Vertex2D> vertices_2d;
    std::vector<DrawBatch> batches_2d;
    std::vector<Vertex3D> vertices_3d;
    std::vector<DrawBatch> batches_3d;
    std::array<float, 16> matrix_3d{};  // column-major, as GL reads it untransposed
};

// The 2 x 3 affine transform of add_quad: x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5.
using Transform2D = std::array<float, 6>;
inline constexpr Transform2D identity_transform{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};

struct QuadRect {
    float x0, y0, x1, y1;
};

struct Rgba {
    float r, g, b, a;
};

// Empties the four arrays for a new frame; their storage stays allocated. The 3D matrix is kept.
void clear_draw_list(DrawList& list);

// Appends a textured quad: destination x, y, w, h in logical pixels, source rectangle in texels
// (a reversed axis mirrors the picture), transform, colour and orientation 0..3 (quarter turns;
// any other value acts as 0). The texture must be loaded.
void add_quad(DrawList& list, const Texture& texture, float x, float y, float w, float h,
              const QuadRect& source, const Transform2D& transform, const Rgba& colour, int32_t orientation);

// add_quad without transform or turn: the source is inset by half a texel the same way.
void add_rect_quad(DrawList& list, const Texture& texture, float x, float y, float w, float h,
                   const QuadRect& source, const Rgba& colour);

// A horizontal band from x0 to x1 between y 20 and 24 with a one-colour texture (sampled at its
// centre), its colour going from `from` at x0 to `to` at x1; red is always 1.
void add_band(DrawList& list, const Texture& white, float x0, float x1, const Rgba& from, const Rgba& to);

// Appends a quad given by its four corners a, b, c, d (drawn as a, b, c and a, c, d).
void append_quad(DrawList& list, int32_t texture_id, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c,
                 const Vertex2D& d);

}  // namespace kro
