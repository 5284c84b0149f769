#pragma once
// The game's play modes, song groups and CD-track names, read from the library's "stage.cfg".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kro {

struct StageSong {
    int32_t level = 0;
    int32_t song_index = 0;  // picks the song's banner and the offset of its CD track
    std::string step_file_1;
    std::string step_file_2;
    std::string base_name;   // empty when the line named both step files
};

struct StageMode {
    std::string name;
    std::vector<std::vector<StageSong>> groups;  // one per "SONG_NUM" line
};

struct StageTrack {
    std::string first;
    std::string second;  // the title-card image names come from this one
};

struct StageConfig {
    std::array<int32_t, 4> offsets{};
    std::vector<StageTrack> tracks;  // indexed by the number of the "TRACK" line
    std::vector<StageMode> modes;
    bool ok = false;
};

// Track numbers above this are refused: the table is indexed by them.
inline constexpr uint32_t max_stage_track = 999;

// Reads the configuration; a refused text comes back with ok false and no content.
StageConfig parse_stage_cfg(std::string_view text);

}  // namespace kro
