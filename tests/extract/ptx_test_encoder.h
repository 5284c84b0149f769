#pragma once
// Test-side PTX encoder: entropy-codes 8 x 8 coefficient blocks with the JPEG standard tables (taken from
// libjpeg, not from our decoder), and writes the same planes as a PTX file or as a baseline JPEG that
// libjpeg-turbo decodes as the oracle.

#include <array>
#include <cstdint>
#include <vector>

#include "extract/image.h"

namespace kro::extract::test {

using CoefficientBlock = std::array<int32_t, 64>;  // quantised coefficients, natural (row-major) order

// The bits of one plane, coded with table set 0 (luminance) or 1 (chrominance).
class PlaneWriter {
public:
    explicit PlaneWriter(int table_set) : set_(table_set) {}

    // One whole block the way a JPEG encoder codes it (DC difference, runs, ZRL, end of block).
    void block(const CoefficientBlock& coefficients);
    // Single symbols, for streams that no ordinary encoder writes.
    void dc_difference(int32_t difference);
    void ac(int run, int32_t value);  // value != 0
    void zero_run_16();                // the symbol 0xF0
    void end_of_block();
    void raw_bits(uint32_t value, int count);

    int table_set() const { return set_; }
    const std::vector<uint8_t>& bits() const { return bits_; }

private:
    int set_;
    int32_t predictor_ = 0;
    std::vector<uint8_t> bits_;  // one 0 or 1 per entry
};

struct PtxPicture {
    uint16_t blocks_wide = 1;
    uint16_t blocks_high = 1;
    uint16_t type = 0x81;
    uint16_t quality = 100;
    std::vector<PlaneWriter> planes;
};

// Header and planes, each padded with zero bits to a byte boundary.
std::vector<uint8_t> encode_ptx(const PtxPicture& picture);

// A baseline JPEG of the picture's planes (one scan per plane; one plane gives a grey picture) whose
// quantisation tables are the standard ones multiplied by `quant_multiplier`.
std::vector<uint8_t> encode_jpeg(const PtxPicture& picture, int quant_multiplier);

// libjpeg-turbo's decode with the fast integer IDCT and SIMD turned off: RGB for three planes, grey for one.
Image decode_jpeg_ifast(const std::vector<uint8_t>& jpeg);

// The standard tables as libjpeg holds them: Huffman counts (lengths 1..16) and values per table,
// and the base quantisation tables in natural order.
struct StandardTables {
    std::array<uint8_t, 16> dc_counts[2], ac_counts[2];
    std::vector<uint8_t> dc_values[2], ac_values[2];
    std::array<int32_t, 64> quant[2];
    std::array<int32_t, 64> natural_order;  // zig-zag position -> natural index
};
const StandardTables& standard_tables();

}  // namespace kro::extract::test
