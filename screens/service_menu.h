#pragma once
// The operator's service menu: seven pages of white text on black, driven by the cabinet's TEST,
// SERVICE and CLEAR buttons, that test the inputs, the screen and the sound, and edit the machine
// settings. It only draws: it has no timers and takes no 240 Hz ticks.

#include <array>
#include <cstdint>

#include "engine/assets/asset_library.h"
#include "engine/core/machine_settings.h"
#include "engine/core/sound_queue.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace kro {

inline constexpr int32_t service_page_count = 7;

enum ServicePage : int32_t {
    service_page_main = 0,
    service_page_io_test = 1,
    service_page_eeprom_test = 2,
    service_page_screen_test = 3,
    service_page_game_option = 4,
    service_page_coin_option = 5,
    service_page_sound_test = 6,
};

// The music the menu wants: a CD track to play, or track 0 to stop the music.
struct CdRequest {
    int32_t track = 0;
    bool pending = false;
};

struct ServiceMenu {
    SoundQueue sounds;
    MachineSettings working;  // the values being edited and shown
    MachineSettings saved;    // the values last saved; what the engine takes when the menu ends
    Texture font;             // "hfont1"
    Texture white;            // "white"
    int32_t page = service_page_main;
    std::array<int32_t, service_page_count> rows{};  // each page keeps its row while it is away
    std::array<bool, 10> panels{};                   // player 1's panels 0-4, player 2's 5-9
    bool test_held = false;
    bool clear_held = false;
    bool exit_requested = false;  // EXIT on the main page: the menu may end
    int32_t cd_track = 0;         // the sound test's track: 0 at the start, then 1..33
    int32_t effect = 0;           // the sound test's effect number, 0..36
    CdRequest cd_request;

    // Queues the menu's textures "hfont1" and "white" before the host serves the requests.
    static void request_textures(AssetLibrary& library);

    // Both copies become `settings`; everything else starts afresh; textures not loaded stay empty.
    void start(const MachineSettings& settings, const AssetLibrary& library);

    // TEST stops any sound-test effect and the music, and moves to the next row of the page.
    void test_pressed();
    // SERVICE acts on the current page and row.
    void service_pressed();
    // A pad panel (codes 0..9) is held or released; other codes are ignored.
    void panel_input(int32_t code, bool pressed);
    // The pending CD request, handed out once.
    CdRequest take_cd_request();

    void draw(DrawList& list) const;
};

// The number of rows of each page: 7, 0, 0, 0, 12, 4, 3.
int32_t service_row_count(int32_t page);

}  // namespace kro
