#pragma once
// The registry of every texture and sprite sheet the screens use, and the queue of requests the
// host answers. Screens request while they load and look up only once the host has answered.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/sprite_sheet.h"
#include "engine/render/texture.h"

namespace kro {

struct AssetLibrary {
    std::deque<std::string> requests;  // "tex:" or "spr:" followed by the key, oldest first
    std::map<std::string, Texture, std::less<>> textures;
    std::map<std::string, std::optional<SpriteSheet>, std::less<>> sprites;  // empty: not loaded or missing
};

// Register the key of (scope, name) and queue "tex:key" / "spr:key", unless the key is registered
// already (loaded, pending or missing alike).
void request_texture(AssetLibrary& library, std::string_view scope, std::string_view name);
void request_sprite(AssetLibrary& library, std::string_view scope, std::string_view name);

// The oldest queued request; none when the queue is empty.
std::optional<std::string> pop_request(AssetLibrary& library);

// The key is taken exactly as given, not normalised.
void set_texture(AssetLibrary& library, std::string_view key, const Texture& texture);
void clear_texture(AssetLibrary& library, std::string_view key);
void clear_sprite(AssetLibrary& library, std::string_view key);

// Parses the definition, requests every frame image under the key's scope (its part before the
// first "/"; none without one), then stores the sheet under the key.
void store_sprite(AssetLibrary& library, std::string_view key, std::string_view definition);

// The loaded texture or sheet of (scope, name); none when missing, pending or never requested.
std::optional<Texture> find_texture(const AssetLibrary& library, std::string_view scope, std::string_view name);
const SpriteSheet* find_sprite(const AssetLibrary& library, std::string_view scope, std::string_view name);

}  // namespace kro
