#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kro::desktop::platform {

// Starts `executable` as a new process with `arguments` after its own name: no shell, so no
// argument is ever split or interpreted; the caller's environment and current folder; no open
// descriptor beyond the standard three is inherited. Nothing waits for it. False when it could
// not be started.
bool start_detached(const std::filesystem::path& executable, const std::vector<std::string>& arguments);

}  // namespace kro::desktop::platform
