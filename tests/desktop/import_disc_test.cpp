// The disc import end to end: a synthetic game disc made by real tools, imported into a library.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "chd/test_tools.h"
#include "desktop/disc_file.h"
#include "desktop/files.h"
#include "desktop/import_commands.h"
#include "extract/bga_converter.h"
#include "extract/chart_converter.h"
#include "extract/disc_image.h"
#include "extract/extractor.h"
#include "extract/intro_sheet.h"
#include "extract/png_writer.h"
#include "extract/ptx_decoder.h"
#include "extract/res_archive.h"
#include "play/document_fixtures.h"
#include "support/game_disc.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using kro::test::Bytes;
using kro::test::GameDisc;

// Built once for the suite: the complete fixture disc and its CHD. disc_ keeps the source files
// and audio, so tests compare the library's output with the very bytes that went into the image.
class ImportDiscTools : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        work_ = new kro::test::TempFolder;
        disc_ = new GameDisc(kro::test::complete_game_disc(work_->path()));
        std::string log;
        chd_ = kro::test::build_chd(*disc_, work_->path(), log);
        ASSERT_FALSE(chd_.empty()) << log;
    }
    static void TearDownTestSuite() {
        delete disc_;
        delete work_;
    }

    static Bytes library_file(const fs::path& library, const std::string& path) {
        return kro::test::read_file(library / path);
    }
    // Returns the bytes of the named member of a RES archive on the fixture disc, using the
    // entry's offset and size. Names must match exactly, case included, and an unknown name yields
    // empty bytes, which no real file equals.
    static Bytes member(const std::string& archive_path, const std::string& name) {
        const Bytes& archive = disc_->files.at(archive_path);
        auto entries = kro::extract::parse_res(archive);
        for (const auto& entry : *entries) {
            if (entry.name == name) return Bytes(archive.begin() + long(entry.offset), archive.begin() + long(entry.offset + entry.size));
        }
        return {};
    }
    // The expected output for any picture: the decoder's image, encoded by the same PNG writer the
    // import uses, so the test compares bytes exactly.
    static Bytes png_of_ptx(const Bytes& ptx) { return kro::extract::encode_png(kro::extract::decode_ptx(ptx)); }
    static Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

    static kro::test::TempFolder* work_;
    static GameDisc* disc_;
    static fs::path chd_;
};

kro::test::TempFolder* ImportDiscTools::work_ = nullptr;
GameDisc* ImportDiscTools::disc_ = nullptr;
fs::path ImportDiscTools::chd_;

