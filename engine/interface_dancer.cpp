// The dancer's entry points of the engine interface.

#include <ctime>
#include <string_view>

#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "engine/interface_arguments.h"

namespace kro {

int32_t build_dancer() {
    Engine* engine = current_engine();
    if (engine == nullptr) return 0;
    if (engine->dancer) return 1;
    Dancer dancer = load_dancer(engine->dancer_files);
    engine->dancer_files = DancerFiles();
    if (!dancer.loaded) return 0;
    engine->dancer.emplace(std::move(dancer));
    // A new sequence of camera cuts in every game process.
    engine->dancer->generator_state = static_cast<uint32_t>(std::time(nullptr));
    engine->dancer->request_textures(engine->assets);
    return 1;
}

int32_t set_dancer_routine(const char* step_file) {
    Engine* engine = current_engine();
    if (engine == nullptr) return 0;
    engine->dancer_routine = dancer_routine_from_name(text_of(step_file));
    return engine->dancer_routine;
}

}  // namespace kro
