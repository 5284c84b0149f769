#pragma once
// The background-animation player: a document's layers resolved to textures once, then drawn at
// any time value (in the keys' tick unit) with an overall fade.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/bga/bga_document.h"
#include "engine/render/draw_list.h"
#include "engine/ui/screen_sprite.h"

namespace kro {

inline constexpr int32_t bga_mode_plain = 0;
inline constexpr int32_t bga_mode_ani = 1;
inline constexpr int32_t bga_mode_pattern = 2;

// A pattern layer draws at most this many cells, whatever its grid counts say.
inline constexpr int64_t bga_pattern_cell_cap = 4096;

struct BgaPlayerLayer {
    int32_t index = 0;
    // The document layer's keys. The document must outlive the player and keep its layers in place
    // (moving the document keeps them; copying it does not carry the player along).
    std::span<const BgaKey> keys;
    int32_t mode = bga_mode_plain;     // the sheet's type; plain for a single texture
    std::array<int32_t, 3> pattern{};  // the sheet's pattern
    std::vector<ScreenSprite> frames;  // in the sheet's order; one for a texture layer
};

struct BgaPlayer {
    std::vector<BgaPlayerLayer> layers;

    // Every layer in document order (later layers on top).
    void draw(DrawList& list, float time, float alpha) const;
    // The layers whose index is `index`, moved by the offset.
    void draw_index(DrawList& list, int32_t index, float time, float alpha, float offset_x, float offset_y) const;
};

// Requests each usable layer's texture or sprite sheet, with the document's source as the scope.
void request_bga_assets(const BgaDocument& document, AssetLibrary& library);

// Resolves the layers; the keys of assets that were not available are appended to `missing`
// (each once per build, in byte order; the list is not cleared).
BgaPlayer build_bga(const BgaDocument& document, const AssetLibrary& library, std::vector<std::string>& missing);

// One layer at one time: nothing outside its keys' segments. The fade (alpha) darkens the colour
// towards black; the keys' own alpha passes unchanged.
void draw_layer(DrawList& list, const BgaPlayerLayer& layer, float time, float alpha, float offset_x, float offset_y);

}  // namespace kro
