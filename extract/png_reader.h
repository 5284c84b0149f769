#pragma once
// Reads back the PNG subset that the library's writer produces: 8-bit RGB or RGBA, filter 0 on every
// row, stored deflate blocks only. PNG files from elsewhere generally do not load.

#include <cstddef>
#include <cstdint>
#include <span>

#include "extract/image.h"

namespace kro::extract {

// channels 3 (colour type 2) or 4 (colour type 6), or the all-zero Image when the file is outside the subset.
Image decode_png(const uint8_t* bytes, size_t length);
inline Image decode_png(std::span<const uint8_t> bytes) { return decode_png(bytes.data(), bytes.size()); }

}  // namespace kro::extract
