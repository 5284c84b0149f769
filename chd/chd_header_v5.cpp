#include "chd/chd_header_v5.h"

#include <cstring>

#include "chd/big_endian.h"

namespace kro {

chd_error parse_chd_header(const uint8_t* bytes, size_t length, uint64_t file_size, chd_header& header) {
    header = chd_header{};
    if (length < 16 || std::memcmp(bytes, "MComprHD", 8) != 0) return CHDERR_INVALID_DATA;
    header.length = uint32_t(read_be(bytes + 8, 4));
    header.version = uint32_t(read_be(bytes + 12, 4));
    if (header.version != 5) return CHDERR_UNSUPPORTED_VERSION;
    if (header.length != chd_v5_header_bytes || length < chd_v5_header_bytes) return CHDERR_INVALID_DATA;

    for (int i = 0; i < 4; ++i) header.compression[i] = uint32_t(read_be(bytes + 16 + 4 * i, 4));
    header.logicalbytes = read_be(bytes + 32, 8);
    header.mapoffset = read_be(bytes + 40, 8);
    header.metaoffset = read_be(bytes + 48, 8);
    header.hunkbytes = uint32_t(read_be(bytes + 56, 4));
    header.unitbytes = uint32_t(read_be(bytes + 60, 4));
    std::memcpy(header.rawsha1, bytes + 64, 20);
    std::memcpy(header.sha1, bytes + 84, 20);
    std::memcpy(header.parentsha1, bytes + 104, 20);

    bool has_parent = false;
    for (uint8_t b : header.parentsha1) has_parent |= b != 0;
    if (has_parent) return CHDERR_REQUIRES_PARENT;

    if (header.hunkbytes == 0 || header.unitbytes == 0) return CHDERR_INVALID_DATA;
    if (header.hunkbytes >= (128u << 20)) return CHDERR_INVALID_DATA;
    const uint64_t hunks = header.logicalbytes / header.hunkbytes + (header.logicalbytes % header.hunkbytes != 0);
    // Every hunk costs at least a few bits of map, so a count beyond 8 per byte of file is not real.
    // The map of a compressed image is expanded in memory, so its count is also capped: 4M hunks
    // hold far more than any CD even at one frame per hunk.
    if (hunks > max_chd_hunks || hunks > file_size * 8 || hunks * header.hunkbytes >= (uint64_t(1) << 40))
        return CHDERR_INVALID_DATA;
    header.totalhunks = header.hunkcount = uint32_t(hunks);
    header.unitcount = header.logicalbytes / header.unitbytes + (header.logicalbytes % header.unitbytes != 0);
    header.mapentrybytes = header.compression[0] != 0 ? 12 : 4;
    return CHDERR_NONE;
}

}  // namespace kro
