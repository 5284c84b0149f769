#include "desktop/launcher_process.h"

#include "desktop/data_folder.h"
#include "desktop/platform/process_start.h"

namespace kro::desktop {

std::vector<std::string> process_arguments(ProcessMode mode) {
    switch (mode) {
        case ProcessMode::play: return {"--play"};
        case ProcessMode::keys: return {"--keys"};
        case ProcessMode::calibrate: return {"--calibrate"};
        case ProcessMode::launcher: break;
    }
    return {};
}

void start_process(ProcessMode mode) {
    // The new process raises its own window: there is no foreground permission to hand over here.
    platform::start_detached(exe_path(), process_arguments(mode));
}

}  // namespace kro::desktop
