#pragma once

namespace kro::desktop {

// The process: looks at the command line once, runs one role and returns the exit code.
int program_main(int argc, char** argv);

}  // namespace kro::desktop
