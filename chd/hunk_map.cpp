/*
 * Turns a v5 image's stored hunk map into one HunkMapEntry per hunk, then checks those entries
 * before any hunk is read. The compressed form is decoded in two passes over one bit stream: first
 * the Huffman-coded types with their run lengths, then each type's own fields. The rebuilt
 * 12-byte-per-hunk table must then match the map's CRC-16. The flat form of uncompressed images is
 * one 4-byte block number per hunk. check_hunk_map runs on the decoded entries and also flattens
 * chains of self references.
 */
#include "chd/hunk_map.h"

#include "chd/big_endian.h"
#include "chd/bit_reader.h"
#include "chd/crc16.h"
#include "chd/huffman_decoder.h"

namespace kro {
namespace {

// Pseudo-types of the coded type stream.
constexpr int rle_small = 7;
constexpr int rle_large = 8;
// self_0 repeats the last self-referenced hunk number and self_1 names the one after it; parent_0
// and parent_1 do the same for parent offsets in units.
constexpr int self_0 = 9;
constexpr int self_1 = 10;
constexpr int parent_self = 11;
constexpr int parent_0 = 12;
constexpr int parent_1 = 13;

}  // namespace

// The 16-byte header holds the bit stream's length, the first stored hunk's file offset, the CRC
// of the expanded map and the bit widths of the length, self and parent fields; byte 15 is not
// read.
chd_error decode_compressed_map(const uint8_t* map, size_t length, const chd_header& header,
                                std::vector<HunkMapEntry>& entries) {
    if (length < 16) return CHDERR_INVALID_FILE;
    const uint64_t map_bytes = read_be(map, 4);
    const uint64_t first_offset = read_be(map + 4, 6);
    const uint16_t map_crc = uint16_t(read_be(map + 10, 2));
    const int length_bits = map[12];
    const int self_bits = map[13];
    const int parent_bits = map[14];
    if (map_bytes > length - 16) return CHDERR_INVALID_FILE;
    if (length_bits > 32 || self_bits > 32 || parent_bits > 32) return CHDERR_DECOMPRESSION_ERROR;

    const uint32_t hunks = header.hunkcount;
    std::vector<uint8_t> types(hunks);
    BitReader bits(map + 16, size_t(map_bytes));
    HuffmanDecoder decoder(16, 8);
    if (!decoder.import_tree_rle(bits)) return CHDERR_DECOMPRESSION_ERROR;

    // last starts at 0, so a run code before any plain type repeats type 0. A pseudo-type is kept
    // as last too, so a run of self_1 names consecutive hunks.
    int last = 0;
    int repeat = 0;
    for (uint32_t h = 0; h < hunks; ++h) {
        if (repeat > 0) {
            types[h] = uint8_t(last);
            --repeat;
            continue;
        }
        if (bits.overflowed()) return CHDERR_DECOMPRESSION_ERROR;
        const int value = decoder.decode_one(bits);
        if (value < 0) return CHDERR_DECOMPRESSION_ERROR;
        if (value == rle_small) {
            types[h] = uint8_t(last);
            const int count = decoder.decode_one(bits);
            if (count < 0) return CHDERR_DECOMPRESSION_ERROR;
            // A count of 3 sets repeat to 5: this hunk and five more, six hunks of one type.
            repeat = 2 + count;
        } else if (value == rle_large) {
            types[h] = uint8_t(last);
            const int high = decoder.decode_one(bits);
            const int low = decoder.decode_one(bits);
            if (high < 0 || low < 0) return CHDERR_DECOMPRESSION_ERROR;
            // high 1 and low 2 give 18 + 16 + 2 = 36 more, 37 hunks in all.
            repeat = 18 + 16 * high + low;
        } else {
            types[h] = uint8_t(value);
            last = value;
        }
    }

    entries.assign(hunks, HunkMapEntry{});
    std::vector<uint8_t> expanded(size_t(hunks) * 12);
    const uint64_t units_per_hunk = header.hunkbytes / header.unitbytes;
    // Stored and compressed hunks lie back to back from first_offset: 1000 with lengths 300 and
    // 4096 puts the next at 5396.
    uint64_t current = first_offset;
    uint64_t last_self = 0;
    uint64_t last_parent = 0;
    for (uint32_t h = 0; h < hunks; ++h) {
        HunkMapEntry& e = entries[h];
        int type = types[h];
        e.offset = current;
        switch (type) {
            case 0:
            case 1:
            case 2:
            case 3:
                e.length = bits.read(length_bits);
                e.crc = uint16_t(bits.read(16));
                e.has_crc = true;
                current += e.length;
                break;
            case hunk_stored:
                e.length = header.hunkbytes;
                e.crc = uint16_t(bits.read(16));
                e.has_crc = true;
                current += header.hunkbytes;
                break;
            case hunk_self: e.offset = last_self = bits.read_wide(self_bits); break;
            case hunk_parent: e.offset = last_parent = bits.read_wide(parent_bits); break;
            case self_0: type = hunk_self; e.offset = last_self; break;
            case self_1: type = hunk_self; e.offset = ++last_self; break;
            // The parent's data for this same hunk, in units: hunk 3 with 4096-byte hunks and
            // 2048-byte units gives 6.
            case parent_self: type = hunk_parent; e.offset = last_parent = uint64_t(h) * units_per_hunk; break;
            case parent_0: type = hunk_parent; e.offset = last_parent; break;
            case parent_1: type = hunk_parent; e.offset = last_parent += units_per_hunk; break;
            default: return CHDERR_DECOMPRESSION_ERROR;
        }
        if (type == hunk_self || type == hunk_parent) e.length = 0;
        e.type = uint8_t(type);
        // Rebuilds the flat 12-byte record (type, 3-byte length, 6-byte offset, 2-byte CRC) whose
        // CRC-16 the header holds, so a misread field fails the check below.
        uint8_t* x = expanded.data() + size_t(h) * 12;
        x[0] = e.type;
        write_be(x + 1, e.length, 3);
        write_be(x + 4, e.offset, 6);
        write_be(x + 10, e.crc, 2);
    }
    if (bits.overflowed()) return CHDERR_DECOMPRESSION_ERROR;
    if (crc16_ccitt(expanded.data(), expanded.size()) != map_crc) return CHDERR_DECOMPRESSION_ERROR;
    return CHDERR_NONE;
}

chd_error decode_uncompressed_map(const uint8_t* map, size_t length, const chd_header& header,
                                  std::vector<HunkMapEntry>& entries) {
    if (length / 4 < header.hunkcount) return CHDERR_INVALID_FILE;
    entries.assign(header.hunkcount, HunkMapEntry{});
    for (uint32_t h = 0; h < header.hunkcount; ++h) {
        const uint64_t block = read_be(map + size_t(h) * 4, 4);
        HunkMapEntry& e = entries[h];
        if (block == 0) continue;  // never written: zeros
        e.type = hunk_stored;
        // Block numbers count whole hunks: block 3 with 4096-byte hunks starts at 12288.
        e.offset = block * header.hunkbytes;
        e.length = header.hunkbytes;
    }
    return CHDERR_NONE;
}

// Runs after decoding and before any hunk is read, so that reads can trust lengths, offsets and
// self targets.
chd_error check_hunk_map(std::vector<HunkMapEntry>& entries, const chd_header& header, uint64_t file_size) {
    for (size_t h = 0; h < entries.size(); ++h) {
        HunkMapEntry& e = entries[h];
        switch (e.type) {
            case 0:
            case 1:
            case 2:
            case 3:
                if (header.compression[e.type] == 0) return CHDERR_INVALID_DATA;
                if (e.length == 0 || e.length > header.hunkbytes) return CHDERR_INVALID_DATA;
                [[fallthrough]];
            case hunk_stored:
                // A subtraction, so offset plus length cannot wrap.
                if (e.offset > file_size || e.length > file_size - e.offset) return CHDERR_INVALID_FILE;
                break;
            case hunk_self:
                // Only earlier hunks are allowed, which rules out loops; hunk 2 naming hunk 1,
                // which names hunk 0, ends up naming hunk 0.
                if (e.offset >= h) return CHDERR_INVALID_DATA;
                // The named hunk was checked already, so it is never a self reference itself.
                if (entries[size_t(e.offset)].type == hunk_self) e.offset = entries[size_t(e.offset)].offset;
                break;
            case hunk_zero: break;
            default: return CHDERR_INVALID_DATA;  // parent data in an image without a parent
        }
    }
    return CHDERR_NONE;
}

}  // namespace kro
