#pragma once
// Test helpers for fixtures made by outside tools: running a tool,
// whole-file reads and writes, and a look at an image's hunk map.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chd/chd_header_v5.h"
#include "chd/hunk_map.h"
#include "support/temp_folder.h"

namespace kro::test {

// Runs a shell command with its output discarded; true on exit status 0.
inline bool run_tool(const std::string& command) {
    const std::string line = command + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

inline std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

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
