/*
 * Builds a PNG file in one pre-reserved buffer: signature, an IHDR chunk, a single IDAT chunk and
 * an empty IEND. The IDAT data is a zlib stream of stored deflate blocks filled directly by
 * RawStream, which puts a filter byte before each row and writes zero for pixel bytes the span
 * lacks. The Adler-32 runs over each block as it is written, and the IDAT CRC is computed
 * afterwards over the bytes already in place. write_png_chunk and push_be32 serve the small
 * chunks.
 */
#include "extract/png_writer.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace kro::extract {

namespace {

constexpr uint8_t signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// A stored block's length field is 16 bits, so no block can be longer.
constexpr size_t max_stored_block = 65535;

void store_be32(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

// CRC-32 of a chunk's type and data, which sit together at `type_start` in the output.
uint32_t chunk_crc(const uint8_t* type_start, size_t data_length) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const uint8_t* p = type_start;
    // The 4 type bytes sit right before the data, so the CRC covers data_length + 4 bytes.
    size_t remaining = data_length + 4;
    while (remaining > 0) {  // zlib takes 32-bit lengths
        // Pieces of at most 2^30 bytes keep every length within uInt.
        const uInt piece = uInt(std::min<size_t>(remaining, 1u << 30));
        crc = crc32(crc, p, piece);
        p += piece;
        remaining -= piece;
    }
    return uint32_t(crc);
}

// Hands out the raw picture stream (a filter byte 0 before each row) piece by piece.
class RawStream {
public:
    RawStream(std::span<const uint8_t> pixels, size_t row_bytes) : pixels_(pixels), row_bytes_(row_bytes) {}

    void copy(uint8_t* out, size_t count) {
        while (count > 0) {
            // filter_written_ tells column 0 before the filter byte from column 0 after it, so a
            // count that ends just after the filter byte resumes with pixel data on the next call.
            if (column_ == 0 && !filter_written_) {
                *out++ = 0;
                --count;
                filter_written_ = true;
                continue;
            }
            const size_t piece = std::min(count, row_bytes_ - column_);
            const size_t source = row_ * row_bytes_ + column_;
            // A source past the end of the span has nothing to copy; whatever this piece lacks is
            // zero-filled below.
            const size_t available = source < pixels_.size() ? std::min(piece, pixels_.size() - source) : 0;
            if (available > 0) std::memcpy(out, pixels_.data() + source, available);
            if (available < piece) std::memset(out + available, 0, piece - available);
            out += piece;
            count -= piece;
            column_ += piece;
            if (column_ == row_bytes_) {
                column_ = 0;
                ++row_;
                filter_written_ = false;
            }
        }
    }

private:
    std::span<const uint8_t> pixels_;
    size_t row_bytes_;
    size_t row_ = 0;
    size_t column_ = 0;
    bool filter_written_ = false;
};

}  // namespace

void push_be32(std::vector<uint8_t>& output, uint32_t value) {
    uint8_t bytes[4];
    store_be32(bytes, value);
    output.insert(output.end(), bytes, bytes + 4);
}

void write_png_chunk(std::vector<uint8_t>& output, std::string_view type, std::span<const uint8_t> data) {
    push_be32(output, uint32_t(data.size()));
    const size_t type_start = output.size();
    // Only the first 4 characters of type are used, so it must hold at least 4.
    output.insert(output.end(), type.begin(), type.begin() + 4);
    output.insert(output.end(), data.begin(), data.end());
    push_be32(output, chunk_crc(output.data() + type_start, data.size()));
}

std::vector<uint8_t> encode_png(int32_t width, int32_t height, int32_t channels, std::span<const uint8_t> pixels) {
    if (width < 1 || height < 1) return {};  // no picture to write
    const size_t bytes_per_pixel = channels == 4 ? 4 : 3;
    const size_t row_bytes = size_t(width) * bytes_per_pixel;
    const size_t raw_size = size_t(height) * (row_bytes + 1);
    // Each row takes row_bytes + 1 raw bytes. Example: RGB width 100, height 300 gives row_bytes
    // 300, raw_size 90300, 2 blocks and zlib_size 2 + 10 + 90300 + 4 = 90316.
    const size_t blocks = std::max<size_t>(1, (raw_size + max_stored_block - 1) / max_stored_block);
    const size_t zlib_size = 2 + 5 * blocks + raw_size + 4;

    std::vector<uint8_t> out;
    // Signature 8, IHDR chunk 25 (12 framing + 13 data), IDAT framing 12, the zlib data, IEND 12;
    // the reserve covers the whole file.
    out.reserve(8 + 25 + 12 + zlib_size + 12);
    out.insert(out.end(), signature, signature + 8);

    uint8_t header[13] = {};
    store_be32(header, uint32_t(width));
    store_be32(header + 4, uint32_t(height));
    header[8] = 8;
    header[9] = channels == 4 ? 6 : 2;
    write_png_chunk(out, "IHDR", header);

    // The IDAT chunk is written in place: the stored blocks take the raw stream without another copy.
    push_be32(out, uint32_t(zlib_size));
    const size_t type_start = out.size();
    // The type, then the two zlib header bytes; the resize adds the remaining zlib_size - 2 bytes
    // for the blocks and the Adler-32 tail.
    out.insert(out.end(), {'I', 'D', 'A', 'T', 0x78, 0x01});
    out.resize(out.size() + zlib_size - 2);
    // p is taken only after the resize, since growing the vector could move its storage.
    uint8_t* p = out.data() + type_start + 6;
    RawStream raw(pixels, row_bytes);
    uLong adler = adler32(0L, Z_NULL, 0);
    size_t remaining = raw_size;
    do {
        const size_t length = std::min(remaining, max_stored_block);
        remaining -= length;
        // The final-block bit is set on the last block only; the do-while writes at least one
        // block.
        p[0] = remaining == 0 ? 1 : 0;
        p[1] = uint8_t(length);
        p[2] = uint8_t(length >> 8);
        // The ones' complement of the length, which a stored block must carry after it.
        p[3] = uint8_t(~length);
        p[4] = uint8_t(~length >> 8);
        raw.copy(p + 5, length);
        adler = adler32(adler, p + 5, uInt(length));
        p += 5 + length;
    } while (remaining > 0);
    // The big-endian Adler-32 of the raw stream closes the zlib data.
    store_be32(p, uint32_t(adler));
    push_be32(out, chunk_crc(out.data() + type_start, zlib_size));

    write_png_chunk(out, "IEND", {});
    return out;
}

}  // namespace kro::extract