TEST_F(ImportDiscTools, CompleteDiscBecomesTheWholeLibrary) {
    kro::test::TempFolder out;
    fs::path library = out.path() / "library";
    // A file left over from an earlier import. The expected set below lacks it, so the import must
    // replace the library folder whole.
    kro::test::write_file(library / "stale" / "old.png", text("left from an earlier import"));
    std::vector<int> progress;
    ASSERT_EQ(kro::desktop::extract_disc_into(chd_, library, [&](int p) { progress.push_back(p); }), "");

    std::set<std::string> files;
    // Paths are kept relative to the library and in generic form, with '/' separators, to match
    // the expected names.
    for (const auto& entry : fs::recursive_directory_iterator(library)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), library).generic_string());
    }
    const std::set<std::string> expected = {
        "stage.cfg", "kro.bin", "kro.mtl", "spr/gamescr.spr",
        "png/font.png", "png/logo.png",
        "spr/abc/menu.spr", "png/abc/icon.png", "bga/abc.json",
        "bga/xyz.json", "png/xyz/pic.png",
        "png/title/title1.png", "png/title/title2.png", "png/intro.png",
        "charts/song1.json", "charts/song2.json",
        "dancer/rage.3dm", "dancer/nonstop.cam", "dancer/rage.con",
        "dancer/b00walk.mcf", "dancer/b01spin.mcf", "dancer/b00walk.ski",
        "wav/track02.wav", "wav/track03.wav", "library.json",
    };
    EXPECT_EQ(files, expected);

    // Plain copies.
    const std::pair<const char*, const char*> copies[] = {
        {"stage.cfg", "Kro/STAGE.CFG"},          {"kro.bin", "Kro/KRO.BIN"},
        {"kro.mtl", "Kro/DATAS/KRO.MTL"},        {"spr/gamescr.spr", "Kro/DATAS/GAMESCR.SPR"},
        {"dancer/rage.3dm", "Kro/DATAS/MODEL/RAGE.3DM"}, {"dancer/nonstop.cam", "Kro/DATAS/MODEL/NONSTOP.CAM"},
        {"dancer/rage.con", "Kro/DATAS/MOTION/RAGE.CON"}, {"dancer/b00walk.mcf", "Kro/DATAS/MOTION/B00WALK.MCF"},
        {"dancer/b01spin.mcf", "Kro/DATAS/MOTION/B01SPIN.MCF"}, {"dancer/b00walk.ski", "Kro/DATAS/MOTION/B00WALK.SKI"},
    };
    for (const auto& [lib, disc] : copies) EXPECT_EQ(library_file(library, lib), disc_->files.at(disc)) << lib;
    EXPECT_EQ(library_file(library, "spr/abc/menu.spr"), member("Kro/DATAS/RES/ABC.RES", "MENU.SPR"));

    // Music: a standard 44-byte header and exactly the samples sox made.
    for (int t = 0; t < 2; ++t) {
        // Index 0 of audio_tracks is track02 and index 1 is track03.
        Bytes wav = library_file(library, "wav/track0" + std::to_string(t + 2) + ".wav");
        const Bytes& samples = disc_->audio_tracks[size_t(t)];
        ASSERT_EQ(wav.size(), 44 + samples.size());
        Bytes header(wav.begin(), wav.begin() + 44);
        uint32_t len = uint32_t(samples.size());
        // The RIFF size is 36 plus the data length; fmt is a 16-byte PCM chunk (format 1) with 2
        // channels at 0xAC44 = 44100 Hz. The byte rate is 0x02B110 = 176400 = 44100 × 2 channels ×
        // 2 bytes, the block is 4 bytes and each sample 16 bits; then the data chunk holds len
        // bytes.
        Bytes expected_header = {'R', 'I', 'F', 'F', uint8_t(36 + len), uint8_t((36 + len) >> 8), uint8_t((36 + len) >> 16),
                                 uint8_t((36 + len) >> 24), 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0,
                                 0x44, 0xAC, 0, 0, 0x10, 0xB1, 0x02, 0, 4, 0, 16, 0, 'd', 'a', 't', 'a',
                                 uint8_t(len), uint8_t(len >> 8), uint8_t(len >> 16), uint8_t(len >> 24)};
        EXPECT_EQ(header, expected_header);
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), wav.begin() + 44)) << "track " << t + 2;
    }

    // Converted documents: the converters' output for the very bytes on the disc, under the names the disc gives.
    auto as_text = [](const Bytes& b) { return std::string(b.begin(), b.end()); };
    // Each converter receives the disc bytes together with the file's own name.
    EXPECT_EQ(as_text(library_file(library, "charts/song1.json")),
              kro::extract::chart_to_json(disc_->files.at("Kro/DATAS/STEP/SONG1.STF"), "SONG1.STF"));
    EXPECT_EQ(as_text(library_file(library, "charts/song2.json")),
              kro::extract::chart_to_json(disc_->files.at("Kro/DATAS/STEP/SONG2.STF"), "SONG2.STF"));
    EXPECT_EQ(as_text(library_file(library, "bga/abc.json")),
              kro::extract::bga_to_json(member("Kro/DATAS/RES/ABC.RES", "SCENE.BGA"), "SCENE.BGA"));
    // Two animations in one archive share a path: the later one stays.
    EXPECT_EQ(as_text(library_file(library, "bga/xyz.json")),
              kro::extract::bga_to_json(member("Kro/DATAS/RES/XYZ.RES", "BG2.BGA"), "BG2.BGA"));

    // Pictures.
    EXPECT_EQ(library_file(library, "png/font.png"), png_of_ptx(member("Kro/DATAS/KRO.DAT", "FONT.PTX")));
    EXPECT_EQ(library_file(library, "png/logo.png"), png_of_ptx(member("Kro/DATAS/KRO.DAT", "Logo.Ptx")));
    EXPECT_EQ(library_file(library, "png/abc/icon.png"), png_of_ptx(member("Kro/DATAS/RES/ABC.RES", "ICON.PTX")));
    EXPECT_EQ(library_file(library, "png/xyz/pic.png"), png_of_ptx(member("Kro/DATAS/RES/XYZ.RES", "Pic.Ptx")));
    EXPECT_EQ(library_file(library, "png/title/title1.png"), png_of_ptx(disc_->files.at("Kro/DATAS/TITLE/TITLE1.PTX")));
    // The intro is an ANI sheet, not a PTX, so it goes through decode_ani_sheet before encoding.
    EXPECT_EQ(library_file(library, "png/intro.png"),
              kro::extract::encode_png(kro::extract::decode_ani_sheet(disc_->files.at("Kro/INTRO.ANI"))));

    // Outside checks: every document loads in Python's json, every picture passes pngcheck.
    std::string log;
    // Space-separated, single-quoted lists of every document and every picture, handed to one
    // outside check each.
    std::string json_files, png_files;
    for (const std::string& f : files) {
        if (f.ends_with(".json")) json_files += " '" + (library / f).string() + "'";
        if (f.ends_with(".png")) png_files += " '" + (library / f).string() + "'";
    }
    // The script loads every path given after it; a parse error exits non-zero and fails the
    // check, with the shell log shown.
    EXPECT_EQ(kro::test::run_shell("python3 -c 'import json,sys\nfor p in sys.argv[1:]: json.load(open(p, \"rb\"))'" + json_files, log), 0) << log;
    EXPECT_EQ(kro::test::run_shell("pngcheck -q" + png_files, log), 0) << log;

    // Progress rises and ends at exactly 100; the marker is written last.
    ASSERT_FALSE(progress.empty());
    // Progress must rise strictly, so no percent is reported twice.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_EQ(progress.back(), 100);
    // The marker records the format version, the CHD's file name and the file count.
    EXPECT_EQ(as_text(library_file(library, "library.json")), "{\"version\":2,\"source\":\"disc.chd\",\"files\":25}\n");
}

