/*
 * Builds and takes apart PNG files by hand for the reader and writer tests. assemble_png writes
 * the signature and then each chunk as length, type, data and zlib's crc32, and split_png walks
 * the same layout back. ihdr_data, raw_stream and zlib_compress give the header body, the filtered
 * rows and the zlib stream that go into those chunks. test_pixels supplies pixel bytes that vary,
 * which makes it easy to spot rows in the wrong place.
 */
#include "extract/png_test_files.h"

#include <zlib.h>

namespace kro::extract::test {

namespace {

void push_be32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

uint32_t read_be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

std::vector<uint8_t> assemble_png(const std::vector<PngChunk>& chunks) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const PngChunk& chunk : chunks) {
        push_be32(out, uint32_t(chunk.data.size()));
        const size_t type_start = out.size();
        out.insert(out.end(), chunk.type.begin(), chunk.type.end());
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
        // The CRC covers the type and the data but not the length field.
        push_be32(out, uint32_t(crc32(0, out.data() + type_start, uInt(out.size() - type_start))));
    }
    return out;
}

std::vector<PngChunk> split_png(const std::vector<uint8_t>& file) {
    std::vector<PngChunk> chunks;
    size_t offset = 8;
    while (offset + 12 <= file.size()) {
        const uint32_t length = read_be32(file.data() + offset);
        // Written as a subtraction so that a huge length cannot overflow offset + 12 + length. The
        // loop condition keeps the subtraction from going below zero.
        if (file.size() - offset - 12 < length) break;
        const uint8_t* type = file.data() + offset + 4;
        chunks.push_back({std::string(type, type + 4), std::vector<uint8_t>(type + 4, type + 4 + length)});
        offset += 12 + size_t(length);
    }
    return chunks;
}

std::vector<uint8_t> ihdr_data(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour_type) {
    std::vector<uint8_t> data;
    push_be32(data, width);
    push_be32(data, height);
    data.insert(data.end(), {depth, colour_type, 0, 0, 0});
    return data;
}

std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& raw, int level) {
    // size goes in as the capacity and comes back as the number of bytes written, which the resize
    // keeps.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), level);
    out.resize(size);
    return out;
}

std::vector<uint8_t> raw_stream(const std::vector<uint8_t>& pixels, size_t row_bytes, uint8_t filter) {
    std::vector<uint8_t> raw;
    // pixels.size() is expected to be a whole number of rows; each row gets the filter byte in
    // front of it.
    for (size_t row = 0; row * row_bytes < pixels.size(); ++row) {
        raw.push_back(filter);
        raw.insert(raw.end(), pixels.begin() + std::ptrdiff_t(row * row_bytes),
                   pixels.begin() + std::ptrdiff_t((row + 1) * row_bytes));
    }
    return raw;
}

std::vector<uint8_t> test_pixels(int32_t width, int32_t height, int32_t channels) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(channels));
    // Adding 13 for each 1000 bytes shifts the repeating pattern of i × 7. For example, byte 1000
    // is (7000 + 13) mod 256 = 101.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + i / 1000 * 13);
    return pixels;
}

}  // namespace kro::extract::test
