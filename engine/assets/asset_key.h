#pragma once
// Asset names and keys: how the engine, the host's asset index and the documents name one asset.

#include <cstdint>
#include <string>
#include <string_view>

namespace kro {

// Tab, line feed, carriage return and space (not vertical tab or form feed).
bool is_blank(char byte);

std::string_view trim_blanks(std::string_view text);

// ASCII letters only; bytes 0x80 and above are left alone whatever the locale.
char ascii_lower(char byte);
char ascii_upper(char byte);
std::string ascii_lower(std::string_view text);

// The file name without blanks around it, without its folders (after the last "/" or "\") and
// without its last extension, ASCII lower-case. "Png/Title/Song_01.PNG" gives "song_01".
std::string asset_name(std::string_view name);

// asset_name(name) alone when the scope is empty; otherwise the scope (blanks trimmed, ASCII
// lower-case), "/" and asset_name(name). A scope of blanks only gives "/" and the name.
std::string asset_key(std::string_view scope, std::string_view name);

inline constexpr int32_t file_kind_texture = 0;
inline constexpr int32_t file_kind_sprite = 1;
inline constexpr int32_t file_kind_none = 2;

// What a background-animation layer names: a texture (tga, pcx, ptx, rgb), a sprite sheet, or
// nothing (a name that begins with a space or tab).
int32_t file_kind(std::string_view layer_name);

}  // namespace kro