// The plan of the fixture disc, in the order the files are produced: the four plain copies, the
// image archive, each archive's members, the titles, the intro, the charts, the dancer and the music.
const std::vector<std::string> planned_order = {
    "stage.cfg", "kro.bin", "kro.mtl", "spr/gamescr.spr",
    "png/font.png", "png/logo.png",
    "spr/abc/menu.spr", "png/abc/icon.png", "bga/abc.json",
    "bga/xyz.json", "bga/xyz.json", "png/xyz/pic.png",
    "png/title/title1.png", "png/title/title2.png",
    "png/intro.png",
    "charts/song1.json", "charts/song2.json",
    "dancer/rage.3dm", "dancer/nonstop.cam", "dancer/rage.con",
    "dancer/b00walk.mcf", "dancer/b00walk.ski", "dancer/b01spin.mcf",
    "wav/track02.wav", "wav/track03.wav",
};

// Each file's share of the progress, by its kind.
double planned_weight(const std::string& path, const GameDisc& disc) {
    // The intro alone weighs 30 of the total of about 48.1, so it dominates the progress.
    if (path == "png/intro.png") return 30.0;
    if (path.starts_with("bga/") || path.starts_with("charts/")) return 0.3;
    // Sprites taken from archives weigh 0.1; gamescr.spr is a plain copy and falls through to 1.0.
    if (path.starts_with("spr/") && path != "spr/gamescr.spr") return 0.1;
    if (path.ends_with(".mcf") || path.ends_with(".ski")) return 0.5;
    // A music track weighs its whole 2352-byte sectors at one unit per 150 sectors. Both tracks
    // together add about 2.0 to the 46.1 that the other files sum to.
    if (path.starts_with("wav/track")) {
        // Characters 9 and 10 of "wav/track03.wav" are "03", so the track index is 3 − 2 = 1.
        const size_t track = size_t(std::stoi(path.substr(9, 2))) - 2;
        return double(disc.audio_tracks.at(track).size() / 2352) * (1.0 / 150.0);
    }
    // Plain copies, image-archive and archive pictures, titles and the dancer's mesh, camera and
    // .con file each weigh 1.0.
    return 1.0;
}

