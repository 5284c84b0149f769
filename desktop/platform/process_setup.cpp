#include "desktop/platform/process_setup.h"

#include <csignal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kro::desktop::platform {
namespace {

// The program reads its documents, pictures and sounds in bursts (start-up, each stage) into
// trees and buffers of many megabytes that are freed right after they are turned into the
// structures the game keeps. By default the C library hands such freed memory back to the system
// and the next burst has every page faulted in and zero-filled again, which costs about as much as
// reading a document itself. Up to 64 MiB freed at the heap's top stay with the process instead,
// and blocks below 32 MiB come from the heap so that they are reused too (32 MiB is where the
// library's own adaptive limit stops; setting the trim limit would otherwise freeze that limit at
// its 128 KiB start).
void keep_freed_memory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace

void prepare_process() {
    std::signal(SIGXFSZ, SIG_IGN);
    keep_freed_memory();
}

}  // namespace kro::desktop::platform
