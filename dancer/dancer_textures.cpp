/*
 * Textures are found in two steps. request_textures asks the library for each part's texture and
 * the two stage textures, and resolve_textures later turns those names into ids, with 0 for any
 * not found.
 */
#include "dancer/dancer.h"

namespace kro {

namespace {

int32_t texture_id(const AssetLibrary& library, std::string_view name) {
    const std::optional<Texture> texture = find_texture(library, "", name);
    return texture ? texture->id : 0;
}

}  // namespace

void Dancer::request_textures(AssetLibrary& library) const {
    for (const DancerPart& part : parts) request_texture(library, "", part.texture_name);
    request_texture(library, "", "nonspot");
    request_texture(library, "", "nonlight");
}

void Dancer::resolve_textures(const AssetLibrary& library) {
    for (DancerPart& part : parts) part.texture_id = texture_id(library, part.texture_name);
    nonspot_texture = texture_id(library, "nonspot");
    nonlight_texture = texture_id(library, "nonlight");
}

}  // namespace kro
