// The play mode's host helpers that need no window: names from the select screen, music tracks
// by number, and the demo and song tables derived from the stage configuration.
#include <gtest/gtest.h>

#include "desktop/play_mode.h"
#include "support/temp_folder.h"
#include "desktop/files.h"
#include "wav_bytes.h"

namespace kro::desktop {
namespace {

TEST(NameKey, TrimsDropsFolderAndExtensionAndLowerCases) {
    const std::pair<const char*, const char*> cases[] = {
        {" Songs/ABC_2.stf ", "abc_2"},
        {"x/", ""},
        {"archive.tar.gz", "archive.tar"},
        {"\t\v\f\r\n", ""},
        {"C:\\Game\\Data\\Beta_DB.STF", "beta_db"},
        {"a\\b/c.d", "c"},
        {"NoDot", "nodot"},
        {".hidden", ""},
        {"ÄBC.x", "Äbc"},  // only A..Z are lowered
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(name_key(text), key) << '"' << text << '"';
}

TEST(PlayMusicTrack, LooksTheTrackUpWithAtLeastTwoDigits) {
    kro::test::TempFolder folder;
    const std::filesystem::path wav = folder.path() / "t.wav";
    ASSERT_TRUE(write_file(wav, test::make_wav(2, 44100, std::vector<int16_t>(200, 0))));
    App app;
    app.assets.asset_files["wav:track07"] = wav;
    app.assets.asset_files["wav:track123"] = wav;
    EXPECT_TRUE(play_music_track(app, 7));
    EXPECT_FALSE(play_music_track(app, 70));
    EXPECT_TRUE(play_music_track(app, 123));
    EXPECT_FALSE(play_music_track(app, 12));
    app.assets.asset_files["wav:track12"] = folder.path() / "missing.wav";
    EXPECT_FALSE(play_music_track(app, 12));  // indexed but unreadable
}

TEST(GameTables, DemoRowsFollowTheConfigurationAndSongRowsItsTracks) {
    const GameTables tables = derive_game_tables(
        "MODE_NAME A\nSONG_NUM 1\nSONG 1 3 Alpha\nSONG 2 1 beta_1.stf beta_2.stf\n"
        "SONG_NUM 2\nSONG 3 2 gamma // a comment\n"
        "MODE_NAME B\nSONG_NUM 1\nSONG 1 30 delta\n"
        "TRACK 0 ZERO zero\nTRACK 1 Songs/ONE.bga one\nTRACK 2 two two\n");
    EXPECT_EQ(tables.demos[0].chart, "alpha_1");
    EXPECT_EQ(tables.demos[0].song, 3);
    EXPECT_EQ(tables.demos[1].chart, "beta_1");  // a song naming its step files plays the first
    EXPECT_EQ(tables.demos[1].song, 1);
    EXPECT_EQ(tables.demos[2].chart, "gamma_1");
    EXPECT_EQ(tables.demos[3].chart, "delta_1");
    EXPECT_EQ(tables.demos[3].song, 30);  // no song row has it: that demo cannot play
    for (size_t i = 4; i < tables.demos.size(); ++i) EXPECT_TRUE(tables.demos[i].chart.empty()) << i;

    EXPECT_EQ(tables.songs[0].animation, "one");
    EXPECT_EQ(tables.songs[0].song, 1);
    EXPECT_EQ(tables.songs[1].animation, "two");
    EXPECT_EQ(tables.songs[21].animation, "two");  // past the last entry: the last one
    EXPECT_EQ(tables.songs[21].song, 22);

    const GameTables refused = derive_game_tables("MODE_NAME A\nSONG_NUM 1\nSONG 1 1 alpha\n");  // no TRACK
    EXPECT_TRUE(refused.demos[0].chart.empty());
    EXPECT_EQ(refused.songs[0].song, 0);
}

}  // namespace
}  // namespace kro::desktop
