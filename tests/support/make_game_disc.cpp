// Writes the synthetic game disc as a CHD, for measuring the import on a disc of real size:
//   make_game_disc FOLDER [AUDIO_SECONDS_PER_TRACK] [AUDIO_TRACKS] [CHDMAN_OPTIONS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/game_disc.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_game_disc FOLDER [AUDIO_SECONDS_PER_TRACK] [AUDIO_TRACKS] [CHDMAN_OPTIONS]\n");
        return 2;
    }
    std::filesystem::path work = argv[1];
    std::filesystem::create_directories(work);
    double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;
    int tracks = argc > 3 ? std::atoi(argv[3]) : 2;
    auto disc = kro::test::complete_game_disc(work, seconds, tracks);
    std::string log;
    auto chd = kro::test::build_chd(disc, work, log, argc > 4 ? argv[4] : "");
    if (chd.empty()) {
        std::fputs(log.c_str(), stderr);
        return 1;
    }
    std::printf("%s\n", chd.c_str());
    return 0;
}
