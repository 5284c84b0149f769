#pragma once

namespace kro::desktop::platform {

// Once at program start:
// - a write beyond the process's file-size limit then fails like a full disk ("no-space") instead
//   of killing the process half-way through an import;
// - memory freed by the program stays with the process for its next use (see process_setup.cpp).
void prepare_process();

}  // namespace kro::desktop::platform
