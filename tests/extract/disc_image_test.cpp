// The disc image reader over small images built in memory: track lists, the data track's
// address and sector layout, the frame cache, WAV output, and the images it must refuse.

#include <gtest/gtest.h>

#include <cstring>

#include "chd/test_cd_sectors.h"
#include "chd/test_chd_writer.h"
#include "extract/disc_fixtures.h"
#include "extract/disc_image.h"
#include "extract/largest_allocation.h"

namespace kro {
namespace {

using extract::CdImage;
using extract::CdTrack;
using test::cht2;

// Frames holding a cooked ("MODE1") data track at `first` whose volume names a root directory
// with one file, and `total` frames in all.
// `offset`: where the user data starts inside each frame (8 after the sub-header of a MODE2 frame).
std::vector<uint8_t> cooked_disc_frames(int32_t first, int32_t total, size_t offset = 0) {
    std::vector<uint8_t> frames(size_t(total) * 2448, 0);
    test::put_sector(frames, first + 16, test::iso_descriptor(18, 2048), offset);
    test::put_sector(frames, first + 18, test::iso_record("HELLO.TXT;1", 19, 5, false), offset);
    test::put_sector(frames, first + 19, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, offset);
    return frames;
}

struct Opened {
    CdImage image;
    std::string error;
    bool ok = false;
    explicit Opened(std::vector<uint8_t> chd, int* reads = nullptr) {
        ok = image.open_disc(std::make_unique<test::MemorySource>(std::move(chd), reads), error);
    }
};

bool same_tracks(const std::vector<CdTrack>& a, const std::vector<CdTrack>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].number != b[i].number || a[i].audio != b[i].audio || a[i].first_frame != b[i].first_frame ||
            a[i].frames != b[i].frames)
            return false;
    return true;
}

struct TrackCase {
    const char* name;
    std::vector<std::string> texts;
    int32_t data_first_frame;          // where the cooked data track's volume lies
    std::string error;                 // "" when the image opens
    std::vector<CdTrack> tracks;       // when it opens
};

