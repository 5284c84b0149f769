// Leak-checker settings for every test executable, however it is started (ctest or directly).
// Mesa's llvmpipe worker threads keep dynamic TLS that the leak checker's __tls_get_addr tracking
// misreads; its tracer then crashes scanning them at exit, depending on the process layout. Static
// TLS and every heap block are still scanned without that tracking. The driver's own leftovers are
// suppressed by the project's one suppression list.
extern "C" const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0:suppressions=" VELOSTEP_SOURCE_DIR "/tests/lsan.supp";
}