// The extractor is driven step by step, without the command, to see each output path in the order
// it is produced.
TEST_F(ImportDiscTools, PlanOrderAndProgressPercents) {
    kro::extract::Extractor extractor;
    ASSERT_TRUE(extractor.open(std::make_unique<kro::desktop::DiscFile>(chd_))) << extractor.error();
    kro::extract::OutputFile file;
    std::vector<std::string> produced;
    while (extractor.step(file)) produced.push_back(file.path);
    EXPECT_EQ(extractor.error(), "");
    // bga/xyz.json appears twice, once for each animation in XYZ.RES that maps to that path.
    EXPECT_EQ(produced, planned_order);

    // Each percent the command reports is the finished weight's share, truncated, once per value.
    double total = 0.0;
    for (const std::string& path : planned_order) total += planned_weight(path, *disc_);
    std::vector<int> expected;
    double done = 0.0;
    for (const std::string& path : planned_order) {
        done += planned_weight(path, *disc_);
        // Truncation, not rounding: after the first copy, 1 / 48.1 × 100 = 2.08 gives 2.
        const int percent = int(done / total * 100.0);
        // Consecutive steps that land on the same percent report it once.
        if (expected.empty() || expected.back() != percent) expected.push_back(percent);
    }
    ASSERT_EQ(expected.front(), 2);  // 1 of 48.1 after the first copy: 2.08 truncated
    kro::test::TempFolder out;
    std::vector<int> progress;
    ASSERT_EQ(kro::desktop::extract_disc_into(chd_, out.path() / "library", [&](int p) { progress.push_back(p); }), "");
    // Exact equality shows that the command reports with these same weights and this same
    // truncation.
    EXPECT_EQ(progress, expected);
}

TEST_F(ImportDiscTools, AFailedIntroLeavesEverythingPlannedBeforeIt) {
    GameDisc disc = *disc_;
    // Without the intro the plan still succeeds; the failure comes when the intro's turn is
    // reached.
    disc.files.erase("Kro/INTRO.ANI");
    kro::test::TempFolder work;
    std::string log;
    const fs::path chd = kro::test::build_chd(disc, work.path(), log);
    ASSERT_FALSE(chd.empty()) << log;
    const fs::path library = work.path() / "library";
    EXPECT_EQ(kro::desktop::extract_disc_into(chd, library, {}), "wrong-disc");
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(library))
        if (entry.is_regular_file()) written.insert(fs::relative(entry.path(), library).generic_string());
    const auto intro = std::find(planned_order.begin(), planned_order.end(), "png/intro.png");
    // Every file planned before the intro was written and kept, and nothing after it was written.
    // Building a set folds the repeated bga/xyz.json into one entry.
    EXPECT_EQ(written, std::set<std::string>(planned_order.begin(), intro));
}

TEST_F(ImportDiscTools, SourceNameIsQuotedAndProgressIsOptional) {
    kro::test::TempFolder out;
    // Bytes that are not UTF-8 (0xFF 0xFE) become U+FFFD, so the marker stays valid JSON.
    fs::path odd = out.path() / "D\xC3\xADsc \"one\"\\\x01\xFF\xFE.chd";
    fs::copy_file(chd_, odd);
    // An empty progress callback must be accepted, and the import must still succeed.
    ASSERT_EQ(kro::desktop::extract_disc_into(odd, out.path() / "library", {}), "");
    // In the marker the quote becomes \" and the backslash \\, the valid sequence passes
    // unchanged, and each invalid byte becomes EF BF BD, the UTF-8 form of U+FFFD.
    EXPECT_EQ(kro::desktop::read_file(out.path() / "library" / "library.json"),
              std::string("{\"version\":2,\"source\":\"D\xC3\xADsc \\\"one\\\"\\\\\xEF\xBF\xBD\xEF\xBF\xBD.chd\",\"files\":25}\n"));
    std::string log;
    // Strict UTF-8 decoding comes before parsing, so any invalid byte left in the marker would
    // fail this check.
    EXPECT_EQ(kro::test::run_shell("python3 -c 'import json,sys; json.loads(open(sys.argv[1], \"rb\").read().decode(\"utf-8\"))' '" +
                                       (out.path() / "library" / "library.json").string() + "'",
                                   log),
              0)
        << log;
}

// One disc per way the import can fail, each from the complete disc with one thing changed.
struct FailureCase {
    // Shown through SCOPED_TRACE, so a failure names its case.
    const char* name;
    // Changes a copy of the complete disc before its image is built.
    void (*change)(GameDisc&);
    const char* key;
    bool planned;  // failed in a job, after the library was emptied
};

