#include "desktop/platform/app_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace kro::desktop::platform {
namespace {

std::optional<std::string> non_empty(const EnvLookup& env, const char* name) {
    auto value = env(name);
    if (value && !value->empty()) return value;
    return std::nullopt;
}

// A folder in the shared temporary folder that only this user can enter. A folder of that
// name that belongs to someone else, or is a link, is never used.
std::filesystem::path private_temp_folder(const EnvLookup& env) {
    std::string base = non_empty(env, "TMPDIR").value_or("/tmp");
    std::filesystem::path folder = std::filesystem::path(base) / ("velostep-" + std::to_string(getuid()));
    std::string name = folder.string();
    if (mkdir(name.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return {};
    if ((info.st_mode & 0077) != 0 && chmod(name.c_str(), 0700) != 0) return {};
    return folder;
}

}  // namespace

std::optional<std::string> process_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::filesystem::path local_app_data(const EnvLookup& env) {
    if (auto v = non_empty(env, "LOCALAPPDATA")) return *v;
    if (auto v = non_empty(env, "XDG_DATA_HOME")) return *v;
    if (auto v = non_empty(env, "HOME")) return std::filesystem::path(*v) / ".local" / "share";
    return private_temp_folder(env);
}

}  // namespace kro::desktop::platform
