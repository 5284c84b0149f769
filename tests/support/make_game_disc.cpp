// Writes the synthetic game disc as a CHD, for measuring the import on a disc of real size, or
// the playable one with its sound ROM ("kro10.u9" beside the CHD), for playing it:
//   make_game_disc FOLDER [AUDIO_SECONDS_PER_TRACK] [AUDIO_TRACKS] [CHDMAN_OPTIONS]
//   make_game_disc --playable FOLDER [AUDIO_SECONDS_PER_TRACK]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/game_disc.h"

int main(int argc, char** argv) {
    const bool playable = argc > 1 && std::strcmp(argv[1], "--playable") == 0;
    if (playable) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_game_disc FOLDER [AUDIO_SECONDS_PER_TRACK] [AUDIO_TRACKS] [CHDMAN_OPTIONS]\n"
                             "       make_game_disc --playable FOLDER [AUDIO_SECONDS_PER_TRACK]\n");
        return 2;
    }
    std::filesystem::path work = argv[1];
    std::filesystem::create_directories(work);
    double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;
    int tracks = argc > 3 ? std::atoi(argv[3]) : 2;
    auto disc = playable ? kro::test::playable_game_disc(work, seconds) : kro::test::complete_game_disc(work, seconds, tracks);
    std::string log;
    auto chd = kro::test::build_chd(disc, work, log, argc > 4 && !playable ? argv[4] : "");
    if (chd.empty()) {
        std::fputs(log.c_str(), stderr);
        return 1;
    }
    if (playable) kro::test::write_file(work / "kro10.u9", kro::test::playable_sound_rom());
    std::printf("%s\n", chd.c_str());
    return 0;
}
