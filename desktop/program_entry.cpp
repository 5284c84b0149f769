/*
 * Chooses one role from the command line and turns its result into the process exit code.
 * program_main builds the real ProcessRoles table, and run_role scans the arguments from the first
 * onward, handing control to the first game-mode switch, --extract or --sounds it meets, or else
 * to the launcher. Game-mode results go through finish_game_mode and import results through
 * report_import.
 */
#include "desktop/program_entry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "desktop/files.h"
#include "desktop/launcher_process.h"
#include "desktop/launcher_window.h"
#include "desktop/play_mode.h"
#include "desktop/setup_modes.h"

namespace kro::desktop {
namespace {

// An empty key means the import succeeded: "OK" on stdout and exit code 0; any other key is
// printed to stderr and gives 1.
int report_import(const std::string& key) {
    if (key.empty()) {
        std::puts("OK");
        return 0;
    }
    std::fprintf(stderr, "%s\n", key.c_str());
    return 1;
}

// Maps a game mode's result to the exit code: 1 starts a fresh launcher and exits with 0, 2 exits
// with 1, and 0 or any other value exits with 0.
int finish_game_mode(int result, const ProcessRoles& roles) {
    if (result == 1) {
        roles.relaunch();  // a failed start leaves no window, yet the mode itself ended well
        return 0;
    }
    return result == 2 ? 1 : 0;
}

int launcher(int argc, char** argv) { return run_launcher(argc, argv) ? 1 : 0; }

void relaunch() { start_process(ProcessMode::launcher); }

}  // namespace

int run_role(int argc, char** argv, const ProcessRoles& roles) {
    for (int i = 1; i < argc; ++i) {
        const bool has_next = i + 1 < argc;
        for (const GameModeRole& mode : roles.game_modes) {
            if (std::strcmp(argv[i], mode.flag) == 0) return finish_game_mode(mode.run(), roles);
        }
        if (std::strcmp(argv[i], "--extract") == 0) {
            // A trailing --extract without a path is skipped and the scan goes on, while a
            // trailing --sounds ends it; either way the launcher then runs.
            if (!has_next) continue;
            return report_import(roles.extract(path_from_utf8(argv[i + 1]), {}));
        }
        if (std::strcmp(argv[i], "--sounds") == 0) {
            if (!has_next) break;
            return report_import(roles.sounds(path_from_utf8(argv[i + 1]), {}));
        }
    }
    return roles.launcher(argc, argv);
}

int program_main(int argc, char** argv) {
    // The game modes of this build, one row per switch.
    const std::vector<GameModeRole> game_modes = {
        {"--play", run_play},
        {"--keys", run_keys},
        {"--calibrate", run_calibrate},
    };
    const ProcessRoles roles{game_modes, extract_disc, import_sounds, launcher, relaunch};
    return run_role(argc, argv, roles);
}

}  // namespace kro::desktop
