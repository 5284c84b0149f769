#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kro::desktop::platform {

// Reads one environment variable; nothing when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> process_env(const char* name);

// The per-user local application-data folder: LOCALAPPDATA when set and not empty, else
// XDG_DATA_HOME, else HOME/.local/share, else a per-user folder in the temporary folder
// (created with mode 0700 and refused when someone else owns it). Empty when none is usable.
std::filesystem::path local_app_data(const EnvLookup& env);

}  // namespace kro::desktop::platform
