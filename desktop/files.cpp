/*
 * Thin wrappers: reads and whole-file replacement go to the platform layer, and string quoting
 * goes to the library's JSON writer.
 */
#include "desktop/files.h"

#include <system_error>

#include "desktop/platform/whole_file.h"
#include "extract/json_writer.h"

namespace kro::desktop {

std::optional<std::string> read_file(const std::filesystem::path& path) { return platform::read_whole_file(path); }

std::optional<std::string> read_file_prefix(const std::filesystem::path& path, size_t limit) {
    return platform::read_regular_file_prefix(path, limit);
}

std::optional<JsonValue> read_json_file(const std::filesystem::path& path) {
    auto text = read_file(path);
    if (!text) return std::nullopt;
    return parse_json(*text);
}

bool write_file(const std::filesystem::path& path, const char* bytes, size_t length) {
    std::error_code ec;
    // A folder error stays in ec; the result comes from the replacement alone.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return platform::replace_whole_file(path, bytes, length);
}

std::string json_quote(std::string_view bytes) {
    std::string out;
    // Two extra bytes for the quotes; escapes or U+FFFD replacements may still grow the string.
    out.reserve(bytes.size() + 2);
    extract::append_json_string(out, bytes);  // the library's documents quote by the same rule
    return out;
}

std::string to_utf8(const std::filesystem::path& path) { return path.string(); }

std::filesystem::path path_from_utf8(const char* text) {
    // A null pointer gives an empty path instead of building a string from null.
    return text == nullptr ? std::filesystem::path() : std::filesystem::path(std::string(text));
}

}  // namespace kro::desktop
