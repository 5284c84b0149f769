/*
 * Creates the game's SDL window with an OpenGL 2.1 double-buffered context, asking for 4-sample
 * multisampling first and retrying once without it. It then loads the GL entry points and picks a
 * vertical-sync interval from the display's refresh rate. create_game_window calls the private
 * helpers in that order and records the vsync and raise state in the App.
 */
#include "desktop/game_window.h"

#include <SDL.h>

#include <GL/gl.h>

#include <vector>

#include "desktop/app.h"
#include "desktop/app_icon.h"
#include "desktop/host_clock.h"
#include "desktop/settings.h"
#include "engine/render/gl_functions.h"

namespace kro::desktop {
namespace {

void request_context(bool multisample) {
    // Attributes only affect windows created afterwards, so this runs before each open_window
    // attempt.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

SDL_Window* open_window(int width, int height, uint32_t flags) {
    return SDL_CreateWindow("Velostep", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
}

// The program's icon in the window's title bar and task list; SDL copies the pixels.
void set_program_icon(SDL_Window* window) {
    constexpr int size = game_window_icon_size;
    std::vector<uint8_t> pixels = app_icon_pixels(size);
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;  // a window without an icon works all the same
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Vertical sync paces the loop only when the display runs at a multiple of 60 Hz.
void choose_swap_interval(App& app) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(app.window);
    // With no display index or mode, interval 1 is still requested, but the loop is told not to
    // rely on it.
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) {
        SDL_GL_SetSwapInterval(1);
        app.vsync_usable = false;
    } else if (const int interval = vsync_interval_for_refresh(mode.refresh_rate); interval > 0) {
        app.vsync_usable = SDL_GL_SetSwapInterval(interval) == 0;
    } else {
        SDL_GL_SetSwapInterval(1);
        app.vsync_usable = false;
    }
    // Pacing starts on exactly when vsync was found usable.
    app.vsync_pacing = app.vsync_usable;
}

}  // namespace

int vsync_interval_for_refresh(int refresh_hz) {
    // Rates of 29 Hz or less, including an unknown rate reported as 0, give 0.
    if (refresh_hz <= 29) return 0;
    const int remainder = refresh_hz % 60;
    if (remainder != 59 && remainder != 0 && remainder != 1) return 0;
    // Rounds to the nearest multiple: 59 Hz gives 89 / 60 = 1 and 119 Hz gives 2. 144 Hz has
    // remainder 24 and has already returned 0.
    return (refresh_hz + 30) / 60;
}

uint32_t game_window_flags(bool fullscreen) {
    if (fullscreen) return SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    return SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
}

bool create_game_window(App& app, const Settings& settings, int width, int height) {
    const uint32_t flags = game_window_flags(settings.fullscreen);
    request_context(true);
    app.window = open_window(width, height, flags);
    if (!app.window) {
        // Same flags, but no multisample buffers.
        request_context(false);
        app.window = open_window(width, height, flags);
        if (!app.window) return false;
    }
    set_program_icon(app.window);
    if (!SDL_GL_CreateContext(app.window)) return false;
    if (!load_gl()) return false;
    // Capped at 32 reads so start-up cannot spin on an error that keeps being reported.
    for (int n = 0; n < 32 && glGetError() != GL_NO_ERROR; ++n) {
        // errors left over from context creation are not ours
    }
    choose_swap_interval(app);
    if (settings.fullscreen) SDL_ShowCursor(SDL_DISABLE);
    // Two seconds from now in host time. This needs start_host_clock to have set the App's counter
    // base.
    app.raise_until = host_now_ms(app) + 2000.0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // texture uploads read rows without padding
    return true;
}

}  // namespace kro::desktop
