#pragma once
// The demo table and the song table of the attract sequence's demo play, derived from the
// library's own stage configuration.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kro::desktop {

struct DemoRow {
    std::string chart;     // chart name as the library indexes it ("" = no row)
    int32_t song = 0;      // song number 1..22 (0 = no row)
};

struct SongRow {
    std::string animation;  // name of the song's background-animation document ("" = no row)
    int32_t song = 0;
};

inline constexpr int32_t demo_rows = 10;
inline constexpr int32_t song_rows = 22;

struct GameTables {
    std::array<DemoRow, demo_rows> demos;
    std::array<SongRow, song_rows> songs;  // row n - 1 holds song number n
};

// Demo row i: the i-th song of the configuration in file order (modes, groups, songs), its chart
// named as the select screen names a one-player chart and its song number its song index. Song
// row n: the animation the select screen names for song index n (the first name of its track
// entry). Rows the configuration cannot fill stay empty; a refused configuration gives no rows.
GameTables derive_game_tables(std::string_view stage_cfg);

// The music track of a song number.
inline int32_t song_music_track(int32_t song) { return song + 4; }

}  // namespace kro::desktop
