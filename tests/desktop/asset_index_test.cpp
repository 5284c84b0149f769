/*
 * Tests how the asset index is built from a library folder and a sound folder, and the lookups
 * made on it. Each entry is mapped to a "kind:name" key, and charts are mapped to their lower-case
 * stem. The LibraryTree fixture gives every test a fresh temporary root. A test makes files or
 * folders there, calls build_asset_index, then checks the result with find_asset, find_chart and
 * read_asset_text. library_status is checked separately: it reads library.json and whether
 * sounds.json exists.
 */
#include "desktop/asset_index.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace kro::desktop {
namespace {

namespace fs = std::filesystem;

// A library folder and a sound folder in a fresh temporary folder, removed afterwards.
class LibraryTree : public testing::Test {
protected:
    void SetUp() override {
        // An empty root would turn every path below into one relative to the working folder, so
        // the test stops first.
        ASSERT_FALSE(root.empty());
        // Only the library folder is made up front. The sound folder exists only once a test
        // writes into it, which the sounds_imported checks rely on.
        fs::create_directories(library);
    }

    // Parents are created first, so any nesting works. The default text "x" makes every file
    // non-empty.
    void file(const fs::path& path, const std::string& text = "x") {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void folder(const fs::path& path) { fs::create_directories(path); }

    kro::test::TempFolder temp;
    // Members are initialised in declaration order, so temp must stay above root, and root above
    // library and sounds.
    const fs::path root = temp.path();
    const fs::path library = root / "library";
    const fs::path sounds = root / "sfx";
};

TEST_F(LibraryTree, KeysFollowTheFolderRules) {
    struct Entry {
        const char* path;  // under root; a trailing '/' makes a folder
        std::optional<std::string> key;
    };
    // The table shows the rules. Names under png and spr are lower-cased and lose their extension,
    // one subfolder level deep; anything deeper is skipped. Direct library entries become cfg
    // keys. Dancer names keep their extension. Sound names keep their case, but only with a
    // lower-case ".wav" extension and a non-empty stem; other folders are ignored.
    const Entry entries[] = {
        {"library/png/Title/ABC_1.png", "png:title/abc_1"},
        {"library/png/Logo.PNG", "png:logo"},
        {"library/png/intro.png", "png:intro"},
        {"library/png/a.b.png", "png:a.b"},
        {"library/png/.hidden", "png:.hidden"},
        {"library/png/title/sub/", "png:title/sub"},
        {"library/png/title/sub/x.png", std::nullopt},
        {"library/png/Ärger.png", "png:Ärger"},  // only ASCII letters are lowered
        {"library/spr/gamescr.spr", "spr:gamescr"},
        {"library/spr/Select/Arrow.SPR", "spr:select/arrow"},
        {"library/wav/track02.wav", "wav:track02"},
        {"library/bga/START.json", "bga:start"},
        {"library/stage.cfg", "cfg:stage"},
        {"library/kro.mtl/", "cfg:mtl"},  // any kind of entry counts
        {"library/dancer/RAGE.3DM", "dancer:rage.3dm"},
        {"library/dancer/motions/", std::nullopt},
        {"library/dancer/motions/walk.mcf", std::nullopt},
        {"library/other/thing.png", std::nullopt},
        {"sfx/12.wav", "sfx:12"},
        {"sfx/13.WAV", std::nullopt},
        {"sfx/Boom.wav", "sfx:Boom"},
        {"sfx/dir.wav/", "sfx:dir"},  // the entry's kind is not looked at
        {"sfx/.wav", std::nullopt},
        {"sfx/sounds.json", std::nullopt},
    };
    // Counts only the entries that carry a key, so the size check below catches any key the table
    // does not expect.
    size_t expected_keys = 0;
    for (const Entry& e : entries) {
        const std::string path = e.path;
        // A trailing '/' makes a folder instead of a file, showing that folders are keyed like
        // files.
        if (path.back() == '/') folder(root / path); else file(root / path);
    }
    AssetIndex index;
    // A pre-filled entry that must be gone afterwards shows the build clears the index rather than
    // merging into it.
    index.asset_files["stale"] = "/old";
    ASSERT_TRUE(build_asset_index(index, library, sounds));
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.path);
        if (!e.key) continue;
        ++expected_keys;
        const fs::path* found = find_asset(index, *e.key);
        ASSERT_NE(found, nullptr);
        std::string expected = (root / e.path).string();
        // Indexed folder paths carry no trailing separator, so the expected path drops it too.
        if (expected.back() == '/') expected.pop_back();
        EXPECT_EQ(found->string(), expected);
    }
    EXPECT_EQ(index.asset_files.size(), expected_keys) << "unexpected keys were indexed";
    EXPECT_EQ(find_asset(index, "stale"), nullptr);
    EXPECT_EQ(find_asset(index, "png:Logo"), nullptr);  // keys are compared byte for byte
}

