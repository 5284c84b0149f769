#pragma once
// Test helpers for screens that draw sprites: a synthetic game-screen sheet whose every frame has
// a texture id of its own, and the draw list read back as quads.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/render/draw_list.h"

namespace kro::test {

// Texture id of frame i of the synthetic sheet: the tests see which sprite a quad shows by its id.
inline int32_t sheet_frame_id(int32_t i) { return 1000 + i; }

// Frame i of the sheet: image "gs<i>", 64 x 64 texels, placed at (i, 100 + i), 20 x 10, from
// source (0, 0)-(20, 10).
inline float sheet_frame_x(int32_t i) { return static_cast<float>(i); }
inline float sheet_frame_y(int32_t i) { return 100.0f + static_cast<float>(i); }

inline void add_texture(AssetLibrary& library, const std::string& key, int32_t id, int32_t width = 64,
                        int32_t height = 64) {
    set_texture(library, key, Texture{id, width, height});
}

// "gamescr.spr" with `count` frames, each image loaded.
inline void add_game_screen_sheet(AssetLibrary& library, int32_t count) {
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        text += "T gs" + std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(100 + i) + " 20 10 0 0 20 10\n";
    }
    store_sprite(library, "gamescr", text);
    for (int32_t i = 0; i < count; ++i) add_texture(library, "gs" + std::to_string(i), sheet_frame_id(i));
    library.requests.clear();
}

// One drawn quad: the texture of its batch, its top-left and bottom-right corners (vertices 0 and
// 2 of its six), their texture coordinates and its colour.
struct DrawnQuad {
    int32_t texture = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Rgba colour{};
};

inline std::vector<DrawnQuad> drawn_quads(const DrawList& list) {
    std::vector<DrawnQuad> quads;
    for (const DrawBatch& batch : list.batches_2d) {
        for (uint64_t i = batch.first; i + 6 <= batch.first + batch.count; i += 6) {
            const Vertex2D& tl = list.vertices_2d[i];
            const Vertex2D& br = list.vertices_2d[i + 2];
            quads.push_back(DrawnQuad{batch.texture_id, tl.x, tl.y, br.x, br.y, tl.u, tl.v, br.u, br.v,
                                      Rgba{tl.r, tl.g, tl.b, tl.a}});
        }
    }
    return quads;
}

// The texture ids of the drawn quads, in drawing order.
inline std::vector<int32_t> drawn_textures(const DrawList& list) {
    std::vector<int32_t> ids;
    for (const DrawnQuad& quad : drawn_quads(list)) ids.push_back(quad.texture);
    return ids;
}

}  // namespace kro::test
