#pragma once
// One sprite frame resolved to its texture, and the drawing of a numbered list of them.

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/render/draw_list.h"

namespace kro {

struct ScreenSprite {
    Texture texture;
    float x = 0.0f;  // place and size on the 640 x 480 screen
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float source_x0 = 0.0f;  // texels
    float source_y0 = 0.0f;
    float source_x1 = 0.0f;
    float source_y1 = 0.0f;
};

// The game screens draw the first 115 frames of the game-screen sheet by number.
inline constexpr size_t screen_sprite_limit = 115;

inline constexpr Rgba white_colour{1.0f, 1.0f, 1.0f, 1.0f};

ScreenSprite make_screen_sprite(const Texture& texture, const SpriteFrame& frame);

// The first `limit` frames of a sheet with their images looked up under `scope`. A frame whose
// image is not loaded keeps its place with an unloaded texture (it draws nothing); its asset key
// goes into `missing` when one is given.
std::vector<ScreenSprite> resolve_sheet_frames(const AssetLibrary& library, std::string_view scope,
                                               const SpriteSheet& sheet, size_t limit,
                                               std::set<std::string>* missing = nullptr);

// The frames of the sheet "gamescr.spr" (no scope), at most 115; none without the sheet.
std::vector<ScreenSprite> resolve_game_screen_sprites(const AssetLibrary& library);

// The sprite's source rectangle.
inline QuadRect sprite_source(const ScreenSprite& sprite) {
    return QuadRect{sprite.source_x0, sprite.source_y0, sprite.source_x1, sprite.source_y1};
}

// Sprite `number` moved by (dx, dy) from its own place; nothing for a number outside the list or a
// sprite whose texture is not loaded.
void draw_listed_sprite(DrawList& list, std::span<const ScreenSprite> sprites, int32_t number, float dx, float dy,
                        const Rgba& colour);

// Sprite `number` with its top left corner at (x, y), its own size, in white.
void draw_listed_sprite_at(DrawList& list, std::span<const ScreenSprite> sprites, int32_t number, float x, float y);

// The listed sprite, or null for a number outside the list.
const ScreenSprite* listed_sprite(std::span<const ScreenSprite> sprites, int32_t number);

}  // namespace kro
