#pragma once
// The two import commands: the disc image into the library folder, the sound ROM into the sfx folder.

#include <filesystem>
#include <functional>
#include <string>

namespace kro::desktop {

using ProgressFn = std::function<void(int percent)>;

// Each returns an error key, "" on success; progress may be empty.
std::string extract_disc(const std::filesystem::path& image, const ProgressFn& progress);
std::string import_sounds(const std::filesystem::path& rom, const ProgressFn& progress);

// The same into explicit folders (the data folder's are the ones above use).
std::string extract_disc_into(const std::filesystem::path& image, const std::filesystem::path& library,
                              const ProgressFn& progress);
std::string import_sounds_into(const std::filesystem::path& rom, const std::filesystem::path& library,
                               const std::filesystem::path& sfx, const ProgressFn& progress);

}  // namespace kro::desktop
