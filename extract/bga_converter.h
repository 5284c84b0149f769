#pragma once
// Background-animation files (".bga" members of the RES archives) into the library's JSON form.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kro::extract {

// The animation document for a BGA file, with `source` as its "source" text; an empty text when
// the bytes are not a well-formed BGA file (40 to 50 slots, nothing after the last one, every
// channel value finite).
std::string bga_to_json(std::span<const uint8_t> bytes, std::string_view source);

}  // namespace kro::extract
