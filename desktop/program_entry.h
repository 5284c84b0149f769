#pragma once
// The process: looks at the command line once, runs exactly one role and returns the exit code.

#include <span>

#include "desktop/import_commands.h"

namespace kro::desktop {

// A game mode chosen by its switch. Its result: 0 the window was closed, 1 the user left the mode
// normally (a fresh launcher follows), 2 it could not start.
struct GameModeRole {
    const char* flag;
    int (*run)();
};

// Every role the command line can choose, so that tests can stand in for them.
struct ProcessRoles {
    std::span<const GameModeRole> game_modes;
    std::string (*extract)(const std::filesystem::path& image, const ProgressFn& progress);
    std::string (*sounds)(const std::filesystem::path& rom, const ProgressFn& progress);
    int (*launcher)(int argc, char** argv);  // the exit code
    void (*relaunch)();                      // starts a fresh launcher process, no wait
};

// The first recognised switch wins; without one the launcher runs.
int run_role(int argc, char** argv, const ProcessRoles& roles);

// The real roles.
int program_main(int argc, char** argv);

}  // namespace kro::desktop
