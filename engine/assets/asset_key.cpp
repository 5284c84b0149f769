/*
 * Normalises asset names and keys and classifies background-layer names. asset_name trims blanks,
 * drops folders and the last extension and lower-cases ASCII; asset_key puts a trimmed,
 * lower-cased scope and "/" in front when a scope is given; file_kind judges a layer by the text
 * after its first dot.
 */
#include "engine/assets/asset_key.h"

namespace kro {

bool is_blank(char byte) { return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' '; }

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

char ascii_lower(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte; }

char ascii_upper(char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte; }

std::string ascii_lower(std::string_view text) {
    std::string result(text);
    for (char& byte : result) byte = ascii_lower(byte);
    return result;
}

std::string asset_name(std::string_view name) {
    name = trim_blanks(name);
    // A name ending in a separator names a folder and gives an empty result.
    if (name.empty() || name.back() == '/' || name.back() == '\\') return {};
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.png" gives "a.b", and ".png" gives an empty name.
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return ascii_lower(name);
}

std::string asset_key(std::string_view scope, std::string_view name) {
    // Only a truly empty scope is left out; a scope of blanks trims to empty and still adds the
    // "/".
    if (scope.empty()) return asset_name(name);
    return ascii_lower(trim_blanks(scope)) + "/" + asset_name(name);
}

int32_t file_kind(std::string_view layer_name) {
    if (layer_name.empty()) return file_kind_sprite;
    // Leading blanks are tested before any trimming.
    if (layer_name.front() == ' ' || layer_name.front() == '\t') return file_kind_none;
    // The first dot counts, so "x.tga.bak" has the extension "tga.bak" and is a sprite.
    const size_t dot = layer_name.find('.');
    if (dot == std::string_view::npos) return file_kind_sprite;
    const std::string extension = ascii_lower(layer_name.substr(dot + 1));
    if (extension == "tga" || extension == "pcx" || extension == "ptx" || extension == "rgb") return file_kind_texture;
    return file_kind_sprite;
}

}  // namespace kro
