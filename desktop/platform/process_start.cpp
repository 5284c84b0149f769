/*
 * Starts a program through posix_spawn without a shell. It builds a null-terminated argv from the
 * executable path and writable copies of the arguments, adds a file action that closes every
 * descriptor from 3 upward, and passes the current environment.
 */
#include "desktop/platform/process_start.h"

#include <spawn.h>
#include <sys/types.h>

extern char** environ;

namespace kro::desktop::platform {

bool start_detached(const std::filesystem::path& executable, const std::vector<std::string>& arguments) {
    if (executable.empty()) return false;
    std::string program = executable.string();
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    // argv[0] is the executable's own path, so the caller's arguments start at argv[1].
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;  // posix_spawn takes non-const pointers
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // Descriptors opened without close-on-exec (by us or by a toolkit) stay with this process.
    bool ok = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    // The child's id is discarded, so the function never waits for or tracks the child.
    pid_t child = 0;
    ok = ok && posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ok;
}

}  // namespace kro::desktop::platform
