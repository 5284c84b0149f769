#pragma once
// A select screen over a small stage configuration, driven step by step like the engine drives it.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/sound_queue.h"
#include "screens/select_screen.h"
#include "support/drawn_quads.h"

namespace kro::test {

// Songs are named "l<list>g<group>s<song>"; the song index counts every song of the file in order
// and the song's level is its place in the group plus one. Lists: 0 with 7 groups (the grid's one
// and two player modes, category 0 of the browser), 1 with 4 groups, 2 with 4 groups, 3 with 2
// groups, and list 4 with one group of one song (the substitute song). Track i is "track<i>",
// "title<i>".
inline std::string select_config_text(int32_t list_count = 5) {
    const int32_t groups[5] = {7, 4, 4, 2, 1};
    std::string text = "OFFSET 4 10 60 60\n";
    int32_t index = 0;
    for (int32_t list = 0; list < list_count; ++list) {
        text += "MODE_NAME list" + std::to_string(list) + "\n";
        for (int32_t group = 0; group < groups[list]; ++group) {
            text += "SONG_NUM 4\n";
            const int32_t songs = list == 4 ? 1 : 4;
            for (int32_t song = 0; song < songs; ++song) {
                text += "SONG " + std::to_string(song + 1) + " " + std::to_string(index++) + " l" +
                        std::to_string(list) + "g" + std::to_string(group) + "s" + std::to_string(song) + "\n";
            }
        }
    }
    for (int32_t i = 0; i < 80; ++i) {
        text += "TRACK " + std::to_string(i) + " track" + std::to_string(i) + " title" + std::to_string(i) + "\n";
    }
    return text;
}

// A pad's panels as input codes: player 2's are five higher.
enum Panel : int32_t { down_left = 0, up_left = 1, centre = 2, up_right = 3, down_right = 4 };

inline int32_t pad(int32_t player, Panel panel) { return player * 5 + panel; }

// The select animations as probes: every layer is a 16 x 16 texture whose id tells the document
// (mode 2000, banner 3000, song 4000) plus the layer index, and whose key moves it one pixel right
// per time unit, so a drawn quad's left edge is the time plus the drawing offset.
inline constexpr int32_t mode_probe = 2000;
inline constexpr int32_t banner_probe = 3000;
inline constexpr int32_t song_probe = 4000;
inline constexpr float probe_end = 100000.0f;

inline BgaDocument probe_document(AssetLibrary& assets, const std::string& source, int32_t base,
                                  std::initializer_list<std::pair<int32_t, int32_t>> index_ranges) {
    BgaDocument document;
    document.source = source;
    document.ok = true;
    for (auto [first, last] : index_ranges) {
        for (int32_t index = first; index <= last; ++index) {
            const std::string name = "l" + std::to_string(index);
            BgaKey a;
            a.scale = 1;
            a.red = a.green = a.blue = a.alpha = 1;
            a.visible = true;
            BgaKey b = a;
            b.tick = probe_end;
            b.x = probe_end;
            document.layers.push_back(BgaLayer{index, name + ".tga", {a, b}});
            add_texture(assets, source + "/" + name, base + index, 16, 16);
        }
    }
    return document;
}

struct SelectRig {
    StageConfig config = parse_stage_cfg(select_config_text());
    CoinState coins{0, 0, false};  // free play unless a test sets a price
    PlayState play;
    std::array<int32_t, 2> counters{0, 0};
    AssetLibrary assets;
    BgaDocument mode_document = probe_document(assets, "md", mode_probe, {{0, 0}, {21, 25}});
    BgaDocument banner_document = probe_document(assets, "bn", banner_probe, {{0, 0}, {41, 45}});
    // Song banners by song index (0..38 in the grid tests) and the level mark, layer 39.
    BgaDocument song_document = probe_document(assets, "cd", song_probe, {{0, 39}});
    bool game_screen_sheet = (add_game_screen_sheet(assets, 115), true);
    SelectScreen screen;
    bool event_mode = false;
    int32_t stage_number = 4;
    bool counters_present = true;
    bool unlock_all = false;
    bool song_substitution = false;

    // Builds the screen for the next stage, as select_start does.
    void start(int32_t players, int32_t stage, int32_t mode = 0) {
        play.players = players;
        play.stage = stage;
        play.play_mode = mode;
        SelectSetup setup;
        setup.stage_config = &config;
        setup.mode_document = &mode_document;
        setup.banner_document = &banner_document;
        setup.song_document = &song_document;
        setup.assets = &assets;
        setup.coins = &coins;
        setup.play_state = &play;
        setup.event_mode = event_mode;
        setup.stage_number = stage_number;
        setup.unlock_counters = counters_present ? counters.data() : nullptr;
        setup.unlock_all = unlock_all;
        setup.song_substitution = song_substitution;
        screen.start(setup);
    }

    // Builds the screen and fills its slots for the mode: on the first stage, as the mode select's
    // choice of `mode` would.
    void fill(int32_t players, int32_t stage, int32_t mode) {
        start(players, stage, mode);
        if (screen.state != select_state_mode) return;
        play.play_mode = mode;
        screen.fill_page();
    }

    // One 60 Hz step (four ticks).
    void step(int32_t count = 1) {
        for (int32_t i = 0; i < count * 4; ++i) screen.tick();
    }
    // A press and release before the next step.
    void press(int32_t code) {
        screen.pad_down(code);
        screen.pad_up(code);
    }
    void tap(int32_t code) {
        press(code);
        step();
    }
    void tap(std::initializer_list<int32_t> codes) {
        for (int32_t code : codes) tap(code);
    }

    std::vector<int32_t> events() {
        std::vector<int32_t> taken;
        while (auto event = screen.pop_event()) taken.push_back(*event);
        return taken;
    }
    std::vector<SoundEvent> sounds() {
        std::vector<SoundEvent> taken(screen.sounds.events.begin() + static_cast<ptrdiff_t>(screen.sounds.next),
                                      screen.sounds.events.end());
        screen.sounds.events.clear();
        screen.sounds.next = 0;
        return taken;
    }
    // Steps until the song select's opening is over and the grid or pages have been drawn once.
    void open_songs() {
        while (screen.state == select_state_song && screen.sub_state == song_sub_opening) step();
        step();
    }
    std::array<std::string, 4> slot_names() const {
        std::array<std::string, 4> names;
        for (size_t i = 0; i < 4; ++i) names[i] = screen.slot_present[i] ? screen.slots[i].base_name : "-";
        return names;
    }
};

}  // namespace kro::test

namespace kro {

inline bool operator==(const SoundEvent& a, const SoundEvent& b) {
    return a.slot == b.slot && a.voice == b.voice && a.loop == b.loop;
}

inline void PrintTo(const SoundEvent& e, std::ostream* os) { *os << "{" << e.slot << "," << e.voice << "}"; }

}  // namespace kro
