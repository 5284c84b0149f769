#pragma once
// The 124-byte v5 header on disk.

#include <cstddef>
#include <cstdint>

#include "chd/chd.h"

namespace kro {

inline constexpr size_t chd_v5_header_bytes = 124;
inline constexpr uint64_t max_chd_hunks = uint64_t(1) << 22;

// Parses the header from the first bytes of a file of `file_size` bytes (at least 16 of them;
// 124 for a v5 file). Refuses other versions, images that need a parent, and sizes that cannot
// belong to a file of this size.
chd_error parse_chd_header(const uint8_t* bytes, size_t length, uint64_t file_size, chd_header& header);

}  // namespace kro
