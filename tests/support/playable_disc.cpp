// The synthetic disc grown into a whole playable game: the title and selection animations, a stage
// configuration whose modes name charts and tracks that exist, the play screen's pictures, a
// dancer and a sound ROM. Every screen's background is one flat picture of its own colour, so a
// screenshot tells which screen is up.
#include <cstdio>

#include "dancer/dancer_file_builder.h"
#include "play/document_fixtures.h"
#include "support/game_disc.h"

namespace kro::test {
namespace {

Bytes from_string(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A full-screen layer from the image archive, shown from the first key on.
Bytes screen_animation(const std::string& picture, int32_t track) {
    BgaKeyBytes first;
    first.values[0] = 0.0f;  // the picture's corner at the screen's corner
    first.values[1] = 0.0f;
    BgaKeyBytes last = first;
    last.tick = 60000;
    return bga_file(120, track, 0, bga_slots(40, {{0, {picture + ".ptx", {first, last}}}}));
}

// A chart of `rows` arrow rows, one every four rows from row 4. Rows are long (a press is judged
// within half a row of its arrow) and arrows few (a stage is cleared with half of them missed), so
// that a player who keeps stepping clears it even through a loaded machine's late frames.
Bytes chart(float bpm, uint32_t rows_per_beat, uint32_t cd_track, size_t rows, const char* pattern) {
    StfFile file(bpm, rows_per_beat, cd_track, 0);
    for (size_t i = 0; i < rows; ++i) file.set_row(4 + 4 * i, pattern);
    return file.bytes;
}

}  // namespace

const std::vector<ScreenPicture>& playable_screen_pictures() {
    // Hues far apart, so that a screenshot's colour names the picture.
    static const std::vector<ScreenPicture> pictures = {
        {"logopic", {-40, 0, 60}},   {"titlepic", {40, -60, 0}}, {"selpic", {0, 60, 0}},
        {"sel2pic", {-60, 0, 0}},    {"songpic", {0, -40, -60}}, {"helppic", {40, 0, -60}},
        {"viewpic", {-30, 40, -30}}, {"alphapic", {60, 20, 40}}, {"betapic", {20, -30, 50}},
    };
    return pictures;
}

GameDisc playable_game_disc(const std::filesystem::path& work, double audio_seconds) {
    GameDisc disc = complete_game_disc(work, audio_seconds, 2);
    if (disc.files.empty()) return disc;
    auto& f = disc.files;

    // Modes: one-player songs (two stages), double play and the dancer mode; tracks name the
    // songs' animations and title cards; OFFSET's second number puts previews on CD tracks 2, 3.
    f["Kro/STAGE.CFG"] = from_string(
        "// the playable test game\r\n"
        "MODE_NAME NORMAL\r\nSONG_NUM 2\r\nSONG 1 1 alpha\r\nSONG 2 2 beta\r\n"
        "SONG_NUM 2\r\nSONG 3 2 beta\r\nSONG 4 1 alpha\r\n"
        "MODE_NAME DOUBLE\r\nSONG_NUM 1\r\nSONG 2 1 alpha\r\n"
        "MODE_NAME DANCER\r\nSONG_NUM 1\r\nSONG 2 2 beta\r\n"
        "OFFSET 0 1 4 4\r\n"
        "TRACK 0 ALPHA alpha\r\nTRACK 1 ALPHA alpha\r\nTRACK 2 BETA beta\r\n");

    // Charts at two tempos (0.5 s and 0.4 s rows), on the two CD audio tracks.
    f["Kro/DATAS/STEP/ALPHA_1.STF"] = chart(60.0f, 2, 2, 2, "0010000000000");
    f["Kro/DATAS/STEP/ALPHA_2.STF"] = chart(60.0f, 2, 2, 2, "0010000100000");
    f["Kro/DATAS/STEP/ALPHA_DB.STF"] = chart(60.0f, 2, 2, 2, "0010000100000");
    f["Kro/DATAS/STEP/BETA_1.STF"] = chart(75.0f, 2, 3, 2, "0010000000000");
    f["Kro/DATAS/STEP/BETA_2.STF"] = chart(75.0f, 2, 3, 2, "0010000100000");
    f["Kro/DATAS/STEP/BETA_DB.STF"] = chart(75.0f, 2, 3, 2, "0010000100000");

    // Screen animations, each in its own archive.
    const std::pair<const char*, const char*> screens[] = {
        {"TELVORIN", "logopic"}, {"START", "titlepic"}, {"MD_SEL1", "selpic"}, {"MD_SEL2K", "sel2pic"},
        {"CDSEL", "songpic"},    {"HELP", "helppic"},   {"GAMEVIEW", "viewpic"}, {"ALPHA", "alphapic"},
        {"BETA", "betapic"},
    };
    for (const auto& [archive, picture] : screens) {
        f["Kro/DATAS/RES/" + std::string(archive) + ".RES"] =
            res_archive({{std::string(archive).substr(0, 8) + ".BGA", screen_animation(picture, 2)}});
    }

    // The image archive: the screens' pictures, the play screen's and the menus' textures.
    std::vector<std::pair<std::string, Bytes>> images = {{"FONT.PTX", flat_ptx(2, 1, 20, false)},
                                                         {"Logo.Ptx", flat_ptx(1, 2, -10, true)}};
    for (const auto& [name, colour] : playable_screen_pictures()) {
        images.push_back({name + ".PTX", flat_colour_ptx(80, 60, colour, false)});  // 640 x 480
    }
    for (int i = 1; i <= 6; ++i) images.push_back({"ARROW0" + std::to_string(i) + ".PTX", flat_ptx(2, 2, 10 * i, true)});
    for (const char* name : {"LEVEL.PTX", "DEC2.PTX", "DEC4.PTX", "HFONT1.PTX", "NONSPOT.PTX", "NONLIGHT.PTX", "SKIN01.PTX"}) {
        images.push_back({name, flat_ptx(4, 4, 30, true)});
    }
    f["Kro/DATAS/KRO.DAT"] = res_archive(images);

    // Title-card tiles of both songs.
    for (const char* song : {"ALPHA", "BETA"}) {
        for (int i = 1; i <= 5; ++i) f[std::string("Kro/DATAS/TITLE/") + song + "_" + std::to_string(i) + ".PTX"] = flat_ptx(4, 1, 50, false);
    }

    // A dancer that loads: its mesh, bones, camera, materials and every motion of its routines.
    const DancerFiles dancer = valid_dancer_files();
    f["Kro/DATAS/MODEL/RAGE.3DM"] = from_string(dancer.mesh);
    f["Kro/DATAS/MODEL/NONSTOP.CAM"] = from_string(dancer.camera);
    f["Kro/DATAS/MOTION/RAGE.CON"] = from_string(dancer.bones);
    f["Kro/DATAS/KRO.MTL"] = from_string(dancer.materials);
    for (const auto& [name, bytes] : dancer.motions) {
        std::string upper = name;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        f["Kro/DATAS/MOTION/" + upper] = from_string(bytes);
    }

    // Sound effects 0..23 for the sound ROM below.
    std::vector<std::array<uint32_t, 3>> sounds;
    for (uint32_t n = 0; n < 24; ++n) sounds.push_back({127, n * 64, n * 64 + 63});
    f["Kro/KRO.BIN"] = sound_table(sounds);
    return disc;
}

Bytes playable_sound_rom() {
    Bytes rom(24 * 64);
    for (size_t i = 0; i < rom.size(); ++i) rom[i] = i % 2 ? 0x29 : 0xA1;  // small steps up and down: a buzz that never clips
    return rom;
}

}  // namespace kro::test
