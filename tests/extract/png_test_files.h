#pragma once
// Small helpers for PNG tests: chunk assembly by hand and a look inside written files.

#include <cstdint>
#include <string>
#include <vector>

namespace kro::extract::test {

struct PngChunk {
    std::string type;
    std::vector<uint8_t> data;
};

// Signature and the chunks in the given order, each with its CRC (from zlib).
std::vector<uint8_t> assemble_png(const std::vector<PngChunk>& chunks);
// The chunks of a file, in order; stops at the first one that does not fit.
std::vector<PngChunk> split_png(const std::vector<uint8_t>& file);
std::vector<uint8_t> ihdr_data(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour_type);
// zlib's own compressor at the given level (0 writes stored blocks only).
std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& raw, int level);
// The raw picture stream: filter byte `filter` and the row's samples, row by row.
std::vector<uint8_t> raw_stream(const std::vector<uint8_t>& pixels, size_t row_bytes, uint8_t filter = 0);
// Pixels that differ from row to row and column to column.
std::vector<uint8_t> test_pixels(int32_t width, int32_t height, int32_t channels);

}  // namespace kro::extract::test
