/*
 * Builds CHD v5 image bytes in memory. build() writes the 124-byte header and appends the linked
 * metadata entries. It then writes either a flat table of hunk numbers with hunk-aligned data, or
 * the hunk blocks followed by a compressed map. The compressed map is a BitWriter stream: every
 * hunk's type first, then each hunk's length, CRC or self target. A parallel 12-byte-per-hunk
 * expanded map is built only so that its CRC can go into the map header.
 */
#pragma once
// Test fixture maker: small CHD v5 images built in memory, for what the real tool cannot write
// (zstd and cdzs hunks) and for hand-made damage. Compressed images use the codec slots
// {cdzs, zstd}; the map codes every type with a flat 4-bit Huffman code.

#include <zstd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chd/crc16.h"

namespace kro::test {

// One hunk to write. Every kind but self needs its data: the flat layout copies hunk_bytes of it,
// and cdzs slices whole 2448-byte frames from it.
struct TestHunk {
    enum Kind { stored, zstd, cdzs, self, zero };
    Kind kind = stored;
    std::vector<uint8_t> data;   // the decoded hunk (not for self)
    uint32_t self_target = 0;    // for self: the hunk whose data this repeats
    // Bit f flags frame f, so only frames 0 to 31 can be flagged.
    uint32_t ecc_frames = 0;     // for cdzs: frames whose sync and parity are stripped and flagged
};

struct TestChd {
    uint32_t hunk_bytes = 2448;
    uint32_t unit_bytes = 2448;
    uint64_t logical_bytes = 0;  // 0: hunks x hunk_bytes
    bool flat_map = false;       // the uncompressed layout (stored and zero hunks only)
    std::vector<std::pair<uint32_t, std::string>> metadata;  // tag and text (its NUL is added)
    std::vector<TestHunk> hunks;

    std::vector<uint8_t> build() const;
};

namespace detail {

// Writes the low `bytes` bytes of value big-endian at out[at], indexing rather than growing, so
// out must already reach at + bytes. For example, 0x0102 in 3 bytes gives 00 01 02.
inline void put_be(std::vector<uint8_t>& out, size_t at, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i, value >>= 8) out[at + size_t(i)] = uint8_t(value);
}

// Packs bits most significant first and opens a zeroed byte at each byte boundary, so write(5, 4)
// then write(1, 4) gives the one byte 0x51. The last byte stays zero-padded.
struct BitWriter {
    std::vector<uint8_t> bytes;
    uint64_t bits = 0;
    void write(uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (bits % 8 == 0) bytes.push_back(0);
            if ((value >> i) & 1) bytes.back() |= uint8_t(0x80 >> (bits % 8));
            ++bits;
        }
    }
};

inline std::vector<uint8_t> zstd_frame(const uint8_t* data, size_t length) {
    std::vector<uint8_t> out(ZSTD_compressBound(length));
    // Compresses at level 3, then cuts the buffer back to the frame's real size.
    out.resize(ZSTD_compress(out.data(), out.size(), data, length, 3));
    return out;
}

inline std::vector<uint8_t> cdzs_block(const TestHunk& hunk, uint32_t hunk_bytes) {
    // Each 2448-byte frame is a 2352-byte sector plus 96 subcode bytes, gathered into two streams
    // that are compressed separately. A 2448-byte hunk has one frame, a one-byte bitmap and a
    // two-byte length.
    const uint32_t frames = hunk_bytes / 2448;
    std::vector<uint8_t> sectors, subcode;
    for (uint32_t f = 0; f < frames; ++f) {
        std::vector<uint8_t> sector(hunk.data.begin() + f * 2448, hunk.data.begin() + f * 2448 + 2352);
        if (hunk.ecc_frames & (1u << f)) {
            // Zeroes the first 12 bytes and everything from 0x81C to the sector's end (0x930 is
            // 2352), the regions the bitmap marks as stripped.
            std::memset(sector.data(), 0, 12);
            std::memset(sector.data() + 0x81C, 0, 0x930 - 0x81C);
        }
        sectors.insert(sectors.end(), sector.begin(), sector.end());
        subcode.insert(subcode.end(), hunk.data.begin() + f * 2448 + 2352, hunk.data.begin() + (f + 1) * 2448);
    }
    const std::vector<uint8_t> base = zstd_frame(sectors.data(), sectors.size());
    const std::vector<uint8_t> sub = zstd_frame(subcode.data(), subcode.size());
    // Block layout: the flag bitmap (frame f at bit f%8 of byte f/8), the base stream's length in
    // 2 bytes below 65536-byte hunks or 3 otherwise, the base frame, then the subcode frame.
    const size_t bitmap_bytes = (frames + 7) / 8;
    const int length_bytes = hunk_bytes < 65536 ? 2 : 3;
    std::vector<uint8_t> block(bitmap_bytes + size_t(length_bytes));
    for (uint32_t f = 0; f < frames; ++f)
        if (hunk.ecc_frames & (1u << f)) block[f / 8] |= uint8_t(1u << (f % 8));
    put_be(block, bitmap_bytes, base.size(), length_bytes);
    block.insert(block.end(), base.begin(), base.end());
    block.insert(block.end(), sub.begin(), sub.end());
    return block;
}

}  // namespace detail

