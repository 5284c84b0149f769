#include "desktop/app.h"

#include <SDL.h>

#include "desktop/host_clock.h"

namespace kro::desktop {

bool start_game_sdl(App& app) {
    SDL_SetMainReady();
    SDL_SetHint("SDL_WINDOWS_DPI_SCALING", "1");
    SDL_SetHint("SDL_HINT_FORCE_RAISEWINDOW", "1");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) return false;
    // Sound is optional in every mode: without an audio subsystem (a driver that does not exist
    // here) the device cannot open and the mode runs silent.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    start_host_clock(app);
    return true;
}

void end_game_mode(App& app) {
    audio_close(app.mixer);
    SDL_Quit();
    app.window = nullptr;  // destroyed by SDL_Quit
}

}  // namespace kro::desktop
