#pragma once
// How the stage documents' readers take numbers out of a JSON tree.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace kro {

// A member's number; nothing when it is missing or not a number (a JSON true is not one).
inline std::optional<double> number_of(const JsonValue* member) {
    if (member == nullptr || member->kind != json_number) return std::nullopt;
    return member->number;
}
inline std::optional<double> member_number(const JsonValue& object, std::string_view key) {
    return number_of(json_member(object, key));
}

// The first member of each of the names (as json_member finds it, null when missing), in one pass
// over the object. Names are given in the order the library's writer puts them, so a member is
// first compared with the name expected at its place and the others are searched only for
// documents written otherwise.
template <size_t N>
std::array<const JsonValue*, N> named_members(const JsonValue& object, const std::array<std::string_view, N>& names) {
    std::array<const JsonValue*, N> found{};
    const size_t count = std::min(object.keys.size(), object.items.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string& key = object.keys[i];
        size_t n = i;
        if (i >= N || key != names[i]) {
            n = 0;
            while (n < N && key != names[n]) ++n;
        }
        if (n < N && found[n] == nullptr) found[n] = &object.items[i];
    }
    return found;
}

// Whether a number truncates to a value of int32's range; a document holding a larger one is
// refused rather than silently clamped.
inline bool fits_int32(double value) { return value > -2147483649.0 && value < 2147483648.0; }

// An optional integer member: `fallback` when missing, nothing when out of range.
inline std::optional<int32_t> int32_of(const JsonValue* member, int32_t fallback) {
    std::optional<double> number = number_of(member);
    if (!number) return fallback;
    if (!fits_int32(*number)) return std::nullopt;
    return saturate_to_int32(*number);
}
inline std::optional<int32_t> member_int32(const JsonValue& object, std::string_view key, int32_t fallback) {
    return int32_of(json_member(object, key), fallback);
}

// A double narrowed to float with IEEE rounding; finite values beyond float's range become
// infinite instead of being undefined.
inline float narrow_to_float(double value) {
    constexpr double overflow = 0x1.ffffffp+127;  // the first magnitude that rounds to infinity
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (std::fabs(value) >= overflow) return value > 0 ? infinity : -infinity;
    return static_cast<float>(value);
}

}  // namespace kro
