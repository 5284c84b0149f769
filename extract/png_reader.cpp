#include "extract/png_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kro::extract {

namespace {

constexpr uint8_t signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t read_be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Collects the raw stream's rows into the picture, dropping and checking each row's filter byte.
class RowSink {
public:
    RowSink(uint8_t* pixels, size_t row_bytes) : out_(pixels), row_bytes_(row_bytes) {}

    // False when a row's filter byte is not 0.
    bool take(const uint8_t* data, size_t count) {
        while (count > 0) {
            if (column_ == row_bytes_ + 1) column_ = 0;
            if (column_ == 0) {
                if (*data != 0) return false;
                ++data;
                --count;
                column_ = 1;
                continue;
            }
            const size_t piece = std::min(count, row_bytes_ + 1 - column_);
            std::memcpy(out_, data, piece);
            out_ += piece;
            data += piece;
            count -= piece;
            column_ += piece;
        }
        return true;
    }

private:
    uint8_t* out_;
    size_t row_bytes_;
    size_t column_ = 0;  // position within the current row, its filter byte included
};

}  // namespace

Image decode_png(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length < 20 || std::memcmp(bytes, signature, 8) != 0) return {};

    int32_t width = 0, height = 0, channels = 0;
    std::vector<uint8_t> zlib_data;
    size_t offset = 8;
    while (length - offset >= 12) {
        const uint8_t* chunk = bytes + offset;
        const uint64_t data_length = read_be32(chunk);
        if (length - offset < data_length + 12) return {};
        const uint8_t* data = chunk + 8;
        if (std::memcmp(chunk + 4, "IHDR", 4) == 0 && data_length == 13) {
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6)) return {};
            width = int32_t(read_be32(data));
            height = int32_t(read_be32(data + 4));
            channels = data[9] == 6 ? 4 : 3;
        } else if (std::memcmp(chunk + 4, "IDAT", 4) == 0 && data_length > 0) {
            zlib_data.insert(zlib_data.end(), data, data + data_length);
        }
        offset += size_t(data_length) + 12;
    }
    if (width < 1 || height < 1 || zlib_data.size() < 2) return {};

    // Stored blocks carry the raw stream byte for byte, so it can be no larger than the zlib data;
    // this keeps a forged header from sizing a buffer the file cannot fill.
    const uint64_t row_bytes = uint64_t(width) * uint64_t(channels);
    const uint64_t raw_size = uint64_t(height) * (row_bytes + 1);
    if (raw_size > zlib_data.size()) return {};

    Image image;
    image.pixels.resize(size_t(height) * size_t(row_bytes));
    RowSink rows(image.pixels.data(), size_t(row_bytes));
    uint64_t raw_filled = 0;
    size_t position = 2;  // the zlib header is not examined
    while (raw_filled < raw_size) {
        if (zlib_data.size() - position < 5) return {};
        const uint8_t* block = zlib_data.data() + position;
        if ((block[0] & 0x06) != 0) return {};  // not a stored block
        const size_t block_length = size_t(block[1]) | size_t(block[2]) << 8;
        if (zlib_data.size() - position - 5 < block_length) return {};
        const size_t wanted = size_t(std::min<uint64_t>(block_length, raw_size - raw_filled));
        if (!rows.take(block + 5, wanted)) return {};
        raw_filled += wanted;
        position += 5 + block_length;
    }

    image.width = width;
    image.height = height;
    image.channels = channels;
    image.ok = true;
    return image;
}

}  // namespace kro::extract
