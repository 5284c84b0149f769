#pragma once
// Step charts (".stf" files) into the library's chart JSON form.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kro::extract {

inline constexpr size_t stf_size = 28952;

// The chart document for an STF file, with `source` as its "source" text; an empty text when the
// bytes are not a well-formed STF file or hold values that the chart reader would refuse.
std::string chart_to_json(std::span<const uint8_t> bytes, std::string_view source);

}  // namespace kro::extract
