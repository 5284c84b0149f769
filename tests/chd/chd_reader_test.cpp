// The reader over images built in memory: zstd and cdzs hunks (which the real tool cannot
// write), stored, self and zero hunks, metadata, and the damage it must refuse.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "chd/chd.h"
#include "chd/test_cd_sectors.h"
#include "chd/test_chd_writer.h"
#include "chd/test_memory_file.h"

namespace kro {
namespace {

using test::MemoryFile;
using test::TestChd;
using test::TestHunk;

std::vector<uint8_t> noise(size_t length, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> out(length);
    for (uint8_t& b : out) b = uint8_t(random() % 7);  // compressible, not trivial
    return out;
}

// A hunk of CD frames: raw mode 1 sectors with real parity, or noise, each with its subcode.
std::vector<uint8_t> cd_hunk(uint32_t frames, int first_lba, bool raw_sectors, uint32_t seed) {
    // Each frame is 2,448 bytes, a 2,352-byte sector followed by 96 subcode bytes that stay noise
    // even when the sector is made raw.
    std::vector<uint8_t> hunk = noise(size_t(frames) * 2448, seed);
    if (raw_sectors) {
        for (uint32_t f = 0; f < frames; ++f) {
            const std::vector<uint8_t> user = noise(2048, seed + f);
            test::make_raw_sector(&hunk[f * 2448], first_lba + int(f), 1, user.data());
        }
    }
    return hunk;
}

struct Opened {
    MemoryFile file;
    chd_file* chd = nullptr;
    chd_error error = CHDERR_NONE;
    // The file is declared before the handle's use and outlives the destructor body, so the handle
    // can still reach it while closing.
    explicit Opened(std::vector<uint8_t> bytes) {
        file.bytes = std::move(bytes);
        error = chd_open_core_file_callbacks(MemoryFile::callbacks(), &file, CHD_OPEN_READ, nullptr, &chd);
    }
    ~Opened() { chd_close(chd); }
};

TestChd zstd_image() {
    TestChd image;
    image.hunk_bytes = 4 * 2448;
    image.metadata = {{CDROM_TRACK_METADATA2_TAG, "TRACK:1 TYPE:MODE1_RAW SUBTYPE:NONE FRAMES:16"},
                      {chd_make_tag('X', 'T', 'R', 'A'), "other"},
                      {CDROM_TRACK_METADATA2_TAG, "TRACK:2 TYPE:AUDIO SUBTYPE:NONE FRAMES:4"}};
    TestHunk flagged{TestHunk::cdzs, cd_hunk(4, 0, true, 1), 0, 0b1011};
    TestHunk plain_cd{TestHunk::cdzs, cd_hunk(4, 4, false, 2), 0, 0};
    TestHunk generic{TestHunk::zstd, cd_hunk(4, 8, true, 3), 0, 0};
    TestHunk stored{TestHunk::stored, cd_hunk(4, 12, false, 4), 0, 0};
    // Self hunks name an earlier hunk by index: hunk 4 copies hunk 1, and hunk 5 names hunk 4, so
    // it resolves through a second self reference.
    TestHunk repeat{TestHunk::self, {}, 1, 0};
    TestHunk repeat_of_repeat{TestHunk::self, {}, 4, 0};
    image.hunks = {flagged, plain_cd, generic, stored, repeat, repeat_of_repeat};
    return image;
}

TEST(ChdReader, DecodesZstdCdzsStoredAndSelfHunks) {
    const TestChd image = zstd_image();
    Opened opened(image.build());
    ASSERT_EQ(opened.error, CHDERR_NONE);
    const chd_header* header = chd_get_header(opened.chd);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->hunkbytes, 4u * 2448);
    EXPECT_EQ(header->unitbytes, 2448u);
    EXPECT_EQ(header->totalhunks, 6u);
    EXPECT_EQ(header->logicalbytes, 6u * 4 * 2448);

