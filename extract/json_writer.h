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
// before them, well-formed UTF-8 is copied, and each byte that is not part of a well-formed UTF-8
// sequence becomes U+FFFD, so the result is always valid JSON.
void append_json_string(std::string& text, std::string_view bytes);

// The bytes between double quotes so that a JSON reader gives back exactly these bytes: '"' and
// '\' get a backslash before them, bytes below 0x20 are written as \u00XX, all others are copied.
void append_json_bytes(std::string& text, std::string_view bytes);

}  // namespace kro::extract
