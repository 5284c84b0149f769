#pragma once
// The launcher role: the window that imports the user's files, edits the options and starts the
// game modes.

namespace kro::desktop {

// Runs the launcher until its window closes or a game mode has been started. True only when
// the window could not be created (no display), which the program turns into exit code 1.
bool run_launcher(int argc, char** argv);

}  // namespace kro::desktop
