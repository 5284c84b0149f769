#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace kro::desktop::platform {

// The whole file as bytes; nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// At most the first `limit` bytes of a regular file; nothing for anything else (a FIFO, a device,
// a folder), which is refused without waiting on it, and nothing when it cannot be read.
std::optional<std::string> read_regular_file_prefix(const std::filesystem::path& path, size_t limit);

// Replaces the file atomically: the bytes go to a temporary file in the same folder, which is
// then renamed over the target, so a crash or a full disk never leaves a half-written file.
// A symbolic link stays a link: the file it leads to is replaced, in that file's own folder.
// The parent folder must exist. False on any failure, with the target left as it was.
bool replace_whole_file(const std::filesystem::path& path, const char* bytes, size_t length);

}  // namespace kro::desktop::platform
