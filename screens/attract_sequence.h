#pragma once
// What the cabinet shows while nobody plays: the maker's logo, the intro movie and the title loop,
// where players start a game once the coins cover a credit and a second player may join. Without
// coins the title fades after a while and asks the host for a demo stage.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/bga/bga_document.h"
#include "engine/bga/bga_player.h"
#include "engine/core/coin_state.h"
#include "engine/core/machine_settings.h"
#include "engine/core/sound_queue.h"
#include "engine/render/draw_list.h"
#include "engine/ui/screen_sprites.h"
#include "screens/start_sound.h"

namespace kro {

// The codes the sequence leaves for the host, oldest first.
enum AttractResult : int32_t {
    attract_result_movie = 0,  // only with DEMO SOUND on: the host plays the intro music
    attract_result_title = 1,  // only with DEMO SOUND on: the host stops the music
    attract_result_demo = 2,          // the title faded with no coin seen: a demo stage, by the demo index
    attract_result_start = 3,         // one or two players joined: the game starts
};

enum AttractState : int32_t {
    attract_state_logo = 0,
    attract_state_movie = 1,
    attract_state_title = 2,
    attract_state_demo = 3,
    attract_state_game = 4,
};

inline constexpr int32_t demo_count = 10;
inline constexpr int32_t attract_last_movie_frame = 303;  // 304 frames at one per two steps, about ten seconds

struct AttractSequence {
    SoundQueue sounds;
    CoinState* coins = nullptr;  // the engine's coins: read and debited on the title
    bool demo_sound = false;     // DEMO SOUND on, taken at start
    std::vector<std::string> missing_assets;
    BgaPlayer logo_player;   // "telvorin"
    BgaPlayer title_player;  // "start"
    ScreenSprites sprites;
    Texture intro;   // the intro movie sheet: 16 columns of 160 x 120 frames
    Texture white;
    Texture glyphs;  // "hfont1"
    int32_t state = attract_state_logo;
    std::vector<int32_t> results;
    uint64_t tick_count = 0;
    int32_t logo_frames = 0;    // steps on the logo; in the movie, the two-step counter
    int32_t frame_counter = 0;  // steps since start, in every state (drives the prompt blinking)
    float logo_alpha = 1.0f;
    int32_t movie_frame = 0;    // 0..303
    int32_t title_time = 0;     // the title animation's time value
    uint8_t title_toggle = 0;   // flips on every title entry: the halves of the title loop alternate
    int32_t title_base = 0;     // 0 or 960: the half of the title animation that loops
    float title_alpha = 1.0f;   // the fade into the demo
    float drawn_alpha = 1.0f;   // the title alpha from before the last fade step
    bool fading = false;
    bool coins_seen = false;    // a coin (or free play) was seen during this title visit
    bool start_latch_1 = false; // a centre press of player 1 waits for the next step
    bool start_latch_2 = false;
    bool joined_1 = false;
    bool joined_2 = false;
    int32_t join_window = 0;    // steps left for the second player
    int32_t demo_index = 0;     // handed out with the demo result
    int32_t next_demo = 0;

    // The documents must outlive the sequence: its players keep references into them.
    void start(const BgaDocument& logo, const BgaDocument& title, const AssetLibrary& library, CoinState* coin_state,
               const MachineSettings& settings);
    // One 240 Hz tick; every fourth (the first included) runs a 60 Hz step.
    void tick();
    void draw(DrawList& list) const;
    // A centre-panel press of player 0 or 1, taken on the title only.
    void press_start(int32_t player);
    // The oldest result code; none when the queue is empty.
    std::optional<int32_t> take_result();
    // Back to the logo, keeping the result queue, the movie frame, the title toggle and the demo
    // indexes, so title halves alternate and demos cycle from visit to visit.
    void reset();
    // Joined players as a mask: player 1 in bit 0, player 2 in bit 1.
    int32_t players() const;

private:
    void logo_step();
    void movie_step();
    void title_step();
    void enter_title();
    void start_game();
    void title_tail();
};

}  // namespace kro
