#include "desktop/game_tables.h"

#include <algorithm>

#include "desktop/play_mode.h"
#include "play/stage_config.h"

namespace kro::desktop {

GameTables derive_game_tables(std::string_view stage_cfg) {
    GameTables tables;
    const StageConfig config = parse_stage_cfg(stage_cfg);
    if (!config.ok) return tables;

    size_t row = 0;
    for (const StageMode& mode : config.modes) {
        for (const auto& group : mode.groups) {
            for (const StageSong& song : group) {
                if (row == tables.demos.size()) break;
                // One player in the first mode: the base name with "_1"; a song that names its
                // step files itself plays its first one.
                tables.demos[row].chart = song.base_name.empty() ? name_key(song.step_file_1) : name_key(song.base_name + "_1");
                tables.demos[row].song = song.song_index;
                ++row;
            }
        }
    }

    // The select screen takes a song's animation from its track entry, the last one standing in
    // for indexes past the end.
    for (int32_t n = 1; n <= song_rows && !config.tracks.empty(); ++n) {
        const size_t entry = std::min(size_t(n), config.tracks.size() - 1);
        tables.songs[size_t(n - 1)] = {name_key(config.tracks[entry].first), n};
    }
    return tables;
}

}  // namespace kro::desktop
