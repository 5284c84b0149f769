#pragma once
// PNG files of the library: 8-bit RGB or RGBA, no interlace, filter 0 on every row, and a zlib stream of
// stored (uncompressed) deflate blocks only.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "extract/image.h"

namespace kro::extract {

// A complete PNG file. channels 4 writes RGBA (colour type 6); any other value writes RGB (type 2), and
// the rows are then read as width x 3 bytes. Missing pixel bytes are written as zero, so the file is
// always well formed; a width or height below 1 gives no bytes at all.
std::vector<uint8_t> encode_png(int32_t width, int32_t height, int32_t channels, std::span<const uint8_t> pixels);
inline std::vector<uint8_t> encode_png(const Image& image) {
    return encode_png(image.width, image.height, image.channels, image.pixels);
}

// Appends one chunk: big-endian length, the 4-byte type, the data and the CRC-32 of type and data.
void write_png_chunk(std::vector<uint8_t>& output, std::string_view type, std::span<const uint8_t> data);
void push_be32(std::vector<uint8_t>& output, uint32_t value);

}  // namespace kro::extract
