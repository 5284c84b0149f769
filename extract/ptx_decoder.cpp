#include "extract/ptx_decoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "extract/little_endian.h"
#include "extract/ptx_idct.h"
#include "extract/ptx_tables.h"

namespace kro::extract {

namespace {

constexpr size_t header_size = 16;
constexpr size_t zero_tail = 512;  // covers any read of one block past the end of the data
constexpr int table_set_of_plane[4] = {0, 1, 1, 0};
// Every block of a plane takes at least a 2-bit DC code and a 2-bit end of block.
constexpr uint64_t min_bits_per_block = 4;

class BitReader {
public:
    explicit BitReader(const uint8_t* bytes) : bytes_(bytes) {}

    uint32_t peek16() const {
        const uint8_t* b = bytes_ + position_ / 8;
        const uint32_t window = uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2];
        return (window >> (8 - position_ % 8)) & 0xFFFF;
    }
    void skip(uint32_t bits) { position_ += bits; }
    uint32_t read(uint32_t bits) {
        const uint32_t value = peek16() >> (16 - bits);
        position_ += bits;
        return value;
    }
    uint64_t position() const { return position_; }
    void set_position(uint64_t bits) { position_ = bits; }

private:
    const uint8_t* bytes_;
    uint64_t position_ = 0;
};

// The signed value of an n-bit magnitude code (JPEG's EXTEND).
inline uint32_t extend(uint32_t value, uint32_t bits) {
    return (value >> (bits - 1)) & 1 ? value : value - ((1u << bits) - 1);
}

struct Plane {
    int32_t blocks_wide = 0;
    int32_t blocks_high = 0;
};

// Decodes one plane's blocks, appending its rows of samples (blocks_wide * 8 a row) to `samples`
// one row of blocks at a time: memory grows only as far as the data really decodes, so a header
// that claims a huge picture over invalid codes costs nothing. False on a bad code, a coefficient
// past 63, or a read past the input.
bool decode_plane(BitReader& reader, size_t length, const PtxTables& tables, int set, const int32_t* quant,
                  const Plane& plane, std::vector<uint8_t>& samples) {
    const HuffmanLut& dc_lut = tables.dc[set];
    const HuffmanLut& ac_lut = tables.ac[set];
    const uint8_t* natural = tables.natural_order.data();
    const int stride = plane.blocks_wide * 8;
    const uint64_t start = reader.position();
    uint32_t predictor = 0;
    uint32_t block[64];
    for (int32_t by = 0; by < plane.blocks_high; ++by) {
        const size_t row_at = samples.size();
        samples.resize(row_at + 8 * size_t(stride));
        for (int32_t bx = 0; bx < plane.blocks_wide; ++bx) {
            std::fill(std::begin(block), std::end(block), 0u);
            uint32_t entry = dc_lut[reader.peek16()];
            if (entry == 0) return false;
            reader.skip(entry >> 8);
            uint32_t size = entry & 0xFF;
            if (size > 0) predictor += extend(reader.read(size), size);
            block[0] = predictor;
            for (uint32_t k = 1;;) {
                entry = ac_lut[reader.peek16()];
                if (entry == 0) return false;
                reader.skip(entry >> 8);
                const uint32_t run = (entry >> 4) & 15;
                size = entry & 15;
                uint32_t value = 0;
                if (size > 0) {
                    value = extend(reader.read(size), size);
                } else if (run == 0) {
                    break;  // end of block
                }
                k += run;
                if (k > 63) return false;
                block[natural[k]] = value;
                if (k == 63) break;
                ++k;
            }
            idct_block(block, quant, tables.range_limit.data(), samples.data() + row_at + size_t(bx) * 8, stride);
            if (reader.position() / 8 > length) return false;
        }
    }
    if (reader.position() == start) return false;
    reader.set_position((reader.position() + 7) / 8 * 8);
    return true;
}

inline uint8_t clamp_sample(int32_t value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }

}  // namespace

Image decode_ptx(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length < header_size) return {};
    if (bytes[0] != 'P' || bytes[1] != 'T' || bytes[2] != 'X' || bytes[3] != 0) return {};
    if (read_le16(bytes + 4) != 0x0100) return {};
    const int32_t blocks_wide = int32_t(read_le16(bytes + 6));
    const int32_t blocks_high = int32_t(read_le16(bytes + 8));
    const uint32_t type = read_le16(bytes + 10);
    const int32_t quality = int32_t(read_le16(bytes + 12));
    if (blocks_wide == 0 || blocks_high == 0 || quality == 0) return {};
    if (type != 0x81 && type != 0x82) return {};
    const int planes = type == 0x82 ? 4 : 3;

    // Refuse a size the data cannot fill before allocating for it.
    const uint64_t blocks = uint64_t(blocks_wide) * uint64_t(blocks_high);
    if (blocks * uint64_t(planes) * min_bits_per_block > uint64_t(length - header_size) * 8 + 7) return {};

    const PtxTables& tables = ptx_tables();
    int32_t quant[2][64];
    for (int set = 0; set < 2; ++set)
        for (size_t i = 0; i < 64; ++i)
            quant[set][i] = (tables.aan_scale[i] * tables.quant_base[set][i] * 100 / quality + 2048) >> 12;

    std::vector<uint8_t> input(length + zero_tail, 0);
    std::memcpy(input.data(), bytes, length);
    BitReader reader(input.data());
    reader.set_position(header_size * 8);

    const int32_t width = blocks_wide * 8;
    const int32_t height = blocks_high * 8;
    const size_t plane_size = size_t(width) * size_t(height);
    std::vector<uint8_t> samples;  // grows as the planes decode
    for (int p = 0; p < planes; ++p) {
        const int set = table_set_of_plane[p];
        if (!decode_plane(reader, length, tables, set, quant[set], Plane{blocks_wide, blocks_high}, samples)) return {};
    }

    Image image;
    image.width = width;
    image.height = height;
    image.channels = planes;
    image.pixels.resize(plane_size * size_t(planes));
    const uint8_t* luma = samples.data();
    const uint8_t* cb = luma + plane_size;
    const uint8_t* cr = cb + plane_size;
    const uint8_t* alpha = planes == 4 ? cr + plane_size : nullptr;
    uint8_t* out = image.pixels.data();
    for (size_t i = 0; i < plane_size; ++i) {
        const int32_t y = luma[i];
        *out++ = clamp_sample(y + tables.cr_r[cr[i]]);
        *out++ = clamp_sample(y + ((tables.cb_g[cb[i]] + tables.cr_g[cr[i]]) >> 16));
        *out++ = clamp_sample(y + tables.cb_b[cb[i]]);
        if (alpha) *out++ = alpha[i];
    }
    image.ok = true;
    return image;
}

}  // namespace kro::extract
