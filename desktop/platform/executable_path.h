#pragma once
#include <filesystem>

namespace kro::desktop::platform {

// Full path of the running executable; empty when the system cannot tell.
std::filesystem::path executable_path();

}  // namespace kro::desktop::platform
