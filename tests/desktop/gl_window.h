#pragma once
// The offscreen game window that a GL suite of this executable opens for itself, with the engine
// ready to draw into it; closing it hands the context back.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "desktop/app.h"
#include "desktop/game_window.h"
#include "desktop/host_clock.h"
#include "engine/engine.h"
#include "engine/engine_interface.h"

namespace kro::test {

// The engine lives as long as the test process, but each suite opens its own context: the
// programs and textures the engine made on another suite's context name nothing on this one. A
// suite forgets them before it creates the engine on its context and again before it hands its
// context back, so that the next suite builds its own.
inline void forget_engine_gl_objects() {
    if (Engine* engine = current_engine()) {
        engine->renderer = Renderer{};
        engine->ui_atlas = Texture{};
        engine->assets = AssetLibrary{};
        engine->dancer.reset();
    }
}

inline void open_gl_window(std::unique_ptr<desktop::App>& app, int width, int height) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    app = std::make_unique<desktop::App>();
    desktop::start_host_clock(*app);
    ASSERT_TRUE(desktop::create_game_window(*app, app->settings, width, height)) << SDL_GetError();
    forget_engine_gl_objects();
    ASSERT_EQ(engine_create(), 1);
}

// The game keeps its context and SDL until the process ends; a suite hands the context back and
// leaves SDL up, since shutting SDL down unloads the GL driver.
inline void close_gl_window(std::unique_ptr<desktop::App>& app) {
    forget_engine_gl_objects();
    if (SDL_GLContext context = SDL_GL_GetCurrentContext()) SDL_GL_DeleteContext(context);
    app.reset();
}

}  // namespace kro::test
