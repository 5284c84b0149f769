#pragma once
// The engine lives as long as the test process, but each OpenGL test suite opens its own window
// and context: the programs and textures the engine made on another suite's context name nothing
// on this one. A suite forgets them before it creates the engine on its context and again before
// it hands its context back, so that the next suite builds its own.

#include "engine/engine.h"

namespace kro::test {

inline void forget_engine_gl_objects() {
    if (Engine* engine = current_engine()) {
        engine->renderer = Renderer{};
        engine->ui_atlas = Texture{};
        engine->assets = AssetLibrary{};
        engine->dancer.reset();
    }
}

}  // namespace kro::test
