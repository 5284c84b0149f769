#pragma once
// Fixed tables of the PTX picture format: the JPEG standard Huffman and quantisation tables, the zig-zag
// order, the IDCT scale factors, the range limit and the YCbCr colour tables.

#include <array>
#include <cstdint>
#include <span>

namespace kro::extract {

// Indexed by the next 16 bits of the stream: (code length << 8) | symbol, or 0 when no code starts there.
using HuffmanLut = std::array<uint16_t, 65536>;

// Canonical Huffman codes (as in JPEG): counts[L - 1] symbols of length L, taken from `values` in order.
// Counts that ask for more values than given, or for more codes than fit, stop the build there.
void build_huffman_lut(std::span<const uint8_t, 16> counts, std::span<const uint8_t> values, HuffmanLut& lut);

struct PtxTables {
    HuffmanLut dc[2];                    // per table set: 0 luminance, 1 chrominance
    HuffmanLut ac[2];
    std::array<int32_t, 64> quant_base[2];  // the standard quantisation tables, natural order
    std::array<int32_t, 64> aan_scale;      // 16384 x s(row) x s(column), natural order
    std::array<uint8_t, 64> natural_order;  // zig-zag position -> natural (row-major) index
    std::array<uint8_t, 1024> range_limit;  // (i as signed 10-bit) + 128, clamped to 0..255
    std::array<int32_t, 256> cr_r, cb_b, cr_g, cb_g;
};

// Built on first use, shared by every caller afterwards.
const PtxTables& ptx_tables();

}  // namespace kro::extract
