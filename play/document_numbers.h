#pragma once
// How the stage documents' readers take numbers out of a JSON tree.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "json/json_value.h"

namespace kro {

// The member's number; nothing when it is missing or not a number (a JSON true is not one).
inline std::optional<double> member_number(const JsonValue& object, std::string_view key) {
    const JsonValue* member = json_member(object, key);
    if (member == nullptr || member->kind != json_number) return std::nullopt;
    return member->number;
}

// Whether a number truncates to a value of int32's range; a document holding a larger one is
// refused rather than silently clamped.
inline bool fits_int32(double value) { return value > -2147483649.0 && value < 2147483648.0; }

// An optional integer member: `fallback` when missing, nothing when out of range.
inline std::optional<int32_t> member_int32(const JsonValue& object, std::string_view key, int32_t fallback) {
    std::optional<double> number = member_number(object, key);
    if (!number) return fallback;
    if (!fits_int32(*number)) return std::nullopt;
    return saturate_to_int32(*number);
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