TEST(DiscImage, TrackListFromTrackMetadata) {
    const std::vector<TrackCase> cases = {
        {"audio of 1001 frames fills 1004", {cht2(1, "AUDIO", 1001), cht2(2, "MODE1", 40)}, 1004, "",
         {{1, true, 0, 1001}, {2, false, 1004, 40}}},
        {"stored pregap", {cht2(1, "AUDIO", 300, 150, "VAUDIO"), cht2(2, "MODE1", 40)}, 300, "",
         {{1, true, 150, 150}, {2, false, 300, 40}}},
        {"pregap not stored", {cht2(1, "AUDIO", 300, 150, "MODE1"), cht2(2, "MODE1", 40)}, 300, "",
         {{1, true, 0, 300}, {2, false, 300, 40}}},
        {"data first, later data track ignored", {cht2(1, "MODE1", 40), cht2(2, "MODE2", 40), cht2(3, "AUDIO", 20)}, 0,
         "", {{1, false, 0, 40}, {2, false, 40, 40}, {3, true, 80, 20}}},
        {"audio only", {cht2(1, "AUDIO", 100)}, 0, "wrong-disc", {}},
        {"no track metadata", {}, 0, "wrong-disc", {}},
        {"negative frames", {"TRACK:1 TYPE:MODE1 SUBTYPE:NONE FRAMES:-5 PREGAP:0 PGTYPE:MODE1"}, 0, "wrong-disc", {}},
        {"frames beyond 32 bits", {"TRACK:1 TYPE:MODE1 SUBTYPE:NONE FRAMES:99999999999 PREGAP:0"}, 0, "wrong-disc", {}},
        {"frames past the image", {cht2(1, "MODE1", 2147483647)}, 0, "wrong-disc", {}},
        {"second track past the image", {cht2(1, "MODE1", 40), cht2(2, "AUDIO", 1200)}, 0, "wrong-disc", {}},
        {"stored pregap beyond frames", {cht2(1, "AUDIO", 100, 200, "VAUDIO"), cht2(2, "MODE1", 40)}, 100,
         "wrong-disc", {}},
        {"track number beyond 32 bits", {"TRACK:4294967296 TYPE:MODE1 FRAMES:40"}, 0, "wrong-disc", {}},
    };
    for (const TrackCase& c : cases) {
        const std::vector<uint8_t> frames = cooked_disc_frames(c.data_first_frame, 1100 + c.data_first_frame);
        Opened opened(test::synthetic_cd_image(frames, 4, c.texts));
        EXPECT_EQ(opened.ok, c.error.empty()) << c.name << ": " << opened.error;
        if (!c.error.empty()) {
            EXPECT_EQ(opened.error, c.error) << c.name;
            continue;
        }
        EXPECT_TRUE(same_tracks(opened.image.tracks, c.tracks)) << c.name;
        EXPECT_EQ(opened.image.lba_offset, c.data_first_frame) << c.name;
        EXPECT_EQ(opened.image.read_disc_file("hello.txt"), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'})) << c.name;
    }
}

TEST(DiscImage, UserDataOffsetByTrackType) {
    const std::pair<const char*, size_t> cases[] = {{"MODE1", 0}, {"MODE2", 8}, {"MODE2_FORM_MIX", 8}, {"MODE2_FORM1", 0}};
    for (const auto& [type, offset] : cases) {
        Opened opened(test::synthetic_cd_image(cooked_disc_frames(0, 64, offset), 4, {cht2(1, type, 64)}));
        ASSERT_TRUE(opened.ok) << type << ": " << opened.error;
        EXPECT_EQ(opened.image.read_disc_file("hello.txt"), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'})) << type;
    }
}

TEST(DiscImage, RefusesWhatIsNotACdImage) {
    const std::vector<uint8_t> good_frames = cooked_disc_frames(0, 64);
    const std::vector<std::string> texts = {cht2(1, "MODE1", 64)};
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* error;
    };
    test::TestChd hard_disc;
    hard_disc.unit_bytes = 512;
    hard_disc.hunk_bytes = 4096;
    hard_disc.flat_map = true;
    hard_disc.hunks = {{test::TestHunk::stored, std::vector<uint8_t>(4096, 7)}};
    test::TestChd split_frames = hard_disc;
    split_frames.unit_bytes = 2448;
    split_frames.hunk_bytes = 2448 * 2 + 100;
    split_frames.hunks = {{test::TestHunk::stored, std::vector<uint8_t>(2448 * 2 + 100, 7)}};
    test::TestChd small_hunk = split_frames;
    small_hunk.hunk_bytes = 2000;
    small_hunk.hunks = {{test::TestHunk::stored, std::vector<uint8_t>(2000, 7)}};
    std::vector<uint8_t> truncated = test::synthetic_cd_image(good_frames, 4, texts);
    truncated.resize(truncated.size() / 2);
    const std::vector<Case> cases = {
        {"empty source", {}, "not-chd"},
        {"not a CHD", std::vector<uint8_t>(5000, 'x'), "not-chd"},
        {"truncated", truncated, "not-chd"},
        {"hard disc units", hard_disc.build(), "not-cd"},
        {"hunks that split frames", split_frames.build(), "not-cd"},
        {"hunk smaller than a frame", small_hunk.build(), "not-cd"},
        {"tracks under another tag", test::synthetic_cd_image(good_frames, 4, {"TRACK:1 TYPE:MODE1 FRAMES:64"}, false,
                                                               chd_make_tag('C', 'H', 'T', 'R')),
         "wrong-disc"},
        {"no volume descriptor", test::synthetic_cd_image(std::vector<uint8_t>(64 * 2448, 0), 4, texts), "wrong-disc"},
    };
    for (const Case& c : cases) {
        Opened opened(c.file);
        EXPECT_FALSE(opened.ok) << c.name;
        EXPECT_EQ(opened.error, c.error) << c.name;
    }
}

// A raw data track after 604 frames of audio; its sectors' header addresses say that it starts
// at disc address 754 (after a 150-frame pregap the image does not store).
std::vector<uint8_t> raw_disc_frames(int mode, int header_base) {
    std::vector<uint8_t> frames(size_t(604 + 40) * 2448, 0);
    std::vector<std::vector<uint8_t>> user(40, std::vector<uint8_t>(2048, 0));
    user[16] = test::iso_descriptor(754 + 18, 2048);
    user[18] = test::iso_record("HELLO.TXT;1", 754 + 19, 5, false);
    user[19] = {'h', 'e', 'l', 'l', 'o'};
    for (std::vector<uint8_t>& sector : user) sector.resize(2048, 0);
    for (int k = 0; k < 40; ++k) {
        std::vector<uint8_t> sector(2352);
        test::make_raw_sector(sector.data(), header_base + k, mode, user[size_t(k)].data());
        test::put_sector(frames, 604 + k, sector);
    }
    return frames;
}

// An image whose hunks beyond the first frames (or all of them, without `volume`) are zeros: a
// large claim in a small file.
std::vector<uint8_t> image_of_frames(int64_t frames, uint32_t frames_per_hunk, bool volume = true) {
    const std::vector<uint8_t> start = volume ? cooked_disc_frames(0, 64) : std::vector<uint8_t>();
    test::TestChd image;
    image.flat_map = true;
    image.hunk_bytes = frames_per_hunk * 2448;
    image.logical_bytes = uint64_t(frames) * 2448;
    image.metadata = {{CDROM_TRACK_METADATA2_TAG, cht2(1, "MODE1", int(frames))}};
    for (uint64_t at = 0; at < image.logical_bytes; at += image.hunk_bytes) {
        test::TestHunk hunk{test::TestHunk::zero, {}};
        if (at < start.size()) {
            hunk = {test::TestHunk::stored, std::vector<uint8_t>(image.hunk_bytes, 0)};
            std::copy(start.begin() + ptrdiff_t(at), start.begin() + ptrdiff_t(std::min<uint64_t>(start.size(), at + image.hunk_bytes)),
                      hunk.data.begin());
        }
        image.hunks.push_back(std::move(hunk));
    }
    return image.build();
}

TEST(DiscImage, RefusesMoreThanACdHolds) {
    // 99:59:74 is 450,000 frames; one more is no CD, however small the file.
    Opened full(image_of_frames(extract::max_cd_frames, 64));
    EXPECT_TRUE(full.ok) << full.error;
    EXPECT_EQ(full.image.read_disc_file("hello.txt"), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    const std::vector<uint8_t> claim = image_of_frames(extract::max_cd_frames + 1, 64);
    EXPECT_LT(claim.size(), 1000000u);
    Opened over(claim);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.error, "not-cd");
}

TEST(DiscImage, NothingIsSizedFromAHeaderThatIsRefused) {
    // Huge hunks with a codec in every slot, and more frames than a CD holds: the codecs' hunk
    // buffers and the hunk cache would be hundreds of megabytes.
    std::vector<uint8_t> file = image_of_frames(extract::max_cd_frames * 4, 54000, false);
    const char codecs[] = "cdlzcdzlcdfl";
    std::copy(codecs, codecs + 12, file.begin() + 20);  // slots 1-3; the map stays flat
    test::watch_allocations();
    Opened opened(file);
    const size_t largest = test::largest_allocation();
    EXPECT_EQ(opened.error, "not-cd");
    EXPECT_LT(largest, size_t(1) << 20);
}

TEST(DiscImage, RawDataTrackAddressSetsTheSectorOffset) {
    // A "MODE1_RAW" track whose sectors say mode 2 keeps its user data at byte 24.
    for (int mode : {1, 2}) {
        Opened opened(test::synthetic_cd_image(raw_disc_frames(mode, 754), 4,
                                               {cht2(1, "AUDIO", 604), cht2(2, "MODE1_RAW", 40)}));
        ASSERT_TRUE(opened.ok) << "mode " << mode << ": " << opened.error;
        EXPECT_EQ(opened.image.data_type, "MODE1_RAW");
        EXPECT_EQ(opened.image.lba_offset, 604 - 754);
        EXPECT_EQ(opened.image.read_disc_file("HELLO.TXT"), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    }
    // A header address below two seconds cannot be a data track's.
    Opened early(test::synthetic_cd_image(raw_disc_frames(1, -150), 4, {cht2(1, "AUDIO", 604), cht2(2, "MODE1_RAW", 40)}));
    EXPECT_FALSE(early.ok);
    EXPECT_EQ(early.error, "wrong-disc");
}

TEST(DiscImage, ReadsEachHunkOnceWhileFramesStayInIt) {
    int reads = 0;
    std::vector<uint8_t> frames = cooked_disc_frames(0, 64);
    std::fill(frames.begin() + 24 * 2448, frames.end(), uint8_t(9));  // stored hunks, not zero ones
    Opened opened(test::synthetic_cd_image(frames, 8, {cht2(1, "MODE1", 64)}), &reads);
    ASSERT_TRUE(opened.ok) << opened.error;
    const int before = reads;
    for (int32_t frame = 24; frame < 32; ++frame) ASSERT_NE(opened.image.read_frame(frame), nullptr);
    EXPECT_EQ(reads - before, 1);
    EXPECT_EQ(opened.image.read_frame(-1), nullptr);
    EXPECT_EQ(opened.image.read_frame(64 + 8), nullptr);  // past the last hunk
}

TEST(DiscImage, AFailedHunkReadLeavesNothingCached) {
    std::vector<uint8_t> frames = cooked_disc_frames(0, 64);
    for (size_t i = 32 * 2448; i < frames.size(); ++i) frames[i] = uint8_t(i * 7 + i / 2448);
    std::vector<uint8_t> chd = test::synthetic_cd_image(frames, 8, {cht2(1, "MODE1", 64)}, true);
    const test::MapProbe probe = test::probe_map(chd);
    ASSERT_TRUE(probe.ok);
    chd[size_t(probe.entries[5].offset + probe.entries[5].length / 2)] ^= 0x40;  // damage hunk 5
    Opened opened(chd);
    ASSERT_TRUE(opened.ok) << opened.error;

    const uint8_t* frame = opened.image.read_frame(32);  // hunk 4
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(opened.image.read_frame(40), nullptr);      // hunk 5 fails, into the same buffer
    EXPECT_EQ(opened.image.read_frame(41), nullptr);
    frame = opened.image.read_frame(33);                  // hunk 4 again: read afresh, not the debris
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::memcmp(frame, &frames[33 * 2448], 2448), 0);
}

TEST(DiscImage, AudioTrackWav) {
    std::vector<uint8_t> frames = cooked_disc_frames(4, 48);  // 3 audio frames fill 4
    for (size_t i = 0; i < 3 * 2448; ++i) frames[i] = uint8_t(i % 2448);  // audio frames 0-2, big-endian
    Opened opened(test::synthetic_cd_image(frames, 4, {cht2(1, "AUDIO", 3), cht2(2, "MODE1", 40)}));
    ASSERT_TRUE(opened.ok) << opened.error;

    const std::optional<std::vector<uint8_t>> wav = opened.image.audio_track_wav(opened.image.tracks[0]);
    ASSERT_TRUE(wav);
    ASSERT_EQ(wav->size(), 44u + 3 * 2352);
    EXPECT_EQ(std::memcmp(wav->data(), "RIFF", 4), 0);
    EXPECT_EQ((*wav)[40] | (*wav)[41] << 8 | (*wav)[42] << 16, 3 * 2352);
    for (size_t f = 0; f < 3; ++f)
        for (size_t k = 0; k < 2352; ++k) ASSERT_EQ((*wav)[44 + f * 2352 + k], uint8_t(k ^ 1)) << f << " " << k;

    const std::optional<std::vector<uint8_t>> empty = opened.image.audio_track_wav(CdTrack{9, true, 0, 0});
    ASSERT_TRUE(empty);
    ASSERT_EQ(empty->size(), 44u);
    EXPECT_EQ((*empty)[4], 36);
    EXPECT_EQ((*empty)[40], 0);
    // A track that runs off the image gives nothing rather than part of a file.
    EXPECT_FALSE(opened.image.audio_track_wav(CdTrack{9, true, 40, 100}));
    EXPECT_FALSE(opened.image.audio_track_wav(CdTrack{9, true, -1, 2}));
    EXPECT_FALSE(opened.image.audio_track_wav(CdTrack{9, true, 0, 1000000}));  // 2.3 GB: refused before allocating
}

}  // namespace
}  // namespace kro
