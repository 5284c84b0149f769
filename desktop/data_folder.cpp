/*
 * Picks once per process the folder that holds settings, the library and the sounds, and derives
 * those paths from it. A folder beside the executable wins only if it can be created and a probe
 * file written in it.
 */
#include "desktop/data_folder.h"

#include <fstream>
#include <system_error>

#include "desktop/platform/executable_path.h"

namespace kro::desktop {
namespace {

bool can_write_into(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
    std::filesystem::path probe = folder / ".write-test";
    {
        // The stream closes at the end of this scope, before the probe is removed.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) return false;
    }
    std::filesystem::remove(probe, ec);  // a probe left behind does no harm
    return true;
}

}  // namespace

std::filesystem::path exe_path() { return platform::executable_path(); }

std::filesystem::path choose_data_dir(const std::filesystem::path& exe_folder, const platform::EnvLookup& env) {
    // Without a known executable folder "Data" would land in whatever the current folder is.
    if (!exe_folder.empty()) {
        std::filesystem::path candidate = exe_folder / "Data";
        if (can_write_into(candidate)) return candidate;
    }
    return platform::local_app_data(env) / "Velostep";
}

std::filesystem::path data_dir() {
    // A function-local static is initialized once, even with concurrent callers. An empty parent
    // path goes straight to the application-data folder.
    static const std::filesystem::path folder = choose_data_dir(exe_path().parent_path(), platform::process_env);
    return folder;
}

std::filesystem::path settings_path() { return data_dir() / "settings.json"; }
std::filesystem::path library_dir() { return data_dir() / "library"; }
std::filesystem::path sfx_dir() { return data_dir() / "sfx"; }

}  // namespace kro::desktop
