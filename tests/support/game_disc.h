#pragma once
// A complete synthetic game disc, made at test time: every file the import plan reads, in the
// disc's own formats, an ISO9660 data track (raw 2,352-byte sectors) and CD audio tracks, turned
// into a CHD by the real chdman.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace kro::test {

using Bytes = std::vector<uint8_t>;

struct GameDisc {
    // Disc path ("Kro/DATAS/KRO.DAT") -> contents. Names are 8.3 so that a plain ISO9660 tree holds them.
    std::map<std::string, Bytes> files;
    // CD audio tracks after the data track: 16-bit little-endian stereo samples, whole frames.
    std::vector<Bytes> audio_tracks;
    // Directory entries to point at a sector past the end of the disc (unreadable files).
    std::vector<std::string> unreadable;
};

// The disc the import tests start from. Audio comes from sox (sine and noise tracks in turn);
// `audio_seconds` sets each track's length.
GameDisc complete_game_disc(const std::filesystem::path& work, double audio_seconds = 2.0, int audio_tracks = 2);

// The complete disc grown into a playable game (title, selection, stages, dancer, sounds); its
// charts are named alpha_1, alpha_2, alpha_db, beta_1, ... and its screens' pictures are listed by
// playable_screen_pictures.
GameDisc playable_game_disc(const std::filesystem::path& work, double audio_seconds = 2.0);
struct ScreenPicture {
    std::string name;             // the image archive's picture, drawn full screen by one animation
    std::array<int, 3> colour;    // its flat colour (flat_colour_ptx)
};
const std::vector<ScreenPicture>& playable_screen_pictures();
// A sound ROM that the playable disc's sound table fits.
Bytes playable_sound_rom();

// Builds the ISO, the CUE/BIN and the CHD in `work`; returns the CHD's path, or an empty path
// (with the tools' output in `log`) when a tool failed.
std::filesystem::path build_chd(const GameDisc& disc, const std::filesystem::path& work, std::string& log,
                                const std::string& chdman_options = "");

// Byte builders for the disc's formats.
Bytes res_archive(const std::vector<std::pair<std::string, Bytes>>& members);
Bytes flat_ptx(int blocks_wide, int blocks_high, int level, bool alpha);
// One flat colour given as the three planes' DC levels (brightness, then the two colour planes).
Bytes flat_colour_ptx(int blocks_wide, int blocks_high, std::array<int, 3> colour, bool alpha);
Bytes intro_animation();
Bytes sound_table(const std::vector<std::array<uint32_t, 3>>& records);  // rate code, start, end
Bytes text_bytes(const std::string& text);

// Runs a shell command, its output appended to `log`; the exit status.
int run_shell(const std::string& command, std::string& log);

}  // namespace kro::test
