/*
 * Keeps the texture and sprite registries and the request queue the host drains. request_texture
 * and request_sprite register a normalised key with an empty entry and queue a prefixed request;
 * the host takes requests with pop_request and answers with set_texture, store_sprite or the clear
 * functions. find_texture and find_sprite return only entries that hold a loaded texture or sheet.
 */
#include "engine/assets/asset_library.h"

#include "engine/assets/asset_key.h"

namespace kro {

void request_texture(AssetLibrary& library, std::string_view scope, std::string_view name) {
    std::string key = asset_key(scope, name);
    // The map, not the queue, is checked, so a key is queued at most once, even after it was
    // answered or cleared.
    if (library.textures.find(key) != library.textures.end()) return;
    library.requests.push_back("tex:" + key);
    // The empty Texture marks the key as pending; find_texture reports none until texture_loaded
    // holds for it.
    library.textures.emplace(std::move(key), Texture{});
}

void request_sprite(AssetLibrary& library, std::string_view scope, std::string_view name) {
    std::string key = asset_key(scope, name);
    if (library.sprites.find(key) != library.sprites.end()) return;
    library.requests.push_back("spr:" + key);
    library.sprites.emplace(std::move(key), std::nullopt);
}

std::optional<std::string> pop_request(AssetLibrary& library) {
    if (library.requests.empty()) return std::nullopt;
    std::string request = std::move(library.requests.front());
    library.requests.pop_front();
    return request;
}

void set_texture(AssetLibrary& library, std::string_view key, const Texture& texture) {
    library.textures.insert_or_assign(std::string(key), texture);
}

// Clearing keeps the key registered, so no new request follows.
void clear_texture(AssetLibrary& library, std::string_view key) { set_texture(library, key, Texture{}); }

void clear_sprite(AssetLibrary& library, std::string_view key) {
    library.sprites.insert_or_assign(std::string(key), std::nullopt);
}

void store_sprite(AssetLibrary& library, std::string_view key, std::string_view definition) {
    SpriteSheet sheet = parse_sprite(definition);
    // For example "stage/arrow" requests its frames as asset_key("stage", image).
    const size_t slash = key.find('/');
    // A key without "/" has no scope: its frame images are requested by name alone.
    const std::string_view scope = slash == std::string_view::npos ? std::string_view{} : key.substr(0, slash);
    // Frames already registered are not queued again.
    for (const SpriteFrame& frame : sheet.frames) request_texture(library, scope, frame.image);
    library.sprites.insert_or_assign(std::string(key), std::move(sheet));
}

std::optional<Texture> find_texture(const AssetLibrary& library, std::string_view scope, std::string_view name) {
    const auto found = library.textures.find(asset_key(scope, name));
    if (found == library.textures.end() || !texture_loaded(found->second)) return std::nullopt;
    return found->second;
}

const SpriteSheet* find_sprite(const AssetLibrary& library, std::string_view scope, std::string_view name) {
    const auto found = library.sprites.find(asset_key(scope, name));
    if (found == library.sprites.end() || !found->second) return nullptr;
    // The pointer refers to the map entry, so a later store_sprite or clear_sprite of the same key
    // replaces what it points to.
    return &*found->second;
}

}  // namespace kro