    std::vector<uint8_t> buffer(header->hunkbytes);
    for (uint32_t h = 0; h < 6; ++h) {
        // Both self hunks end at hunk 1's bytes.
        const uint32_t source = h == 4 || h == 5 ? 1 : h;
        ASSERT_EQ(chd_read(opened.chd, h, buffer.data()), CHDERR_NONE) << h;
        EXPECT_EQ(buffer, image.hunks[source].data) << "hunk " << h;
    }
    // Six hunks were written, so index 6 is the first out of range.
    EXPECT_EQ(chd_read(opened.chd, 6, buffer.data()), CHDERR_HUNK_OUT_OF_RANGE);
}

TEST(ChdReader, ReadsMetadataByTagAndIndex) {
    Opened opened(zstd_image().build());
    ASSERT_EQ(opened.error, CHDERR_NONE);
    char text[256] = {};
    uint32_t length = 0, tag = 0;
    uint8_t flags = 0;
    ASSERT_EQ(chd_get_metadata(opened.chd, CDROM_TRACK_METADATA2_TAG, 1, text, 255, &length, &tag, &flags),
              CHDERR_NONE);
    EXPECT_STREQ(text, "TRACK:2 TYPE:AUDIO SUBTYPE:NONE FRAMES:4");
    // The text is 40 characters, and the terminator makes 41.
    EXPECT_EQ(length, 41u);  // with its NUL
    EXPECT_EQ(tag, CDROM_TRACK_METADATA2_TAG);
    EXPECT_EQ(flags, 1);
    // A short buffer gets the start; the length still tells the whole.
    char short_buffer[6] = {};
    // With the wildcard, index 1 counts every tag, so it lands on the XTRA entry; a 5-byte limit
    // fits "other" exactly, and the zeroed sixth byte ends the string.
    ASSERT_EQ(chd_get_metadata(opened.chd, CHDMETATAG_WILDCARD, 1, short_buffer, 5, &length, &tag, nullptr),
              CHDERR_NONE);
    EXPECT_STREQ(short_buffer, "other");
    EXPECT_EQ(tag, chd_make_tag('X', 'T', 'R', 'A'));
    // Only two entries carry the track tag, so index 2 is past them.
    EXPECT_EQ(chd_get_metadata(opened.chd, CDROM_TRACK_METADATA2_TAG, 2, text, 255, nullptr, nullptr, nullptr),
              CHDERR_METADATA_NOT_FOUND);
}

TEST(ChdReader, FlatMapServesStoredHunksAndZerosForUnwrittenOnes) {
    TestChd image;
    image.flat_map = true;
    image.hunk_bytes = 2 * 2448;
    // Hunk 1 is never written; the 0xAA fill below shows that the read really writes zeros and
    // does not leave the buffer as it was.
    image.hunks = {{TestHunk::stored, noise(2 * 2448, 5)}, {TestHunk::zero, {}}, {TestHunk::stored, noise(2 * 2448, 6)}};
    Opened opened(image.build());
    ASSERT_EQ(opened.error, CHDERR_NONE);
    std::vector<uint8_t> buffer(2 * 2448, 0xAA);
    ASSERT_EQ(chd_read(opened.chd, 1, buffer.data()), CHDERR_NONE);
    EXPECT_EQ(buffer, std::vector<uint8_t>(2 * 2448, 0));
    ASSERT_EQ(chd_read(opened.chd, 2, buffer.data()), CHDERR_NONE);
    EXPECT_EQ(buffer, image.hunks[2].data);
}

TEST(ChdReader, ClosesTheFileOnCloseAndOnAFailedOpen) {
    {
        Opened opened(zstd_image().build());
        ASSERT_EQ(opened.error, CHDERR_NONE);
        // Closed by hand so the close count can be checked while the file still exists, then
        // nulled so the destructor does not get the closed handle.
        chd_close(opened.chd);
        opened.chd = nullptr;
        EXPECT_EQ(opened.file.closes, 1);
    }
    Opened refused(std::vector<uint8_t>(200, 0x55));
    EXPECT_NE(refused.error, CHDERR_NONE);
    EXPECT_EQ(refused.chd, nullptr);
    // Even a refused open must close the file exactly once.
    EXPECT_EQ(refused.file.closes, 1);
}

// Offsets of the pieces of a built image, for aiming damage.
uint64_t be_at(const std::vector<uint8_t>& f, size_t at, int bytes) {
    uint64_t v = 0;
    // Header offsets are stored big-endian; the tests read the map offset at byte 40 and the first
    // metadata offset at byte 48.
    for (int i = 0; i < bytes; ++i) v = (v << 8) | f[at + size_t(i)];
    return v;
}

struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    chd_error open_error;
};

