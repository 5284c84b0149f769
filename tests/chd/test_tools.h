#pragma once
// Test helpers for CHD fixtures: the shared file and tool helpers, and a look at an image's hunk map.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "chd/chd_header_v5.h"
#include "chd/hunk_map.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace kro::test {

// The header and map of an image file, as the reader sees them.
struct MapProbe {
    chd_header header;
    std::vector<HunkMapEntry> entries;
    bool ok = false;
};

inline MapProbe probe_map(const std::vector<uint8_t>& file) {
    MapProbe probe;
    if (file.size() < 124 || parse_chd_header(file.data(), file.size(), file.size(), probe.header) != CHDERR_NONE)
        return probe;
    const size_t at = size_t(probe.header.mapoffset);
    if (at > file.size()) return probe;
    const chd_error error = probe.header.compression[0]
                                ? decode_compressed_map(file.data() + at, file.size() - at, probe.header, probe.entries)
                                : decode_uncompressed_map(file.data() + at, file.size() - at, probe.header, probe.entries);
    probe.ok = error == CHDERR_NONE;
    return probe;
}

}  // namespace kro::test
