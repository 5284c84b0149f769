#include "desktop/platform/process_setup.h"

#include <csignal>

namespace kro::desktop::platform {

void prepare_process() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kro::desktop::platform