void no_file(GameDisc& d, const char* path) { d.files.erase(path); }
// Keeps the path but replaces its content with text of no known format.
void garbage(GameDisc& d, const char* path) { d.files[path] = kro::test::text_bytes("this is not what it should be"); }
// Rebuilds the archive with every member in its original order, replacing only the one at index
// with the given name and bytes. index must name an existing member.
void replace_member(GameDisc& d, const char* archive, size_t index, const std::string& name, Bytes bytes) {
    Bytes& file = d.files[archive];
    std::vector<std::pair<std::string, Bytes>> members;
    auto entries = kro::extract::parse_res(file);
    for (const auto& e : *entries) {
        members.emplace_back(e.name, Bytes(file.begin() + long(e.offset), file.begin() + long(e.offset + e.size)));
    }
    members[index] = {name, std::move(bytes)};
    file = kro::test::res_archive(members);
}

const FailureCase failure_cases[] = {
    {"image archive missing", [](GameDisc& d) { no_file(d, "Kro/DATAS/KRO.DAT"); }, "wrong-disc", false},
    {"image archive not an archive", [](GameDisc& d) { garbage(d, "Kro/DATAS/KRO.DAT"); }, "damaged", false},
    {"archive folder missing",
     [](GameDisc& d) {
         // Removing these three files leaves the case with no archive folder at all.
         for (const char* p : {"Kro/DATAS/RES/ABC.RES", "Kro/DATAS/RES/XYZ.RES", "Kro/DATAS/RES/README.TXT"}) no_file(d, p);
     },
     "wrong-disc", false},
    {"archive unreadable", [](GameDisc& d) { d.unreadable.push_back("XYZ.RES"); }, "read-failed", false},
    {"archive not an archive", [](GameDisc& d) { garbage(d, "Kro/DATAS/RES/ABC.RES"); }, "damaged", false},
    {"stage configuration missing", [](GameDisc& d) { no_file(d, "Kro/STAGE.CFG"); }, "wrong-disc", true},
    {"dancer mesh missing", [](GameDisc& d) { no_file(d, "Kro/DATAS/MODEL/RAGE.3DM"); }, "wrong-disc", true},
    {"motion unreadable", [](GameDisc& d) { d.unreadable.push_back("B01SPIN.MCF"); }, "wrong-disc", true},
    {"intro missing", [](GameDisc& d) { no_file(d, "Kro/INTRO.ANI"); }, "wrong-disc", true},
    {"title unreadable", [](GameDisc& d) { d.unreadable.push_back("TITLE2.PTX"); }, "read-failed", true},
    {"chart unreadable", [](GameDisc& d) { d.unreadable.push_back("SONG1.STF"); }, "read-failed", true},
    {"image archive entry not a picture",
     [](GameDisc& d) { replace_member(d, "Kro/DATAS/KRO.DAT", 1, "LOGO.PTX", kro::test::text_bytes("PTX?")); },
     "damaged", true},
    {"archive picture does not decode",
     [](GameDisc& d) {
         Bytes broken = kro::test::flat_ptx(2, 2, 0, false);
         broken.resize(17);  // the magic is right, the planes are gone
         // Member 2 of XYZ.RES is replaced under the name it already has, Pic.Ptx.
         replace_member(d, "Kro/DATAS/RES/XYZ.RES", 2, "Pic.Ptx", broken);
     },
     "damaged", true},
    {"animation does not convert",
     [](GameDisc& d) { replace_member(d, "Kro/DATAS/RES/ABC.RES", 2, "SCENE.BGA", kro::test::text_bytes("BGA")); },
     "damaged", true},
    {"title does not decode", [](GameDisc& d) { garbage(d, "Kro/DATAS/TITLE/TITLE1.PTX"); }, "damaged", true},
    {"intro does not decode", [](GameDisc& d) { garbage(d, "Kro/INTRO.ANI"); }, "damaged", true},
    {"chart does not convert", [](GameDisc& d) { garbage(d, "Kro/DATAS/STEP/SONG2.STF"); }, "damaged", true},
    {"member named to climb out of the library",
     [](GameDisc& d) { replace_member(d, "Kro/DATAS/RES/ABC.RES", 0, "../../X.SPR", kro::test::text_bytes("escape")); },
     "damaged", true},
    {"member named with a backslash",
     [](GameDisc& d) { replace_member(d, "Kro/DATAS/RES/ABC.RES", 0, "..\\..\\X.SPR", kro::test::text_bytes("escape")); },
     "damaged", true},
};

