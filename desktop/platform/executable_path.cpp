/*
 * Finds the running executable by reading the /proc/self/exe link.
 */
#include "desktop/platform/executable_path.h"

#include <unistd.h>

namespace kro::desktop::platform {

std::filesystem::path executable_path() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    // A result that fills the whole buffer may have been cut short, so it counts as unknown.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};
    return std::filesystem::path(std::string(buffer, static_cast<size_t>(n)));
}

}  // namespace kro::desktop::platform
