/*
 * Rebuilds a Huffman code from transmitted code lengths and decodes symbols with one table lookup
 * each. Both import routines fill lengths_ from a BitReader, then call
 * assign_codes_and_build_lookup. That routine assigns codes longest-first and fills a table of
 * 2^max_bits entries, so decode_one can peek max_bits bits and get symbol and length at once. The
 * lengths in the huff form are themselves coded by a second, small decoder kept in small_.
 */
#include "chd/huffman_decoder.h"

#include <algorithm>

namespace kro {

HuffmanDecoder::HuffmanDecoder(int symbol_count, int max_bits)
    : symbol_count_(symbol_count),
      max_bits_(max_bits),
      lengths_(size_t(symbol_count)),
      codes_(size_t(symbol_count)),
      lookup_(size_t(1) << max_bits, invalid_entry) {}

bool HuffmanDecoder::import_tree_rle(BitReader& bits) {
    // The field width grows with max_bits so that it can hold the longest allowed length.
    const int width = max_bits_ >= 16 ? 5 : max_bits_ >= 8 ? 4 : 3;
    int i = 0;
    while (i < symbol_count_) {
        const uint32_t value = bits.read(width);
        // Value 1 is an escape; any other value is a literal length.
        if (value != 1) {
            lengths_[size_t(i++)] = uint8_t(value);
            continue;
        }
        const uint32_t repeated = bits.read(width);
        if (repeated == 1) {
            lengths_[size_t(i++)] = 1;
            continue;
        }
        // After the escape, a repeated value of 1 is a literal 1; otherwise the next field plus 3
        // gives the run. With width 4, the fields 1, 5, 2 give five lengths of 5.
        const int count = int(bits.read(width)) + 3;
        if (i + count > symbol_count_) return false;
        for (int k = 0; k < count; ++k) lengths_[size_t(i++)] = uint8_t(repeated);
    }
    // Reads past the end of the bits are only detected here, after the loop.
    if (bits.overflowed()) return false;
    return assign_codes_and_build_lookup();
}

bool HuffmanDecoder::import_tree_huffman(BitReader& bits) {
    // The small tree that codes the lengths of the main one.
    if (!small_) small_ = std::make_unique<HuffmanDecoder>(24, 6);
    HuffmanDecoder& small = *small_;
    small.lengths_[0] = uint8_t(bits.read(3));
    const int start = int(bits.read(3)) + 1;
    int count = 0;
    for (int index = 1; index < 24; ++index) {
        // Indices before start get length 0, and once a 7 is read every later index gets 0 as
        // well.
        if (index < start || count == 7) {
            small.lengths_[size_t(index)] = 0;
        } else {
            count = int(bits.read(3));
            small.lengths_[size_t(index)] = uint8_t(count == 7 ? 0 : count);
        }
    }
    if (bits.overflowed() || !small.assign_codes_and_build_lookup()) return false;

    int repeat_bits = 0;  // bit length of (symbol count - 9)
    // For example, 256 symbols give 247, so repeat_bits is 8.
    for (int temp = symbol_count_ - 9; temp != 0; temp >>= 1) ++repeat_bits;

    uint8_t last = 0;
    int i = 0;
    while (i < symbol_count_) {
        const int value = small.decode_one(bits);
        if (value < 0) return false;
        // Symbol v other than 0 means length v - 1; symbol 0 starts a run of the last length.
        if (value != 0) {
            last = uint8_t(value - 1);
            lengths_[size_t(i++)] = last;
            continue;
        }
        int run = int(bits.read(3)) + 2;
        // A run of 9 is extended by repeat_bits more bits. Runs past the last symbol are cut off
        // here, while import_tree_rle refuses them.
        if (run == 9) run += int(bits.read(repeat_bits));
        for (int k = 0; k < run && i < symbol_count_; ++k) lengths_[size_t(i++)] = last;
    }
    if (bits.overflowed()) return false;
    return assign_codes_and_build_lookup();
}

bool HuffmanDecoder::assign_codes_and_build_lookup() {
    uint32_t per_length[33] = {};
    for (uint8_t length : lengths_) {
        if (length > max_bits_) return false;
        ++per_length[length];
    }
    uint32_t start[33] = {};
    uint32_t current = 0;
    // Hands out code values from the longest length down. With lengths {1, 2, 2}, length 2 starts
    // at 0 and the next start is (0 + 2) >> 1 = 1, so the two 2-bit codes are 00 and 01 and the
    // 1-bit code is 1.
    for (int length = 32; length > 0; --length) {
        const uint32_t next = (current + per_length[length]) >> 1;
        // An odd count at any length above 1 means the lengths do not form a complete code.
        if (length != 1 && ((current + per_length[length]) & 1)) return false;
        start[length] = current;
        current = next;
    }
    for (size_t s = 0; s < lengths_.size(); ++s)
        if (lengths_[s] > 0) codes_[s] = start[lengths_[s]]++;

    std::fill(lookup_.begin(), lookup_.end(), invalid_entry);
    for (size_t s = 0; s < lengths_.size(); ++s) {
        const int length = lengths_[s];
        if (length == 0) continue;
        const int shift = max_bits_ - length;
        // Every index whose top bits equal the code maps to this symbol. With max_bits 3, a 1-bit
        // code 1 fills entries 4 to 7.
        const uint32_t first = codes_[s] << shift;
        const uint32_t last = ((codes_[s] + 1) << shift) - 1;
        // A code past the table's end only comes from inconsistent lengths.
        if (last >= lookup_.size()) return false;
        const uint32_t entry = (uint32_t(s) << 5) | uint32_t(length);
        for (uint32_t index = first; index <= last; ++index) lookup_[index] = entry;
    }
    return true;
}

}  // namespace kro
