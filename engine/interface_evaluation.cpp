// The evaluation screen's entry points.

#include "engine/engine.h"
#include "engine/engine_interface.h"

namespace kro {

// session_over is set by finish_stage from the stage results.
int32_t session_over() {
    const Engine* engine = current_engine();
    return engine != nullptr && engine->session_over ? 1 : 0;
}

// The result is 0 while no evaluation exists.
int32_t evaluation_done() {
    const Engine* engine = current_engine();
    return engine != nullptr && engine->evaluation && engine->evaluation->finished() ? 1 : 0;
}

}  // namespace kro