TEST(ChdReader, RefusesDamagedImagesAtOpen) {
    // Each case changes one field of a good image. Byte 15 is the low byte of the version and byte
    // 11 of the header length. Bytes 56..59 are the hunk size, where 0x04C8 is 1,224, half a
    // 2,448-byte frame. Byte 32 starts the logical size that fixes the hunk count, and byte 40 the
    // map offset. The map cases aim at its CRC and its first byte.
    const std::vector<Damage> cases = {
        {"empty file", [](auto& f) { f.clear(); }, CHDERR_INVALID_FILE},
        {"not a CHD", [](auto& f) { f[0] = 'X'; }, CHDERR_INVALID_DATA},
        {"version 4", [](auto& f) { f[15] = 4; }, CHDERR_UNSUPPORTED_VERSION},
        {"header length", [](auto& f) { f[11] = 120; }, CHDERR_INVALID_DATA},
        {"needs a parent", [](auto& f) { f[110] = 1; }, CHDERR_REQUIRES_PARENT},
        {"unknown codec", [](auto& f) { f[19] = 'q'; }, CHDERR_UNSUPPORTED_FORMAT},
        {"hunk of half a frame", [](auto& f) { f[56] = 0; f[57] = 0; f[58] = 0x04; f[59] = 0xC8; }, CHDERR_CODEC_ERROR},
        {"zero hunk size", [](auto& f) { std::memset(&f[56], 0, 4); }, CHDERR_INVALID_DATA},
        {"hunk count beyond the file", [](auto& f) { f[32] = 0x7F; }, CHDERR_INVALID_DATA},
        {"map offset past the end", [](auto& f) { f[40] = 0x7F; }, CHDERR_INVALID_FILE},
        {"map CRC", [](auto& f) { f[size_t(be_at(f, 40, 8)) + 11] ^= 1; }, CHDERR_DECOMPRESSION_ERROR},
        {"map bit stream length", [](auto& f) { f[size_t(be_at(f, 40, 8))] = 0x7F; }, CHDERR_INVALID_FILE},
        {"truncated in the hunks", [](auto& f) { f.erase(f.begin() + 400, f.begin() + 900); }, CHDERR_INVALID_FILE},
    };
    // Every case damages a fresh copy of the same good image.
    const std::vector<uint8_t> good = zstd_image().build();
    for (const Damage& d : cases) {
        std::vector<uint8_t> bytes = good;
        d.apply(bytes);
        Opened opened(bytes);
        EXPECT_EQ(opened.error, d.open_error) << d.name;
        EXPECT_EQ(opened.chd, nullptr) << d.name;
    }
}

TEST(ChdReader, RefusesASelfReferenceToALaterHunk) {
    TestChd image = zstd_image();
    // A self hunk may only name an earlier hunk, so both the forward and the self-pointing entry
    // must fail at open, not at read.
    image.hunks[1] = {TestHunk::self, {}, 3, 0};  // forward: names hunk 3
    Opened forward(image.build());
    EXPECT_EQ(forward.error, CHDERR_INVALID_DATA);
    image.hunks[1] = {TestHunk::self, {}, 1, 0};  // itself
    Opened itself(image.build());
    EXPECT_EQ(itself.error, CHDERR_INVALID_DATA);
}

TEST(ChdReader, AFlippedByteInAHunkFailsThatReadOnly) {
    const TestChd image = zstd_image();
    const std::vector<uint8_t> good = image.build();
    // Hunk 0's block starts right after the metadata; hunk 3 is stored raw at the end of the blocks.
    const size_t map_at = size_t(be_at(good, 40, 8));
    // Hunk 3's 9,792 stored bytes end exactly where the map begins.
    const size_t stored_at = map_at - 4 * 2448;
    // Map bytes 4..9 hold hunk 0's block start, so 40 bytes past it falls inside hunk 0's
    // compressed data.
    for (size_t target : {size_t(be_at(good, map_at + 4, 6)) + 40, stored_at + 1000}) {
        std::vector<uint8_t> bytes = good;
        bytes[target] ^= 0x10;
        Opened opened(bytes);
        ASSERT_EQ(opened.error, CHDERR_NONE);
        std::vector<uint8_t> buffer(4 * 2448);
        int failures = 0;
        for (uint32_t h = 0; h < 6; ++h) {
            const chd_error error = chd_read(opened.chd, h, buffer.data());
            if (error != CHDERR_NONE) {
                EXPECT_EQ(error, CHDERR_DECOMPRESSION_ERROR);
                ++failures;
            } else {
                EXPECT_EQ(buffer, image.hunks[h == 4 || h == 5 ? 1 : h].data) << h;
            }
        }
        // Neither damaged hunk is the target of a self reference, so exactly one read may fail.
        EXPECT_EQ(failures, 1) << "damage at " << target;
    }
}

TEST(ChdReader, MetadataLoopEndsWithoutHanging) {
    std::vector<uint8_t> bytes = zstd_image().build();
    const size_t first = size_t(be_at(bytes, 48, 8));
    // Rewrites bytes 8..15 of the first metadata entry, its next pointer, to its own offset, so
    // blindly following it would loop forever; a search for an absent tag must give up.
    for (int i = 0; i < 8; ++i) bytes[first + 8 + size_t(i)] = uint8_t(first >> (8 * (7 - i)));  // points at itself
    Opened opened(bytes);
    ASSERT_EQ(opened.error, CHDERR_NONE);
    char text[256];
    EXPECT_NE(chd_get_metadata(opened.chd, chd_make_tag('N', 'O', 'N', 'E'), 0, text, 255, nullptr, nullptr, nullptr),
              CHDERR_NONE);
}

}  // namespace
}  // namespace kro
