#pragma once
// Starting this program again in another role. The launcher starts the game modes this way and
// closes; a game mode that the user leaves normally starts a fresh launcher and exits.

#include <string>
#include <vector>

namespace kro::desktop {

enum class ProcessMode { launcher = 0, play = 1, keys = 2, calibrate = 3 };

// The command-line arguments after the program's name for the mode (none for the launcher).
std::vector<std::string> process_arguments(ProcessMode mode);

// Starts the executable again with the mode's switch and returns at once; nothing waits for the
// new process. A failure (no executable path, no process) is silent: the caller goes on exiting.
void start_process(ProcessMode mode);

}  // namespace kro::desktop
