#pragma once
// JSON documents as a tree of values, and the strict reader that builds them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kro {

struct JsonValue {
    // Provided, so that a new value in a tree is built from the member initialisers alone rather
    // than zero-filled first (a reader makes one per member of a document).
    JsonValue() noexcept {}

    int32_t kind = 0;       // 0 null, 1 bool, 2 number, 3 string, 4 array, 5 object
    double number = 0.0;    // a number's value; a bool holds 1.0 or 0.0
    std::string text;       // a string's decoded bytes
    std::vector<std::string> keys;  // an object's member names, in document order
    std::vector<JsonValue> items;   // an array's elements, or an object's values (keys[i] names items[i])
};

inline constexpr int32_t json_null = 0;
inline constexpr int32_t json_bool = 1;
inline constexpr int32_t json_number = 2;
inline constexpr int32_t json_string = 3;
inline constexpr int32_t json_array = 4;
inline constexpr int32_t json_object = 5;

// The one value of a document followed only by blanks; nothing when the text is not such a document
// or nests deeper than 32 levels. The text need not be NUL-terminated.
std::optional<JsonValue> parse_json(const char* text, size_t length);
inline std::optional<JsonValue> parse_json(std::string_view text) { return parse_json(text.data(), text.size()); }

// The value of the first member whose key equals `key` byte for byte, or null.
const JsonValue* json_member(const JsonValue& value, std::string_view key);

// A double converted toward zero to int32, saturating at the type's limits; NaN gives 0.
// Every JSON number that becomes an integer goes through here.
int32_t saturate_to_int32(double value);

}  // namespace kro
