#pragma once
// Where every process role keeps its state: settings.json, the library and the imported sounds.

#include <filesystem>

#include "desktop/platform/app_data.h"

namespace kro::desktop {

std::filesystem::path exe_path();

// Decided once per process (the first caller decides, others wait) and unchanged afterwards.
std::filesystem::path data_dir();
std::filesystem::path settings_path();
std::filesystem::path library_dir();
std::filesystem::path sfx_dir();

// The decision itself: "Data" beside the executable when it can be created and a probe file
// written there, else the per-user application-data folder followed by "Velostep".
std::filesystem::path choose_data_dir(const std::filesystem::path& exe_folder, const platform::EnvLookup& env);

}  // namespace kro::desktop
