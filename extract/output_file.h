#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kro::extract {

// One produced library file: a path relative to the library folder ('/' separators, lower case)
// and its bytes.
struct OutputFile {
    std::string path;
    std::vector<uint8_t> data;
};

// A library path that stays inside the library folder whatever the disc's names held: relative,
// no empty, "." or ".." parts, no '\', ':' or bytes below 0x20.
bool is_safe_library_path(const std::string& path);

}  // namespace kro::extract
