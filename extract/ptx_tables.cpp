/*
 * Builds, once, on the first call to ptx_tables, every fixed table the PTX decoder reads: Huffman
 * lookups from the standard counts and values, the quantisation bases, the AAN scale factors, the
 * zig-zag order, the range limit and the colour tables. The AC symbols come from hex text through
 * hex_to_bytes, and build_huffman_lut fills a 65536-entry table so that one 16-bit peek finds both
 * the code length and its symbol.
 */
#include "extract/ptx_tables.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace kro::extract {

namespace {

// JPEG standard tables (ITU-T T.81 Annex K). Code-length counts for lengths 1..16.
constexpr uint8_t dc_luma_counts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t dc_chroma_counts[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr uint8_t dc_values[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t ac_luma_counts[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr uint8_t ac_chroma_counts[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};

// The 162 AC symbols of each table, two hexadecimal digits per value.
constexpr std::string_view ac_luma_values =
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f0"
    "2433627282090a161718191a25262728292a3435363738393a434445464748494a"
    "535455565758595a636465666768696a737475767778797a838485868788898a"
    "92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6"
    "c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa";
constexpr std::string_view ac_chroma_values =
    "000102031104052131061241510761711322328108144291a1b1c109233352f0"
    "156272d10a162434e125f11718191a262728292a35363738393a434445464748"
    "494a535455565758595a636465666768696a737475767778797a828384858687"
    "88898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3"
    "c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa";

constexpr int32_t luma_quant[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr int32_t chroma_quant[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Only digits and lower-case letters map to their hex values.
int hex_digit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

std::vector<uint8_t> hex_to_bytes(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    // A trailing odd digit is ignored.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(uint8_t(hex_digit(text[i]) << 4 | hex_digit(text[i + 1])));
    return bytes;
}

// Walks the anti-diagonals of the 8 x 8 block, alternating direction (T.81 figure A.6).
std::array<uint8_t, 64> make_natural_order() {
    std::array<uint8_t, 64> order{};
    int k = 0;
    for (int sum = 0; sum < 15; ++sum) {
        // sum is row + column along the diagonal; sum 9, for instance, covers i from 2 to 7.
        const int low = sum < 8 ? 0 : sum - 7;
        const int high = sum < 8 ? sum : 7;
        for (int i = low; i <= high; ++i) {
            // Example: sum 1 gives index 1 (row 0, column 1) then 8 (row 1, column 0), and sum 2
            // gives 16, 9, 2, so the order starts 0, 1, 8, 16, 9, 2.
            const int row = (sum % 2 == 0) ? sum - i : i;  // even diagonals run upwards
            const int column = sum - row;
            order[size_t(k++)] = uint8_t(row * 8 + column);
        }
    }
    return order;
}

std::unique_ptr<PtxTables> make_tables() {
    auto t = std::make_unique<PtxTables>();
    build_huffman_lut(dc_luma_counts, dc_values, t->dc[0]);
    build_huffman_lut(dc_chroma_counts, dc_values, t->dc[1]);
    build_huffman_lut(ac_luma_counts, hex_to_bytes(ac_luma_values), t->ac[0]);
    build_huffman_lut(ac_chroma_counts, hex_to_bytes(ac_chroma_values), t->ac[1]);
    for (size_t i = 0; i < 64; ++i) {
        t->quant_base[0][i] = luma_quant[i];
        t->quant_base[1][i] = chroma_quant[i];
    }
    const double pi = std::acos(-1.0);
    auto scale = [pi](int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * pi / 16.0); };
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            t->aan_scale[size_t(r * 8 + c)] = int32_t(std::lround(16384.0 * scale(r) * scale(c)));
    t->natural_order = make_natural_order();
    for (int i = 0; i < 1024; ++i) {
        // Entry i reads as a signed 10-bit value plus 128: i 100 gives 228, i 1000 gives -24 + 128
        // = 104, and i 600 gives -296, clamped to 0.
        const int value = (i < 512 ? i : i - 1024) + 128;
        t->range_limit[size_t(i)] = uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
    }
    for (int x = 0; x < 256; ++x) {
        const int32_t c = x - 128;
        // cr_r and cb_b add half before the shift, so they round; cr_g and cb_g stay at 16
        // fractional bits with the rounding term held in cb_g, so the decoder's single >> 16 of
        // their sum rounds as well.
        t->cr_r[size_t(x)] = (91881 * c + 32768) >> 16;
        t->cb_b[size_t(x)] = (116130 * c + 32768) >> 16;
        t->cr_g[size_t(x)] = -46802 * c;
        t->cb_g[size_t(x)] = -22554 * c + 32768;
    }
    return t;
}

}  // namespace

void build_huffman_lut(std::span<const uint8_t, 16> counts, std::span<const uint8_t> values, HuffmanLut& lut) {
    // Zero means no code starts at that index; a real entry is never 0 because its length is at
    // least 1.
    lut.fill(0);
    uint32_t code = 0;
    size_t next_value = 0;
    for (uint32_t length = 1; length <= 16; ++length) {
        for (uint32_t n = 0; n < counts[length - 1]; ++n) {
            // A code of length L covers the 2^(16 - L) indexes that begin with its bits; the first
            // length-2 code, 00, covers 0 to 16383.
            const uint32_t first = code << (16 - length);
            const uint32_t last = (code + 1) << (16 - length);
            // Stopping here leaves later entries at 0, which the decoder treats as a bad code.
            if (next_value >= values.size() || last > lut.size()) return;
            const uint16_t entry = uint16_t(length << 8 | values[next_value++]);
            for (uint32_t i = first; i < last; ++i) lut[i] = entry;
            ++code;
        }
        // Canonical rule: the codes of the next length start at twice the next unused code.
        code *= 2;
    }
}

const PtxTables& ptx_tables() {
    // A function-local static is initialised exactly once, and C++11 makes that initialisation
    // thread-safe.
    static const std::unique_ptr<PtxTables> tables = make_tables();
    return *tables;
}

}  // namespace kro::extract
