#pragma once
// Appenders that build the library's JSON documents by hand, byte for byte and locale-free.

#include <cstdint>
#include <string>
#include <string_view>

namespace kro::extract {

// The value in fixed notation with `decimals` digits after the point, then trailing zeros and a
// bare point removed; "-0" becomes "0". Texts without a point (such as "inf") stay as formatted.
void append_number(std::string& text, double value, int decimals);

// A plain decimal integer, with a '-' only for negative values.
void append_integer(std::string& text, int64_t value);

// The bytes between double quotes: bytes below 0x20 are dropped, '"' and '\' get a backslash
// before them, every other byte (0x80 and above included) is copied.
void append_json_string(std::string& text, std::string_view bytes);

}  // namespace kro::extract
