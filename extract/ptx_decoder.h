#pragma once
// PTX: the disc's marker-less JPEG-like pictures (fixed Huffman tables, one quality word, one
// full-resolution plane per channel, optional alpha plane).

#include <cstddef>
#include <cstdint>
#include <span>

#include "extract/image.h"

namespace kro::extract {

// One PTX file: 3 channels for type 0x81, 4 for type 0x82; the all-zero Image when it does not decode.
Image decode_ptx(const uint8_t* bytes, size_t length);
inline Image decode_ptx(std::span<const uint8_t> bytes) { return decode_ptx(bytes.data(), bytes.size()); }

}  // namespace kro::extract
