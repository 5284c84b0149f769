#pragma once
// The library and sound folders scanned once into lookup maps, and the library's import status.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kro::desktop {

struct AssetIndex {
    std::unordered_map<std::string, std::filesystem::path> asset_files;  // asset key -> file
    std::unordered_map<std::string, std::filesystem::path> chart_files;  // lower-case chart name -> file
};

struct LibraryStatus {
    bool extracted = false;        // a complete import left a valid library.json
    bool sounds_imported = false;  // the sound folder holds sounds.json
    std::string source;            // the disc image's file name recorded in library.json
};

// Empties both maps and scans the library and sound folders; true when at least one asset key
// was found (charts do not count).
bool build_asset_index(AssetIndex& index);
bool build_asset_index(AssetIndex& index, const std::filesystem::path& library, const std::filesystem::path& sounds);

// Nothing when the key or name is not in the index.
const std::filesystem::path* find_asset(const AssetIndex& index, std::string_view key);
const std::filesystem::path* find_chart(const AssetIndex& index, std::string_view name);

// The whole file of the key, or `fallback` when the key is not indexed or its file cannot be read.
std::string read_asset_text(const AssetIndex& index, std::string_view key, std::string_view fallback);

LibraryStatus library_status();
LibraryStatus library_status(const std::filesystem::path& library, const std::filesystem::path& sounds);

}  // namespace kro::desktop
