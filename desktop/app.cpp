#include "desktop/app.h"

#include <SDL.h>

namespace kro::desktop {

void end_game_mode(App& app) {
    audio_close(app.mixer);
    SDL_Quit();
    app.window = nullptr;  // destroyed by SDL_Quit
}

}  // namespace kro::desktop
