// Mesa's software rasteriser does not free the buffers of a multisampled window, and the game
// window asks for multisampling. Suppressed here as well as in tests/lsan.supp, so that the
// test executable stays clean however it is started.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\n";
}
