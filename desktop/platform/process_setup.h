#pragma once

namespace kro::desktop::platform {

// Once at program start: a write beyond the process's file-size limit then fails like a full
// disk ("no-space") instead of killing the process half-way through an import.
void prepare_process();

}  // namespace kro::desktop::platform
