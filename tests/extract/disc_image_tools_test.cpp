// The disc image reader against discs made by genisoimage, sox and chdman: every frame, file,
// listing and WAV compared with what chdman extracts, the files themselves and isoinfo.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "chd/test_tools.h"
#include "extract/disc_fixtures.h"
#include "extract/disc_image.h"

namespace kro {
namespace {

using extract::CdImage;
using extract::DirEntry;
namespace fs = std::filesystem;

// One directory entry as both isoinfo and list_disc_dir can give it: name without its version or
// trailing dot, extent, size in bytes, and whether it is a directory; the defaulted == compares
// all four fields, which EXPECT_EQ on the vectors relies on.
struct ListedEntry {
    std::string name;
    uint32_t extent;
    uint32_t size;
    bool dir;
    bool operator==(const ListedEntry&) const = default;
};

// Lets gtest print a mismatched entry as "NAME @extent size dir".
std::ostream& operator<<(std::ostream& out, const ListedEntry& e) {
    return out << e.name << " @" << e.extent << " " << e.size << (e.dir ? " dir" : "");
}

// `isoinfo -l` of the ISO as mastered at its disc address, by directory ("/", "/SUB/", ...).
std::map<std::string, std::vector<ListedEntry>> isoinfo_listing(const std::string& iso, int lba,
                                                                const test::TempFolder& dir) {
    // If isoinfo cannot run, the map stays empty, and the caller's check for five directories
    // fails.
    std::map<std::string, std::vector<ListedEntry>> listing;
    const std::string out = dir / "isoinfo.txt";
    // The ISO's disc address goes to -N, and the output is redirected into a file in the test's
    // temporary folder, which is then parsed.
    if (!test::run_tool("{ isoinfo -l -N " + std::to_string(lba) + " -i '" + iso + "' > '" + out + "'; }")) return listing;
    std::ifstream in(out);
    const std::string header = "Directory listing of ";
    std::string line, current;
    while (std::getline(in, line)) {
        // rfind at 0 is a prefix test; listing[current] creates the directory's entry, so a
        // directory with no entries still counts in the map.
        if (line.rfind(header, 0) == 0) {
            current = line.substr(header.size());
            listing[current];
            continue;
        }
        // "d---------   0    0    0            2048 Dec 12 2026 [   1023 02]  NAME;1 "
        const size_t open = line.find('['), close = line.find(']');
        // Lines without a bracketed extent and flags, such as blank lines, are skipped.
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::istringstream fields(line.substr(0, open));
        std::string permissions, links, uid, gid, size;
        // The size is the fifth field before '['; the date columns after it are never read.
        fields >> permissions >> links >> uid >> gid >> size;
        std::istringstream bracket(line.substr(open + 1, close - open - 1));
        uint32_t extent = 0;
        std::string flags;
        // The extent is decimal and the flags are hex; flag value 2 is the ISO 9660 directory bit,
        // tested below.
        bracket >> extent >> flags;
        std::string name = line.substr(close + 1);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        // The self and parent entries are dropped, so only named entries are compared.
        if (name == "." || name == "..") continue;
        // "NAME;1" becomes "NAME"; a name without an extension such as "README.;1" becomes
        // "README." and then "README".
        if (const size_t v = name.find(';'); v != std::string::npos) name.resize(v);
        if (!name.empty() && name.back() == '.') name.pop_back();
        listing[current].push_back({name, extent, uint32_t(std::stoul(size)), (std::stoul(flags, nullptr, 16) & 2) != 0});
    }
    return listing;
}

// Lowers ASCII letters only; the cast to unsigned char keeps std::tolower away from negative
// values, which it does not accept.
std::string lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An empty codec leaves chdman's default; hunk_frames is the number of frames per hunk.
struct ToolCase {
    const char* name;
    test::DiscLayout layout;
    const char* codec;
    int hunk_frames;
};

// Makes gtest name a failing case by its name alone instead of dumping the struct's bytes.
void PrintTo(const ToolCase& c, std::ostream* out) { *out << c.name; }

class DiscImageTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(DiscImageTools, ReadsWhatChdmanExtractsAndTheFilesItWasMadeFrom) {
    const ToolCase& c = GetParam();
    test::TempFolder dir;
    const fs::path tree = dir.path() / "tree";
    test::make_fixture_tree(tree);
    const test::ToolDisc disc = test::make_tool_disc(dir, tree, c.layout, c.codec, c.hunk_frames);
    ASSERT_FALSE(disc.chd_path.empty()) << "the tools could not make the disc";
    // The cooked layout has two tracks, the others three.
    ASSERT_EQ(disc.tracks.size(), c.layout == test::DiscLayout::cooked ? 2u : 3u);

    CdImage image;
    std::string error;
    ASSERT_TRUE(image.open_disc(std::make_unique<test::FileSource>(disc.chd_path), error)) << error;

