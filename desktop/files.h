#pragma once
// Whole-file reading and writing, JSON string quoting and the one UTF-8 path conversion point.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace kro::desktop {

// Nothing when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> read_file(const std::filesystem::path& path);
// At most the first `limit` bytes of a regular file; nothing for a FIFO, a device or a folder
// (refused at once, never waited on) or a file that cannot be read.
std::optional<std::string> read_file_prefix(const std::filesystem::path& path, size_t limit);
// read_file, then parse_json over the whole text.
std::optional<JsonValue> read_json_file(const std::filesystem::path& path);
// Creates the parent folders, then replaces the file atomically. False on failure.
bool write_file(const std::filesystem::path& path, const char* bytes, size_t length);
inline bool write_file(const std::filesystem::path& path, std::string_view bytes) {
    return write_file(path, bytes.data(), bytes.size());
}

// A JSON string literal: '"' and '\' escaped, bytes 0x00-0x1F dropped, well-formed UTF-8 copied,
// every other byte written as U+FFFD.
std::string json_quote(std::string_view bytes);

// Paths are UTF-8 bytes on this platform.
std::string to_utf8(const std::filesystem::path& path);
std::filesystem::path path_from_utf8(const char* text);

}  // namespace kro::desktop
