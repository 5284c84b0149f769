// The reader against images written by chdman: every generic codec it can write, and the CD
// codecs over raw data sectors whose sync and parity they strip.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "chd/chd.h"
#include "chd/test_cd_sectors.h"
#include "chd/test_memory_file.h"
#include "chd/test_tools.h"

namespace kro {
namespace {

using test::MemoryFile;

// Eight 2,448-byte frames per hunk, matching the -us 2448 unit size given to chdman.
constexpr uint32_t hunk_bytes = 8 * 2448;

// Reads every hunk of an image file; the decoded bytes, or a failure.
::testing::AssertionResult read_all_hunks(const std::string& path, std::vector<uint8_t>& decoded) {
    MemoryFile file;
    file.bytes = test::read_file(path);
    chd_file* chd = nullptr;
    const chd_error error = chd_open_core_file_callbacks(MemoryFile::callbacks(), &file, CHD_OPEN_READ, nullptr, &chd);
    if (error != CHDERR_NONE) return ::testing::AssertionFailure() << "open error " << error;
    const chd_header* header = chd_get_header(chd);
    // Sized to whole hunks, so any padding after the logical end is read too.
    decoded.assign(size_t(header->totalhunks) * header->hunkbytes, 0);
    for (uint32_t h = 0; h < header->totalhunks; ++h) {
        const chd_error read = chd_read(chd, h, &decoded[size_t(h) * header->hunkbytes]);
        if (read != CHDERR_NONE) {
            chd_close(chd);
            return ::testing::AssertionFailure() << "hunk " << h << " error " << read;
        }
    }
    chd_close(chd);
    return ::testing::AssertionSuccess();
}

// Hunks in a slot other than "stored" or "self": proof that the codec under test was used.
int coded_hunks(const test::MapProbe& probe) {
    int count = 0;
    // Map types 0..3 index the header's four compressor slots.
    for (const HunkMapEntry& e : probe.entries) count += e.type < 4;
    return count;
}

class ChdGenericCodecsTools : public ::testing::TestWithParam<const char*> {};

TEST_P(ChdGenericCodecsTools, DecodesEveryHunkThatChdmanWrote) {
    test::TempFolder dir;
    // Stereo tones for flac, skewed noise for huff, repeated text for the dictionary coders.
    std::vector<uint8_t> raw;
    // 24 hunks of 16-bit stereo samples, low byte first; each pass adds 4 bytes.
    for (int i = 0; i < 24 * int(hunk_bytes) / 4; ++i) {
        const int16_t left = int16_t(9000 * std::sin(i * 0.031)), right = int16_t(7000 * std::sin(i * 0.017));
        for (int16_t s : {left, right}) {
            raw.push_back(uint8_t(s));
            raw.push_back(uint8_t(uint16_t(s) >> 8));
        }
    }
    std::mt19937 random(3);
    // 20 hunks of exponentially distributed bytes with mean near 40, capped at 255.
    for (size_t i = 0; i < 20 * hunk_bytes; ++i) raw.push_back(uint8_t(std::min(255.0, -40 * std::log(1 - random() / 4294967296.0))));
    const std::string text = "the quick brown fox jumps over the lazy dog 0123456789 ";
    while (raw.size() < 64 * hunk_bytes) raw.push_back(uint8_t(text[raw.size() % text.size()] ^ (raw.size() / 5000)));
    test::write_file(dir / "in.raw", raw);

    const std::string codec = GetParam();
    ASSERT_TRUE(test::run_tool("chdman createraw -f -i " + (dir / "in.raw") + " -o " + (dir / "out.chd") +
                               " -hs " + std::to_string(hunk_bytes) + " -us 2448 -c " + codec));
    const test::MapProbe probe = test::probe_map(test::read_file(dir / "out.chd"));
    ASSERT_TRUE(probe.ok);
    // Without this, chdman storing every hunk raw would pass without touching the codec.
    EXPECT_GT(coded_hunks(probe), 0) << codec << " was not used";

    std::vector<uint8_t> decoded;
    ASSERT_TRUE(read_all_hunks(dir / "out.chd", decoded));
    EXPECT_TRUE(decoded == raw);
}

INSTANTIATE_TEST_SUITE_P(Codecs, ChdGenericCodecsTools, ::testing::Values("lzma", "zlib", "huff", "flac"));

class ChdCdCodecsTools : public ::testing::TestWithParam<const char*> {};

TEST_P(ChdCdCodecsTools, RestoresStrippedSectorsAndSwapsAudio) {
    test::TempFolder dir;
    std::mt19937 random(11);
    // 1,998 data frames and 401 audio frames are not multiples of 4, so both tracks get padded.
    std::vector<uint8_t> cooked(1998 * 2048);
    for (uint8_t& b : cooked) b = uint8_t(random() % 5);
    const std::vector<uint8_t> data = test::make_raw_track(cooked, 0, 1);
    std::vector<uint8_t> audio(401 * 2352);
    for (size_t i = 0; i < audio.size(); i += 2) {
        // Samples go into the file low byte first; the decoded frames are expected byte-swapped.
        const int16_t s = int16_t(8000 * std::sin(double(i) * 0.01));
        audio[i] = uint8_t(s);
        audio[i + 1] = uint8_t(uint16_t(s) >> 8);
    }
    test::write_file(dir / "data.bin", data);
    test::write_file(dir / "audio.bin", audio);
    test::write_text(dir / "disc.cue",
                     "FILE \"data.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                     "FILE \"audio.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
    const std::string codec = GetParam();
    ASSERT_TRUE(test::run_tool("chdman createcd -f -i " + (dir / "disc.cue") + " -o " + (dir / "disc.chd") +
                               " -c " + codec));

    // The expected frames: each track padded to a multiple of 4 frames, audio big-endian, no subcode.
    std::vector<uint8_t> expected;
    auto add_track = [&](const std::vector<uint8_t>& bytes, bool swap) {
        const size_t frames = bytes.size() / 2352;
        // Rounds up to a multiple of 4: 1,998 data frames become 2,000, and 401 audio frames
        // become 404.
        for (size_t f = 0; f < (frames + 3) / 4 * 4; ++f) {
            std::vector<uint8_t> frame(2448, 0);
            if (f < frames) {
                std::copy_n(bytes.begin() + ptrdiff_t(f * 2352), 2352, frame.begin());
                if (swap)
                    for (size_t i = 0; i < 2352; i += 2) std::swap(frame[i], frame[i + 1]);
            }
            expected.insert(expected.end(), frame.begin(), frame.end());
        }
    };
    add_track(data, false);
    add_track(audio, true);
    const size_t frames = expected.size() / 2448;  // what follows in the last hunk is not part of the disc

    const std::vector<uint8_t> file = test::read_file(dir / "disc.chd");
    const test::MapProbe probe = test::probe_map(file);
    ASSERT_TRUE(probe.ok);
    int flagged = 0;
    for (const HunkMapEntry& e : probe.entries) {
        // cdfl hunks are left out; for the other codecs, a nonzero first byte marks a hunk in
        // which some frames had their parity stripped.
        if (e.type < 4 && probe.header.compression[e.type] != chd_make_tag('c', 'd', 'f', 'l'))
            flagged += file[e.offset] != 0;  // the hunk's ECC bitmap
    }
    // With cdfl alone no hunk is counted, so the check would always fail.
    if (codec != "cdfl") {
        EXPECT_GT(flagged, 100) << "the tool stripped no sector parity";
    }

    std::vector<uint8_t> decoded;
    ASSERT_TRUE(read_all_hunks(dir / "disc.chd", decoded));
    // The disc's 2,404 frames round up to 301 eight-frame hunks, so 2,408 frames are decoded.
    ASSERT_EQ(decoded.size(), (frames + 7) / 8 * 8 * 2448);
    // Only the disc's frames are compared; the last 4 frames of the final hunk lie past the disc.
    for (size_t frame = 0; frame < frames; ++frame)
        ASSERT_TRUE(std::equal(expected.begin() + ptrdiff_t(frame * 2448), expected.begin() + ptrdiff_t(frame * 2448 + 2448),
                               decoded.begin() + ptrdiff_t(frame * 2448)))
            << "frame " << frame;
}

// The last value lets chdman choose among all three CD codecs for each hunk.
INSTANTIATE_TEST_SUITE_P(Codecs, ChdCdCodecsTools, ::testing::Values("cdzl", "cdlz", "cdfl", "cdlz,cdzl,cdfl"));

}  // namespace
}  // namespace kro