    // The track list.
    ASSERT_EQ(image.tracks.size(), disc.tracks.size());
    for (size_t i = 0; i < disc.tracks.size(); ++i) {
        const test::ExtractedTrack& t = disc.tracks[i];
        EXPECT_EQ(image.tracks[i].number, t.number);
        EXPECT_EQ(image.tracks[i].audio, t.audio);
        // The image's track starts after the stored pregap: a track at chd_start 1004 with a
        // stored pregap of 150 starts at frame 1154 and has 150 frames fewer.
        EXPECT_EQ(image.tracks[i].first_frame, t.chd_start + t.stored_pregap) << "track " << t.number;
        EXPECT_EQ(image.tracks[i].frames, t.frames - t.stored_pregap) << "track " << t.number;
    }

    // Every frame, against the extracted file (audio there is little-endian).
    for (const test::ExtractedTrack& t : disc.tracks) {
        // Every stored frame is read, the stored pregap included, counting from chd_start.
        for (int64_t f = 0; f < t.frames; ++f) {
            const uint8_t* frame = image.read_frame(int32_t(t.chd_start + f));
            ASSERT_NE(frame, nullptr) << "track " << t.number << " frame " << f;
            const uint8_t* expected = disc.bin.data() + t.bin_offset + uint64_t(f) * uint64_t(t.sector_bytes);
            for (int k = 0; k < t.sector_bytes; ++k) {
                // Audio in the extracted file is little-endian and the image gives it big-endian,
                // so byte k is compared with byte k ^ 1 of the same 16-bit sample.
                const uint8_t want = t.audio ? expected[k ^ 1] : expected[k];
                ASSERT_EQ(frame[k], want) << "track " << t.number << " frame " << f << " byte " << k;
            }
        }
    }

    // Every file, against the files the disc was made from (paths in lower case).
    for (const auto& item : fs::recursive_directory_iterator(tree)) {
        const std::string relative = lower(fs::relative(item.path(), tree).string());
        // A directory's path must not read as a file.
        if (item.is_directory()) {
            EXPECT_FALSE(image.read_disc_file(relative)) << relative;
            continue;
        }
        // With a leading slash the same lower-case path must still find the file.
        const std::optional<std::vector<uint8_t>> bytes = image.read_disc_file("/" + relative);
        ASSERT_TRUE(bytes) << relative;
        EXPECT_TRUE(*bytes == test::read_file(item.path().string())) << relative;
    }
    EXPECT_FALSE(image.read_disc_file("sub/missing.bin"));

    // Every listing, against isoinfo.
    const auto listing = isoinfo_listing(disc.iso_path, disc.iso_lba, dir);
    // An empty or partial listing would make the loop below compare nothing, so the count is
    // checked first.
    ASSERT_EQ(listing.size(), 5u);  // /, /MANY/, /SUB/, /SUB/NESTED/, /SUB/NESTED/DEEP/
    for (const auto& [path, expected] : listing) {
        std::vector<ListedEntry> ours;
        for (const DirEntry& e : image.list_disc_dir(path)) ours.push_back({e.name, e.extent, e.size, e.dir});
        EXPECT_EQ(ours, expected) << path;
    }

    // Every audio track as WAV: the extracted samples of the track's own frames.
    for (size_t i = 0; i < disc.tracks.size(); ++i) {
        const test::ExtractedTrack& t = disc.tracks[i];
        if (!t.audio) continue;
        const std::optional<std::vector<uint8_t>> wav = image.audio_track_wav(image.tracks[i]);
        ASSERT_TRUE(wav);
        // The WAV body holds only the track's own frames, 2352 bytes each, after a 44-byte header.
        const size_t length = size_t(t.frames - t.stored_pregap) * 2352;
        ASSERT_EQ(wav->size(), 44 + length);
        // The samples are compared with the little-endian file directly, with no byte swap: the
        // WAV holds little-endian samples although read_frame gives big-endian ones.
        const uint8_t* samples = disc.bin.data() + t.bin_offset + uint64_t(t.stored_pregap) * 2352;
        EXPECT_EQ(std::memcmp(wav->data() + 44, samples, length), 0) << "track " << t.number;
    }
}

// Each case is a layout, a codec and a hunk size; the lambda gives each instance its case name.
INSTANTIATE_TEST_SUITE_P(
    Discs, DiscImageTools,
    ::testing::Values(ToolCase{"AudioFirstDefault", test::DiscLayout::audio_first, "", 8},
                      ToolCase{"AudioFirstUncompressedOneFrameHunks", test::DiscLayout::audio_first, "none", 1},
                      ToolCase{"AudioFirstCdzl32", test::DiscLayout::audio_first, "cdzl", 32},
                      ToolCase{"AudioFirstCdfl", test::DiscLayout::audio_first, "cdfl", 8},
                      ToolCase{"ModeTwoCdlz", test::DiscLayout::audio_first_mode2, "cdlz", 8},
                      ToolCase{"DataFirstDefault32", test::DiscLayout::data_first, "", 32},
                      ToolCase{"CookedCdzl", test::DiscLayout::cooked, "cdzl", 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kro