TEST_F(ImportDiscTools, EachFailureGivesItsKeyAndLeavesTheLibraryAsDocumented) {
    // Each case gets its own work folder and image, so no case sees another's library or damage.
    for (const FailureCase& c : failure_cases) {
        SCOPED_TRACE(c.name);
        kro::test::TempFolder case_work;
        GameDisc disc = *disc_;
        c.change(disc);
        std::string log;
        fs::path chd = kro::test::build_chd(disc, case_work.path(), log);
        ASSERT_FALSE(chd.empty()) << log;

        fs::path library = case_work.path() / "out" / "library";
        const std::string earlier = "{\"version\":2,\"source\":\"earlier.chd\",\"files\":1}\n";
        // A marker from an earlier import, written before each run so that both outcomes are
        // visible: it is gone if the import emptied the library, and unchanged if the import
        // refused first.
        ASSERT_TRUE(kro::desktop::write_file(library / "library.json", earlier));
        EXPECT_EQ(kro::desktop::extract_disc_into(chd, library, {}), c.key);
        auto marker = kro::desktop::read_file(library / "library.json");
        if (c.planned) {
            EXPECT_FALSE(marker) << "a failed import must not look extracted";
        } else {
            EXPECT_EQ(marker, earlier) << "a disc refused before planning leaves the library alone";
        }
        // Nothing is ever written beside the library folder.
        std::set<std::string> beside;
        // Everything under out except the library folder itself and what lies inside it counts as
        // written beside it.
        for (const auto& e : fs::recursive_directory_iterator(case_work.path() / "out")) {
            std::string rel = fs::relative(e.path(), case_work.path() / "out").generic_string();
            if (rel != "library" && !rel.starts_with("library/")) beside.insert(rel);
        }
        // gtest streams the message only when the check fails, so begin() is dereferenced only
        // when the set is non-empty.
        EXPECT_TRUE(beside.empty()) << *beside.begin();
        // A member name resolved against the library, out/library/../../X.SPR, would land on
        // case_work/X.SPR.
        EXPECT_FALSE(fs::exists(case_work.path() / "X.SPR"));
    }
}

TEST_F(ImportDiscTools, UnreadableAudioFails) {
    // The noise track is last on the disc and its last hunk is stored last, just before the map:
    // damaging those bytes makes one audio frame unreadable.
    kro::test::TempFolder case_work;
    fs::path chd = case_work.path() / "disc.chd";
    Bytes bytes = kro::test::read_file(chd_);
    uint64_t map_offset = 0;
    // The eight header bytes at offset 40 are read big-endian into the map's offset.
    for (int i = 0; i < 8; ++i) map_offset = map_offset << 8 | bytes[40 + size_t(i)];
    // These bounds keep the 40 flipped bytes inside the file.
    ASSERT_GT(map_offset, 64u);
    ASSERT_LE(map_offset, bytes.size());
    // XOR with 0x5A changes every byte of the range, so the stored hunk can no longer be read
    // back.
    for (size_t i = map_offset - 40; i < map_offset; ++i) bytes[i] ^= 0x5A;
    kro::test::write_file(chd, bytes);
    fs::path library = case_work.path() / "library";
    EXPECT_EQ(kro::desktop::extract_disc_into(chd, library, {}), "read-failed");
    // The first track is already written when the second fails, and the marker is still absent.
    EXPECT_TRUE(fs::exists(library / "wav" / "track02.wav"));
    EXPECT_FALSE(fs::exists(library / "library.json"));
}

// Flips the stored bytes of one hunk, found through the image's own map, so that reading it fails
// its checksum or its decoder.
void damage_hunk(Bytes& chd, uint32_t hunk) {
    // The hunk's place in the file comes from the image's own map, not from a guessed layout.
    const kro::test::MapProbe probe = kro::test::probe_map(chd);
    ASSERT_TRUE(probe.ok);
    ASSERT_LT(hunk, probe.entries.size());
    const kro::HunkMapEntry& entry = probe.entries[hunk];
    ASSERT_TRUE(entry.type < 4 || entry.type == kro::hunk_stored) << int(entry.type);
    ASSERT_LE(entry.offset + entry.length, chd.size());
    // Every stored byte of the hunk is flipped, from its offset for its length.
    for (size_t i = 0; i < entry.length; ++i) chd[size_t(entry.offset) + i] ^= 0x5A;
}

