/*
 * Prepares the process once (signals and memory reuse), then hands control and the exit code to
 * program_main.
 */
#include "desktop/platform/process_setup.h"
#include "desktop/program_entry.h"

int main(int argc, char** argv) {
    kro::desktop::platform::prepare_process();
    return kro::desktop::program_main(argc, argv);
}