// Both a file and a folder are keyed by their lower-cased stem, so "Baz.d" is found as "baz".
// Lookups compare exactly, so "Foo" finds nothing.
TEST_F(LibraryTree, ChartsAreFoundByLowerCaseStem) {
    file(library / "charts/Foo.json");
    file(library / "charts/bar.json");
    folder(library / "charts/Baz.d");
    AssetIndex index;
    EXPECT_FALSE(build_asset_index(index, library, sounds));  // charts alone are not a library
    ASSERT_NE(find_chart(index, "foo"), nullptr);
    EXPECT_EQ(*find_chart(index, "foo"), library / "charts/Foo.json");
    EXPECT_NE(find_chart(index, "baz"), nullptr);
    EXPECT_EQ(find_chart(index, "Foo"), nullptr);
    EXPECT_EQ(index.chart_files.size(), 3u);
}

TEST_F(LibraryTree, NamesDifferingOnlyByCaseResolveInSortedOrder) {
    file(library / "png/logo.png", "lower");
    file(library / "png/Logo.png", "upper");
    file(library / "png/LOGO.png", "caps");
    // "SONG" sorts before "song", so the lower-case file is indexed last and wins.
    file(library / "charts/SONG.json", "caps");
    file(library / "charts/song.json", "lower");
    AssetIndex index;
    ASSERT_TRUE(build_asset_index(index, library, sounds));
    // "LOGO" < "Logo" < "logo" in byte order: the last one wins, whatever the directory order.
    EXPECT_EQ(read_asset_text(index, "png:logo", "none"), "lower");
    EXPECT_EQ(*find_chart(index, "song"), library / "charts/song.json");
}

TEST_F(LibraryTree, MissingFoldersGiveAnEmptyIndex) {
    AssetIndex index;
    // Missing folders make the build return false and leave both maps empty.
    EXPECT_FALSE(build_asset_index(index, root / "nowhere", root / "nothing"));
    EXPECT_TRUE(index.asset_files.empty());
    EXPECT_TRUE(index.chart_files.empty());
}

TEST_F(LibraryTree, ReadAssetTextFallsBack) {
    file(library / "bga/start.json", "{\"a\":1}");
    file(library / "bga/gone.json");
    AssetIndex index;
    ASSERT_TRUE(build_asset_index(index, library, sounds));
    // Removed after indexing, so the key exists but reading fails. The fallback covers a failed
    // read as well as an absent key.
    fs::remove(library / "bga/gone.json");
    EXPECT_EQ(read_asset_text(index, "bga:start", "fallback"), "{\"a\":1}");
    EXPECT_EQ(read_asset_text(index, "bga:gone", "fallback"), "fallback");
    EXPECT_EQ(read_asset_text(index, "bga:none", ""), "");
}

// A numeric version of 2 or 2.5 counts as extracted. A version of 3, -2.9 or the string "2" does
// not, nor do malformed JSON, an array or an empty file. source is filled only when it is a string
// and the library counts as extracted.
TEST_F(LibraryTree, LibraryStatusVersions) {
    const struct {
        const char* document;  // nullptr: no library.json
        bool extracted;
        const char* source;
    } cases[] = {
        {R"({"version":2,"source":"game.chd"})", true, "game.chd"},
        {R"({"version":2.5,"source":"a.chd"})", true, "a.chd"},
        {R"({"version":-2.9})", false, ""},
        {R"({"version":2})", true, ""},
        {R"({"version":2,"source":12})", true, ""},
        {R"({"version":"2","source":"a.chd"})", false, ""},
        {R"({"version":3,"source":"a.chd"})", false, ""},
        {R"({"source":"a.chd"})", false, ""},
        {R"([2])", false, ""},
        {R"({"version":2)", false, ""},
        {"", false, ""},
        {nullptr, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document ? c.document : "(no file)");
        // Cleared before each case; otherwise the previous case's file would remain for the
        // no-file case.
        fs::remove(library / "library.json");
        if (c.document) file(library / "library.json", c.document);
        const LibraryStatus status = library_status(library, sounds);
        EXPECT_EQ(status.extracted, c.extracted);
        EXPECT_EQ(status.source, c.source);
        // No case here creates the sound folder, so sounds_imported stays false throughout.
        EXPECT_FALSE(status.sounds_imported);
    }
}

// Only existence is checked, so a folder or a file that is not JSON both count as imported.
TEST_F(LibraryTree, SoundsImportedWhenSoundsJsonExistsInAnyForm) {
    EXPECT_FALSE(library_status(library, sounds).sounds_imported);
    folder(sounds / "sounds.json");
    EXPECT_TRUE(library_status(library, sounds).sounds_imported);
    fs::remove(sounds / "sounds.json");
    file(sounds / "sounds.json", "not even json");
    EXPECT_TRUE(library_status(library, sounds).sounds_imported);
}

}  // namespace
}  // namespace kro::desktop
