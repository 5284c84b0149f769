#pragma once
// The Huffman decoder of CHD maps and of the `huff` codec. Codes are assigned longest-first
// (the longest codes get the smallest values), which is not the DEFLATE canonical order.

#include <cstdint>
#include <memory>
#include <vector>

#include "chd/bit_reader.h"

namespace kro {

class HuffmanDecoder {
public:
    HuffmanDecoder(int symbol_count, int max_bits);

    // Code lengths in the compact run-length form used by the hunk map.
    bool import_tree_rle(BitReader& bits);
    // Code lengths coded by a small Huffman tree of their own, as the `huff` codec stores them.
    bool import_tree_huffman(BitReader& bits);

    // One symbol; -1 when the bits match no code (corrupt data).
    int decode_one(BitReader& bits) const {
        const uint32_t entry = lookup_[bits.peek(max_bits_)];
        if (entry == invalid_entry) return -1;
        bits.skip(int(entry & 31));
        return int(entry >> 5);
    }

private:
    static constexpr uint32_t invalid_entry = 0xFFFFFFFFu;
    bool assign_codes_and_build_lookup();

    int symbol_count_;
    int max_bits_;
    std::vector<uint8_t> lengths_;
    std::vector<uint32_t> codes_;
    std::vector<uint32_t> lookup_;  // (symbol << 5) | length, indexed by the next max_bits bits
    std::unique_ptr<HuffmanDecoder> small_;  // the tree of code lengths, kept from block to block
};

}  // namespace kro