TEST_F(ImportDiscTools, UnreadableFolderFailsWhereAMissingOnePlansNothing) {
    // One frame per hunk, so that a folder's directory sector has a hunk of its own.
    kro::test::TempFolder work;
    std::string log;
    // 2448 bytes is one 2352-byte frame plus its 96 subcode bytes, so each hunk holds exactly one
    // frame.
    const fs::path good = kro::test::build_chd(*disc_, work.path(), log, "-hs 2448");
    ASSERT_FALSE(good.empty()) << log;
    const Bytes image = kro::test::read_file(good);

    kro::extract::CdImage disc;
    std::string error;
    ASSERT_TRUE(disc.open_disc(std::make_unique<kro::desktop::DiscFile>(good), error)) << error;
    for (const char* folder : {"Kro/DATAS/TITLE", "Kro/DATAS/STEP", "Kro/DATAS/MOTION"}) {
        SCOPED_TRACE(folder);
        const auto entry = disc.find_path(folder);
        ASSERT_TRUE(entry && entry->dir);
        Bytes damaged = image;
        // With one frame per hunk, the folder's directory sector sits in the hunk numbered by its
        // extent plus the disc's lba_offset.
        damage_hunk(damaged, uint32_t(int64_t(entry->extent) + disc.lba_offset));
        const fs::path chd = work.path() / "damaged.chd";
        kro::test::write_file(chd, damaged);

        const fs::path library = work.path() / "library";
        const std::string earlier = "{\"version\":2,\"source\":\"earlier.chd\",\"files\":1}\n";
        ASSERT_TRUE(kro::desktop::write_file(library / "library.json", earlier));
        EXPECT_EQ(kro::desktop::extract_disc_into(chd, library, {}), "read-failed");
        // Each damaged folder is refused while planning, so the earlier marker survives.
        EXPECT_EQ(kro::desktop::read_file(library / "library.json"), earlier);  // refused before planning ended
    }

    // Without the folders at all the disc imports, with nothing planned for them.
    GameDisc without = *disc_;
    // Drops the title, chart and motion folders, keeping only RAGE.CON among the motion files.
    std::erase_if(without.files, [](const auto& file) {
        return file.first.starts_with("Kro/DATAS/TITLE/") || file.first.starts_with("Kro/DATAS/STEP/") ||
               (file.first.starts_with("Kro/DATAS/MOTION/") && file.first != "Kro/DATAS/MOTION/RAGE.CON");
    });
    kro::test::TempFolder bare;
    const fs::path chd = kro::test::build_chd(without, bare.path(), log);
    ASSERT_FALSE(chd.empty()) << log;
    ASSERT_EQ(kro::desktop::extract_disc_into(chd, bare.path() / "library", {}), "");
    EXPECT_FALSE(fs::exists(bare.path() / "library" / "charts"));
    EXPECT_FALSE(fs::exists(bare.path() / "library" / "png" / "title"));
    // rage.con is still copied into the dancer folder, while no motion file is planned.
    EXPECT_TRUE(fs::exists(bare.path() / "library" / "dancer" / "rage.con"));
    EXPECT_FALSE(fs::exists(bare.path() / "library" / "dancer" / "b00walk.mcf"));
}

TEST_F(ImportDiscTools, NotADiscLeavesTheLibraryAlone) {
    kro::test::TempFolder out;
    fs::path library = out.path() / "library";
    // A marker with only a version, which every refused input below must leave as it is.
    ASSERT_TRUE(kro::desktop::write_file(library / "library.json", std::string("{\"version\":2}\n")));
    kro::test::write_file(out.path() / "notes.txt", kro::test::text_bytes("just some text, not a disc image"));
    EXPECT_EQ(kro::desktop::extract_disc_into(out.path() / "notes.txt", library, {}), "not-chd");
    EXPECT_EQ(kro::desktop::extract_disc_into(out.path() / "missing.chd", library, {}), "not-chd");
    // A folder is refused just as a text file or a missing path is.
    EXPECT_EQ(kro::desktop::extract_disc_into(out.path(), library, {}), "not-chd");  // a folder
    // Neither a FIFO without a writer nor an endless device is waited on or read.
    ASSERT_EQ(mkfifo((out.path() / "fifo.chd").c_str(), 0600), 0);
    // A FIFO with no writer would block an open for reading, so returning at all shows it was
    // refused without being read.
    EXPECT_EQ(kro::desktop::extract_disc_into(out.path() / "fifo.chd", library, {}), "not-chd");
    EXPECT_EQ(kro::desktop::extract_disc_into("/dev/zero", library, {}), "not-chd");
    // All five refusals left the marker byte for byte as it was.
    EXPECT_EQ(kro::desktop::read_file(library / "library.json"), std::string("{\"version\":2}\n"));
}

}  // namespace
