#pragma once
// The short animated instruction page shown after the start when SHOW HELP is on. It runs for 22
// seconds or until a player of the game presses the centre panel, then fades out.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/bga/bga_document.h"
#include "engine/bga/bga_player.h"
#include "engine/core/coin_state.h"
#include "engine/core/sound_queue.h"
#include "engine/render/draw_list.h"
#include "engine/ui/screen_sprites.h"

namespace kro {

enum HelpState : int32_t { help_running = 0, help_fading = 1, help_done_state = 2 };

struct HelpScreen {
    SoundQueue sounds;
    const CoinState* coins = nullptr;  // for the credit overlay
    std::vector<std::string> missing_assets;
    BgaPlayer help_player;
    ScreenSprites sprites;
    int32_t players = 0;          // the game's players: bit 0 player 1, bit 1 player 2
    uint64_t tick_count = 0;
    int32_t frame_counter = 0;    // steps since start; the animation's time value
    int32_t overlay_counter = 0;  // drives the prompt blinking
    int32_t state = help_running;
    float alpha = 1.0f;
    bool press_1 = false;         // a centre press since the last step
    bool press_2 = false;

    // The document must outlive the screen: its player keeps references into it.
    void start(const BgaDocument& help, const AssetLibrary& library, const CoinState* coin_state, int32_t players_mask);
    // One 240 Hz tick; every fourth (the first included) runs a 60 Hz step.
    void tick();
    void draw(DrawList& list) const;
    // A centre-panel press of player 0 or 1, in any state.
    void press_start(int32_t player);
};

}  // namespace kro
