#pragma once
// The offscreen game window that a GL suite of this executable opens for itself, with the engine
// ready to draw into it. The process's one engine lives on from suite to suite, its OpenGL objects
// do not: they went with an earlier suite's context, so each window has them built anew.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "desktop/app.h"
#include "desktop/game_window.h"
#include "desktop/host_clock.h"
#include "engine/engine.h"
#include "engine/engine_interface.h"

namespace kro::test {

inline void open_gl_window(std::unique_ptr<desktop::App>& app, int width, int height) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    app = std::make_unique<desktop::App>();
    desktop::start_host_clock(*app);
    ASSERT_TRUE(desktop::create_game_window(*app, app->settings, width, height)) << SDL_GetError();
    if (Engine* engine = current_engine()) {
        engine->renderer = Renderer{};
        engine->ui_atlas = Texture{};
    }
    ASSERT_EQ(engine_create(), 1);
}

// The game keeps its context and SDL until the process ends; a suite hands the context back and
// leaves SDL up, since shutting SDL down unloads the GL driver.
inline void close_gl_window(std::unique_ptr<desktop::App>& app) {
    if (SDL_GLContext context = SDL_GL_GetCurrentContext()) SDL_GL_DeleteContext(context);
    app.reset();
}

}  // namespace kro::test
