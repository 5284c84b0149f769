#pragma once
// Which physical key stands for each of the cabinet's fifteen inputs.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kro {

// Fifteen key-code names in control order: player 1 down-left, up-left, centre, up-right,
// down-right; player 2 the same; coin 1; coin 2; test; service; clear.
using KeyMap = std::array<std::string, 15>;

struct ParsedKeyMap {
    KeyMap map;          // fifteen empty names when not valid
    bool valid = false;
};

// The short label shown for a key-code name; empty when the key cannot be mapped.
std::string key_label(std::string_view name);
KeyMap default_key_map();
// The "keys" setting's form: exactly fifteen different labelled names separated by ",".
ParsedKeyMap parse_key_map(std::string_view text);
std::string join_key_map(const KeyMap& map);
// The input code (0..14) of the first entry equal to name, or -1.
int32_t control_for_key(const KeyMap& map, std::string_view name);

}  // namespace kro
