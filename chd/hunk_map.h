#pragma once
// The v5 hunk map: where each hunk is stored and how, decoded from the compressed form
// (Huffman-coded types and bit fields) or from the flat 4-byte form of uncompressed images.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "chd/chd.h"

namespace kro {

enum HunkType : uint8_t {
    hunk_codec0 = 0,  // 0-3: compressed with the codec of that header slot
    hunk_stored = 4,  // raw bytes
    hunk_self = 5,    // same data as an earlier hunk (`offset` is its number)
    hunk_parent = 6,  // data from a parent image
    hunk_zero = 15,   // not stored at all in an uncompressed image: zeros
};

struct HunkMapEntry {
    uint64_t offset = 0;  // file offset, or the hunk number of a self reference
    uint32_t length = 0;  // stored bytes
    uint16_t crc = 0;     // CRC-16 of the decoded hunk
    uint8_t type = hunk_zero;
    bool has_crc = false;
};

// Decodes the compressed map: `map` holds the 16-byte map header and the bit stream after it.
chd_error decode_compressed_map(const uint8_t* map, size_t length, const chd_header& header,
                                std::vector<HunkMapEntry>& entries);

// Decodes the flat map of an uncompressed image (hunkcount entries of 4 bytes).
chd_error decode_uncompressed_map(const uint8_t* map, size_t length, const chd_header& header,
                                  std::vector<HunkMapEntry>& entries);

// Checks every entry against the header and the file: compressed hunks name a codec slot in use,
// stored bytes lie inside the file, a self reference names an earlier hunk. Self references are
// then pointed straight at the hunk that holds the data.
chd_error check_hunk_map(std::vector<HunkMapEntry>& entries, const chd_header& header, uint64_t file_size);

}  // namespace kro
