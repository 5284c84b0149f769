/*
 * Turns sprite-sheet frames into ScreenSprites that pair each frame's screen rectangle and texel
 * rectangle with its texture, and draws them by number. resolve_sheet_frames keeps one entry per
 * frame, loaded or not, so a sprite's number stays its index in the sheet. The drawing functions
 * bounds-check that number through listed_sprite and skip sprites whose texture did not load.
 */
#include "engine/ui/screen_sprite.h"

#include <algorithm>

#include "engine/assets/asset_key.h"

namespace kro {

ScreenSprite make_screen_sprite(const Texture& texture, const SpriteFrame& frame) {
    return ScreenSprite{texture,           frame.x,         frame.y,         frame.w,        frame.h,
                        frame.source_x0, frame.source_y0, frame.source_x1, frame.source_y1};
}

std::vector<ScreenSprite> resolve_sheet_frames(const AssetLibrary& library, std::string_view scope,
                                               const SpriteSheet& sheet, size_t limit, std::set<std::string>* missing) {
    std::vector<ScreenSprite> sprites;
    // A limit above the sheet's size simply takes the whole sheet.
    const size_t count = std::min(sheet.frames.size(), limit);
    sprites.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const SpriteFrame& frame = sheet.frames[i];
        const std::optional<Texture> texture = find_texture(library, scope, frame.image);
        if (!texture && missing != nullptr) missing->insert(asset_key(scope, frame.image));
        // An empty Texture has width and height 0, so texture_loaded is false and the sprite draws
        // nothing, but its slot keeps later numbers aligned.
        sprites.push_back(make_screen_sprite(texture.value_or(Texture{}), frame));
    }
    return sprites;
}

std::vector<ScreenSprite> resolve_game_screen_sprites(const AssetLibrary& library) {
    const SpriteSheet* sheet = find_sprite(library, "", "gamescr.spr");
    if (sheet == nullptr) return {};
    return resolve_sheet_frames(library, "", *sheet, screen_sprite_limit);
}

const ScreenSprite* listed_sprite(std::span<const ScreenSprite> sprites, int32_t number) {
    // The sign test comes first, so a negative number never reaches the size_t cast.
    if (number < 0 || static_cast<size_t>(number) >= sprites.size()) return nullptr;
    return &sprites[static_cast<size_t>(number)];
}

void draw_listed_sprite(DrawList& list, std::span<const ScreenSprite> sprites, int32_t number, float dx, float dy,
                        const Rgba& colour) {
    const ScreenSprite* sprite = listed_sprite(sprites, number);
    if (sprite == nullptr || !texture_loaded(sprite->texture)) return;
    add_rect_quad(list, sprite->texture, sprite->x + dx, sprite->y + dy, sprite->w, sprite->h, sprite_source(*sprite),
                  colour);
}

void draw_listed_sprite_at(DrawList& list, std::span<const ScreenSprite> sprites, int32_t number, float x, float y) {
    const ScreenSprite* sprite = listed_sprite(sprites, number);
    if (sprite == nullptr || !texture_loaded(sprite->texture)) return;
    add_rect_quad(list, sprite->texture, x, y, sprite->w, sprite->h, sprite_source(*sprite), white_colour);
}

}  // namespace kro
