// Images the disc image reader must refuse, or read only in part, made from real tool output.

#include <gtest/gtest.h>

#include <functional>

#include "chd/test_tools.h"
#include "extract/disc_fixtures.h"
#include "extract/disc_image.h"

namespace kro {
namespace {

using extract::CdImage;

// Returns the reader's error key, or "" when the image opens, so each case can compare either
// outcome with one EXPECT_EQ.
std::string open_error(const std::string& path) {
    CdImage image;
    std::string error;
    return image.open_disc(std::make_unique<test::FileSource>(path), error) ? "" : error;
}

TEST(DiscBadImagesTools, AreRefusedWithTheirErrorKey) {
    test::TempFolder dir;
    const std::filesystem::path tree = dir.path() / "tree";
    test::make_fixture_tree(tree);
    test::TempFolder flat_dir;
    // An uncompressed ("none") data-first disc in 8-frame hunks. It must open cleanly before
    // with_track uses it as the base copy.
    const test::ToolDisc flat = test::make_tool_disc(flat_dir, tree, test::DiscLayout::data_first, "none", 8);
    ASSERT_FALSE(flat.chd_path.empty());
    ASSERT_EQ(open_error(flat.chd_path), "");

    // 40 hunks of 19584 bytes, that is 8 frames of 2448 bytes each, filled with a fixed byte
    // pattern.
    std::vector<uint8_t> raw(40 * 19584);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = uint8_t(i * 31 / 7);
    test::write_file(dir / "raw.bin", raw);
    test::write_text(dir / "text.chd", "This is a text file, not a disc image.\n");

    struct Case {
        const char* name;
        std::string command;  // makes dir/case.chd; empty when `path` names the file directly
        std::string path;
        const char* error;
    };
    const std::string out = dir / "case.chd";
    // Copies the good image to case.chd and adds one CHT2 text at the given metadata index with
    // chdman addmeta, so each case changes only the track table.
    const auto with_track = [&](int index, const std::string& text) {
        return "cp '" + flat.chd_path + "' '" + out + "' && chdman addmeta -i '" + out + "' -t CHT2 -ix " +
               std::to_string(index) + " -vt '" + text + "'";
    };
    // A unit size of 512 makes a valid image that is not a CD ("not-cd"). 2448-byte units without
    // any track text give "wrong-disc". FRAMES of 99999999999 does not fit in 32 bits. The last
    // two cases give more frames than the image holds, and a pregap longer than its track.
    const std::vector<Case> cases = {
        {"not a CHD", "", dir / "text.chd", "not-chd"},
        {"missing path", "", dir / "no-such-file.chd", "not-chd"},
        {"hard disc units", "chdman createraw -f -i '" + (dir / "raw.bin") + "' -o '" + out + "' -us 512 -hs 4096", out,
         "not-cd"},
        {"no track metadata", "chdman createraw -f -i '" + (dir / "raw.bin") + "' -o '" + out + "' -us 2448 -hs 19584",
         out, "wrong-disc"},
        {"huge FRAMES",
         with_track(0, "TRACK:1 TYPE:MODE1_RAW SUBTYPE:NONE FRAMES:99999999999 PREGAP:0 PGTYPE:MODE1 PGSUB:NONE POSTGAP:0"),
         out, "wrong-disc"},
        {"FRAMES past the image",
         with_track(0, "TRACK:1 TYPE:MODE1_RAW SUBTYPE:NONE FRAMES:2000000 PREGAP:0 PGTYPE:MODE1 PGSUB:NONE POSTGAP:0"),
         out, "wrong-disc"},
        {"PREGAP beyond FRAMES",
         with_track(1, "TRACK:2 TYPE:AUDIO SUBTYPE:NONE FRAMES:100 PREGAP:150 PGTYPE:VAUDIO PGSUB:NONE POSTGAP:0"), out,
         "wrong-disc"},
    };
    // Each command rewrites case.chd (createraw with -f, or cp), so no case inherits the damage of
    // the one before.
    for (const Case& c : cases) {
        if (!c.command.empty()) {
            ASSERT_TRUE(test::run_tool(c.command)) << c.name;
        }
        EXPECT_EQ(open_error(c.path), c.error) << c.name;
    }
}

TEST(DiscBadImagesTools, DamageFailsOpenOrTheDamagedReadsOnly) {
    test::TempFolder dir;
    const std::filesystem::path tree = dir.path() / "tree";
    test::make_fixture_tree(tree);
    const test::ToolDisc disc = test::make_tool_disc(dir, tree, test::DiscLayout::data_first, "", 8);
    ASSERT_FALSE(disc.chd_path.empty());
    const std::vector<uint8_t> good = test::read_file(disc.chd_path);
    const test::MapProbe probe = test::probe_map(good);
    ASSERT_TRUE(probe.ok);

    // Cutting the file in half is reported as "not-chd", the same key as a missing file.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + ptrdiff_t(good.size() / 2));
    test::write_file(dir / "truncated.chd", truncated);
    EXPECT_EQ(open_error(dir / "truncated.chd"), "not-chd");

    std::vector<uint8_t> bad_map = good;
    bad_map[size_t(probe.header.mapoffset) + 10] ^= 0x01;  // the map's CRC
    test::write_file(dir / "map.chd", bad_map);
    EXPECT_EQ(open_error(dir / "map.chd"), "not-chd");

    // One flipped byte inside a compressed hunk of the last track.
    uint32_t damaged = 0;
    // Scans down from the last hunk for a map entry whose type is below 4 and whose length is over
    // 64 bytes. Hunk 0 is never picked, so damaged stays 0 when nothing matches, and the ASSERT
    // stops the test.
    for (uint32_t h = probe.header.hunkcount - 1; h > 0 && !damaged; --h)
        if (probe.entries[h].type < 4 && probe.entries[h].length > 64) damaged = h;
    ASSERT_GT(damaged, 0u);
    std::vector<uint8_t> flipped = good;
    // Flips one bit in the middle of that hunk's stored bytes.
    flipped[size_t(probe.entries[damaged].offset + probe.entries[damaged].length / 2)] ^= 0x20;
    test::write_file(dir / "flipped.chd", flipped);

    CdImage image;
    std::string error;
    // Opening still succeeds, so hunk contents are not checked at open time.
    ASSERT_TRUE(image.open_disc(std::make_unique<test::FileSource>(dir / "flipped.chd"), error)) << error;
    const int32_t frames_per_hunk = image.reader->frames_per_hunk;
    const int32_t total = int32_t(probe.header.logicalbytes / 2448);
    for (int32_t f = 0; f < total; ++f) {
        // Exactly the frames of the damaged hunk must read as null. For example, with 8 frames per
        // hunk and hunk 100 damaged, frames 800 to 807 fail and every other frame reads.
        const bool in_damaged = f / frames_per_hunk == int32_t(damaged);
        EXPECT_EQ(image.read_frame(f) == nullptr, in_damaged) << "frame " << f;
    }
    // The damaged hunk lies in the last track, so that track's WAV cannot be produced, while track
    // 2 and big.dat still read.
    EXPECT_FALSE(image.audio_track_wav(image.tracks.back()));
    EXPECT_TRUE(image.audio_track_wav(image.tracks[1]));
    EXPECT_TRUE(image.read_disc_file("big.dat"));
}

}  // namespace
}  // namespace kro
