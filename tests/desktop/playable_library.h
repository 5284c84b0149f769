#pragma once
// The playable synthetic disc imported once per test process: a data folder ("Data" with the
// library and the sounds) that the play-mode tests copy or point at.

#include <filesystem>
#include <string>

#include "desktop/import_commands.h"
#include "support/game_disc.h"
#include "support/temp_folder.h"

namespace kro::test {

// The data folder of the imported game, or an empty path (with the reason in `log`).
inline std::filesystem::path playable_data_folder(std::string& log) {
    static TempFolder work;
    static std::filesystem::path data;
    static std::string failure;
    if (data.empty() && failure.empty()) {
        const GameDisc disc = playable_game_disc(work.path(), 3.0);
        const std::filesystem::path chd = disc.files.empty() ? std::filesystem::path() : build_chd(disc, work.path(), failure);
        const std::filesystem::path folder = work.path() / "Data";
        write_file(work.path() / "kro10.u9", playable_sound_rom());
        std::string error = chd.empty() ? "no disc" : desktop::extract_disc_into(chd, folder / "library", {});
        if (error.empty()) error = desktop::import_sounds_into(work.path() / "kro10.u9", folder / "library", folder / "sfx", {});
        if (error.empty()) {
            data = folder;
        } else {
            failure += "import: " + error;
        }
    }
    log = failure;
    return data;
}

}  // namespace kro::test
