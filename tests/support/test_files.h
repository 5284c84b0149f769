#pragma once
// Whole-file reads and writes and outside tools, for tests and their fixtures.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kro::test {

// The file's bytes; empty when it cannot be read.
inline std::vector<uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Writes the bytes, creating the parent folders.
inline void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
    write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Runs a shell command with its output discarded; true on exit status 0.
inline bool run_tool(const std::string& command) {
    const std::string line = command + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

}  // namespace kro::test