inline std::vector<uint8_t> TestChd::build() const {
    using detail::put_be;
    // Field offsets: the magic is followed by header length 124 at 8, version 5 at 12, the codec
    // tags at 16 and 20, logical size at 32, map offset at 40, first metadata at 48, and hunk and
    // unit sizes at 56 and 60. The flat layout leaves the codec tags zero.
    std::vector<uint8_t> file(124, 0);
    std::memcpy(file.data(), "MComprHD", 8);
    put_be(file, 8, 124, 4);
    put_be(file, 12, 5, 4);
    if (!flat_map) {
        put_be(file, 16, uint32_t('c') << 24 | uint32_t('d') << 16 | uint32_t('z') << 8 | 's', 4);
        put_be(file, 20, uint32_t('z') << 24 | uint32_t('s') << 16 | uint32_t('t') << 8 | 'd', 4);
    }
    put_be(file, 32, logical_bytes ? logical_bytes : uint64_t(hunks.size()) * hunk_bytes, 8);
    put_be(file, 56, hunk_bytes, 4);
    put_be(file, 60, unit_bytes, 4);

    size_t flat_map_at = 0;
    // Reserves one 4-byte hunk number per hunk right after the header. Zero hunks keep entry 0.
    if (flat_map) {
        flat_map_at = file.size();
        file.resize(file.size() + hunks.size() * 4);
    }
    // Metadata entries, linked in order.
    size_t previous = 0;
    // Each entry is a 16-byte head (tag, flag 1, 3-byte length counting the NUL, 8-byte next
    // offset that the following entry fills) plus the text. The first entry's offset goes to
    // header field 48.
    for (const auto& [tag, text] : metadata) {
        const size_t at = file.size();
        if (previous == 0) put_be(file, 48, at, 8);
        else put_be(file, previous + 8, at, 8);
        file.resize(at + 16 + text.size() + 1, 0);
        put_be(file, at, tag, 4);
        file[at + 4] = 1;
        put_be(file, at + 5, text.size() + 1, 3);
        std::memcpy(&file[at + 16], text.data(), text.size());
        previous = at;
    }

    if (flat_map) {
        for (size_t h = 0; h < hunks.size(); ++h) {
            if (hunks[h].kind == TestHunk::zero) continue;
            // Rounds up to a hunk boundary. With 2448-byte hunks and a file of 200 bytes, the data
            // lands at 2448 and the entry is 1.
            const size_t at = (file.size() + hunk_bytes - 1) / hunk_bytes * hunk_bytes;
            file.resize(at + hunk_bytes, 0);
            std::memcpy(&file[at], hunks[h].data.data(), hunk_bytes);
            put_be(file, flat_map_at + h * 4, at / hunk_bytes, 4);
        }
        put_be(file, 40, flat_map_at, 8);
        return file;
    }

    detail::BitWriter bits;
    // Sixteen 4-bit code lengths, all 4, so each type's code is simply its 4-bit value.
    for (int s = 0; s < 16; ++s) bits.write(4, 4);  // every type symbol 4 bits long: code = symbol
    std::vector<uint8_t> types;
    // Type 0 is codec slot cdzs, 1 is zstd, 5 is a self reference and 4 is stored. Zero hunks are
    // written as stored here.
    for (const TestHunk& hunk : hunks)
        types.push_back(hunk.kind == TestHunk::cdzs ? 0 : hunk.kind == TestHunk::zstd ? 1
                        : hunk.kind == TestHunk::self ? 5 : 4);
    for (uint8_t type : types) bits.write(type, 4);

    const uint64_t first_offset = file.size();
    // Expanded map entries are type, 3-byte length, 6-byte offset and 2-byte CRC. Only their CRC
    // reaches the file.
    std::vector<uint8_t> expanded(hunks.size() * 12, 0);
    uint64_t offset = first_offset;
    for (size_t h = 0; h < hunks.size(); ++h) {
        const TestHunk& hunk = hunks[h];
        std::vector<uint8_t> block;
        if (hunk.kind == TestHunk::cdzs) block = detail::cdzs_block(hunk, hunk_bytes);
        else if (hunk.kind == TestHunk::zstd) block = detail::zstd_frame(hunk.data.data(), hunk.data.size());
        else if (hunk.kind != TestHunk::self) block = hunk.data;
        uint16_t crc = 0;
        expanded[h * 12] = types[h];
        if (hunk.kind == TestHunk::self) {
            bits.write(hunk.self_target, 32);
            put_be(expanded, h * 12 + 4, hunk.self_target, 6);
        } else {
            crc = crc16_ccitt(hunk.data.data(), hunk.data.size());
            // Stored hunks take no length bits because their length is hunk_bytes. The CRC always
            // covers the decoded data.
            if (types[h] != 4) bits.write(block.size(), 24);
            bits.write(crc, 16);
            put_be(expanded, h * 12 + 1, types[h] == 4 ? hunk_bytes : block.size(), 3);
            put_be(expanded, h * 12 + 4, offset, 6);
            put_be(expanded, h * 12 + 10, crc, 2);
            file.insert(file.end(), block.begin(), block.end());
            offset += block.size();
        }
    }
    // The map follows the hunk data as a 16-byte head (bit stream size, first hunk offset,
    // expanded-map CRC, field widths) followed by the bits.
    const size_t map_at = file.size();
    file.resize(map_at + 16, 0);
    put_be(file, map_at, bits.bytes.size(), 4);
    put_be(file, map_at + 4, first_offset, 6);
    put_be(file, map_at + 10, crc16_ccitt(expanded.data(), expanded.size()), 2);
    file[map_at + 12] = 24;  // length bits
    file[map_at + 13] = 32;  // self bits
    file[map_at + 14] = 0;   // parent bits
    file.insert(file.end(), bits.bytes.begin(), bits.bytes.end());
    put_be(file, 40, map_at, 8);
    return file;
}

}  // namespace kro::test
