/*
 * Builds the disc inputs the reader tests use. These are byte sources over a vector or an open
 * file, CHD images assembled in memory from whole 2,448-byte frames, hand-made ISO9660 records,
 * and complete discs made by running genisoimage, sox and chdman. make_tool_disc drives the tool
 * path: it writes an ISO of the fixture tree and tone files, then a cue for the chosen layout.
 * chdman compresses that disc and extracts it again, and parsing the extracted cue tells tests
 * where each track sits in the image and in the extracted bin. A failure at any step returns a
 * ToolDisc whose chd_path is still empty.
 */
#include "extract/disc_fixtures.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "chd/chd.h"
#include "chd/test_cd_sectors.h"
#include "chd/test_chd_writer.h"

namespace kro::test {

uint64_t MemorySource::read(uint64_t offset, uint8_t* destination, uint64_t count) const {
    // The counter rises even for reads that return nothing, so it counts calls, not bytes.
    if (reads_) ++*reads_;
    if (offset >= bytes_.size()) return 0;
    // Reads are clamped to the end: over 100 bytes, offset 90 with count 20 copies 10 bytes and
    // returns 10.
    const uint64_t n = std::min<uint64_t>(count, bytes_.size() - offset);
    std::memcpy(destination, bytes_.data() + offset, size_t(n));
    return n;
}

// If the open fails, fd_ stays negative, and size and read then behave as an empty source.
FileSource::FileSource(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

FileSource::~FileSource() {
    if (fd_ >= 0) ::close(fd_);
}

uint64_t FileSource::size() const {
    if (fd_ < 0) return 0;
    // pread ignores the file position, so moving it to the end here does not disturb later reads.
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    return end < 0 ? 0 : uint64_t(end);
}

uint64_t FileSource::read(uint64_t offset, uint8_t* destination, uint64_t count) const {
    uint64_t done = 0;
    // pread may return fewer bytes than asked, so the loop repeats until count is reached. A 0
    // (end of file) or negative result stops it, and the bytes read so far are returned.
    while (fd_ >= 0 && done < count) {
        const ssize_t n = ::pread(fd_, destination + done, size_t(count - done), off_t(offset + done));
        if (n <= 0) break;
        done += uint64_t(n);
    }
    return done;
}

std::vector<uint8_t> synthetic_cd_image(const std::vector<uint8_t>& frames, uint32_t frames_per_hunk,
                                        const std::vector<std::string>& track_texts, bool compressed, uint32_t tag) {
    TestChd image;
    image.flat_map = !compressed;
    // Each hunk holds frames_per_hunk whole frames. For example, 10 frames at 4 per hunk make 3
    // hunks, and the last holds 2 frames followed by zeros.
    image.hunk_bytes = frames_per_hunk * 2448;
    for (const std::string& text : track_texts) image.metadata.push_back({tag, text});
    for (size_t at = 0; at < frames.size(); at += image.hunk_bytes) {
        TestHunk hunk;
        hunk.data.assign(image.hunk_bytes, 0);
        std::copy(frames.begin() + ptrdiff_t(at), frames.begin() + ptrdiff_t(std::min(frames.size(), at + image.hunk_bytes)),
                  hunk.data.begin());
        // Only uncompressed images mark all-zero hunks as zero hunks; a compressed image stores
        // every hunk with zstd.
        const bool empty = std::all_of(hunk.data.begin(), hunk.data.end(), [](uint8_t b) { return b == 0; });
        hunk.kind = compressed ? TestHunk::zstd : empty ? TestHunk::zero : TestHunk::stored;
        image.hunks.push_back(std::move(hunk));
    }
    // logical_bytes counts only the given frames, not the padding of the last hunk: 24480 bytes in
    // the 10-frame example.
    image.logical_bytes = frames.size();
    return image.build();
}

std::vector<uint8_t> iso_record(const std::string& name, uint32_t extent, uint32_t size, bool dir) {
    // A record is 33 fixed bytes plus the name, rounded up to an even length: a 1-byte name gives
    // 34 bytes, a 12-byte name 46.
    const size_t length = (33 + name.size() + 1) / 2 * 2;
    std::vector<uint8_t> record(length, 0);
    record[0] = uint8_t(length);
    for (int i = 0; i < 4; ++i) {
        // ISO9660 stores extent and size in both byte orders. They are little-endian at bytes 2–5
        // and 10–13 and big-endian at 6–9 and 14–17, so byte 9 gets the lowest extent byte.
        record[2 + size_t(i)] = uint8_t(extent >> (8 * i));
        record[9 - size_t(i)] = uint8_t(extent >> (8 * i));
        record[10 + size_t(i)] = uint8_t(size >> (8 * i));
        record[17 - size_t(i)] = uint8_t(size >> (8 * i));
    }
    // Flag value 2 marks the record as a directory.
    record[25] = dir ? 2 : 0;
    record[32] = uint8_t(name.size());
    std::memcpy(&record[33], name.data(), name.size());
    return record;
}

std::vector<uint8_t> iso_descriptor(uint32_t root_extent, uint32_t root_size) {
    std::vector<uint8_t> sector(2048, 0);
    // Descriptor type 1 and version 1, around the "CD001" identifier, make a primary volume
    // descriptor.
    sector[0] = 1;
    std::memcpy(&sector[1], "CD001", 5);
    sector[6] = 1;
    // The root directory record is named by a single zero byte, as ISO9660 names the root, and it
    // sits at byte 156 of the descriptor.
    const std::vector<uint8_t> root = iso_record(std::string(1, '\0'), root_extent, root_size, true);
    std::copy(root.begin(), root.end(), sector.begin() + 156);
    return sector;
}

void put_sector(std::vector<uint8_t>& frames, int32_t frame, const std::vector<uint8_t>& sector, size_t offset) {
    const size_t at = size_t(frame) * 2448 + offset;
    // Grows frames to a whole number of 2,448-byte frames and never shrinks it. For example, frame
    // 3 at offset 16 with a 2,048-byte sector ends at byte 9,408, so frames grows to 4 frames
    // (9,792 bytes).
    if (frames.size() < at + sector.size()) frames.resize((at + sector.size() + 2447) / 2448 * 2448, 0);
    std::copy(sector.begin(), sector.end(), frames.begin() + ptrdiff_t(at));
}

std::string cht2(int track, const std::string& type, int frames, int pregap, const std::string& pregap_type) {
    return "TRACK:" + std::to_string(track) + " TYPE:" + type + " SUBTYPE:NONE FRAMES:" + std::to_string(frames) +
           " PREGAP:" + std::to_string(pregap) + " PGTYPE:" + pregap_type + " PGSUB:NONE POSTGAP:0";
}

void make_fixture_tree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    // The fixed seed makes the file contents the same on every run; each 32-bit draw is cut down
    // to its low byte.
    std::mt19937 random(2024);
    auto file = [&](const std::string& relative, size_t size) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t& b : bytes) b = uint8_t(random());
        fs::create_directories((root / relative).parent_path());
        write_file((root / relative).string(), bytes);
    };
    file("README", 0);          // no extension, empty
    file("NOTES", 700);         // no extension
    file("EMPTY.TXT", 0);
    file("DATA.BIN", 5000);     // not a multiple of 2,048
    file("BIG.DAT", 1500001);
    file("SUB/EXACT.BIN", 2048);
    file("SUB/NESTED/DEEP/FILE.TXT", 3001);
    for (int i = 0; i < 80; ++i) {  // more records than one sector holds
        char name[32];
        std::snprintf(name, sizeof name, "MANY/F%03d.DAT", i);
        file(name, size_t(10 + i));
    }
}

namespace {

// Single quotes keep a path that contains spaces as one shell word.
std::string shell_quoted(const std::string& path) { return "'" + path + "'"; }

// Stereo tones, little-endian as a cue's binary file holds them.
bool make_tone(const std::string& path, int frames, int pitch) {
    // A CD frame holds 588 stereo 16-bit samples (588 × 4 = 2,352 bytes), so the length is passed
    // to sox in samples. The second sine sounds at 3/2 of the pitch.
    return run_tool("sox -n -L -r 44100 -c 2 -b 16 -e signed -t raw " + shell_quoted(path) + " synth " +
                    std::to_string(frames * 588) + "s sine " + std::to_string(pitch) + " sine " +
                    std::to_string(pitch * 3 / 2) + " vol 0.5");
}

int msf_frames(const std::string& msf) {
    int m = 0, s = 0, f = 0;
    std::sscanf(msf.c_str(), "%d:%d:%d", &m, &s, &f);
    // Cue times count 75 frames per second: "00:02:00" gives 150, and "01:00:05" gives 4,505. Any
    // field sscanf cannot read stays 0.
    return (m * 60 + s) * 75 + f;
}

// Tracks from the cue that `chdman extractcd` wrote: each starts in the file at its first INDEX.
std::vector<ExtractedTrack> parse_extracted_cue(const std::string& cue, uint64_t bin_size) {
    struct Raw {
        int number = 0;
        std::string type;
        int index0 = -1, index1 = -1;
    };
    std::vector<Raw> raw;
    std::istringstream in(cue);
    std::string word;
    // The cue is read word by word. Only TRACK and INDEX words matter, and an INDEX before any
    // TRACK is ignored.
    while (in >> word) {
        if (word == "TRACK") {
            raw.emplace_back();
            in >> raw.back().number >> raw.back().type;
        } else if (word == "INDEX" && !raw.empty()) {
            int which = 0;
            std::string msf;
            in >> which >> msf;
            (which == 0 ? raw.back().index0 : raw.back().index1) = msf_frames(msf);
        }
    }
    std::vector<ExtractedTrack> tracks;
    int64_t chd_start = 0;
    uint64_t offset = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        ExtractedTrack t;
        t.number = raw[i].number;
        t.audio = raw[i].type == "AUDIO";
        t.sector_bytes = raw[i].type == "MODE1/2048" ? 2048 : 2352;
        // A track starts at its INDEX 00 when it has one, so its stored pregap counts as part of
        // the track.
        const int start = raw[i].index0 >= 0 ? raw[i].index0 : raw[i].index1;
        t.stored_pregap = raw[i].index0 >= 0 ? raw[i].index1 - raw[i].index0 : 0;
        if (i + 1 < raw.size()) {
            const int next = raw[i + 1].index0 >= 0 ? raw[i + 1].index0 : raw[i + 1].index1;
            // A track's length is the distance to the next track's start. The last track takes
            // whatever remains of the bin, divided by its sector size.
            t.frames = next - start;
        } else {
            t.frames = int64_t((bin_size - offset) / uint64_t(t.sector_bytes));
        }
        t.chd_start = chd_start;
        t.bin_offset = offset;
        // In the image each track is padded to a multiple of four frames, so a 751-frame track
        // moves the next chd_start on by 752. The bin offset advances by the unpadded length.
        chd_start += (t.frames + 3) / 4 * 4;
        offset += uint64_t(t.frames) * uint64_t(t.sector_bytes);
        tracks.push_back(t);
    }
    return tracks;
}

}  // namespace

ToolDisc make_tool_disc(const TempFolder& dir, const std::filesystem::path& tree, DiscLayout layout,
                        const std::string& codec, int hunk_frames) {
    ToolDisc disc;
    const bool mode2 = layout == DiscLayout::audio_first_mode2;
    const bool audio_first = layout == DiscLayout::audio_first || mode2;
    // Disc addresses: 600 + 750 audio frames and a 150-frame pregap before the data track.
    disc.iso_lba = audio_first ? 600 + 750 + 150 : 0;
    disc.iso_path = dir / "disc.iso";
    const std::string start = disc.iso_lba ? " -C 0," + std::to_string(disc.iso_lba) : "";
    if (!run_tool("genisoimage -quiet -V VELOSTEP -o " + shell_quoted(disc.iso_path) + start + " " + shell_quoted(tree.string())))
        return disc;
    // The tone lengths match the audio tracks in the cues: a1 is 600 frames, a2 750 and a3 451.
    if (!make_tone(dir / "a1.bin", 600, 440) || !make_tone(dir / "a2.bin", 750, 330) ||
        !make_tone(dir / "a3.bin", 451, 550))
        return disc;
    // The cooked cue points at disc.iso directly, so only the other layouts need data.bin; mode2
    // selects the form of the data sectors.
    if (layout != DiscLayout::cooked)
        write_file(dir / "data.bin", make_raw_track(read_file(disc.iso_path), disc.iso_lba, mode2 ? 2 : 1));

    const std::string data_mode = mode2 ? "MODE2/2352" : "MODE1/2352";
    std::string cue;
    // INDEX 01 at 00:02:00 keeps a 150-frame pregap stored inside a2.bin; %02d is filled in with
    // the track number.
    const std::string stored_pregap_track = "FILE \"a2.bin\" BINARY\n  TRACK %02d AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n";
    auto track_text = [](std::string pattern, int number) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, pattern.c_str(), number);
        return std::string(buffer);
    };
    switch (layout) {
        case DiscLayout::audio_first:
        case DiscLayout::audio_first_mode2:
            cue = "FILE \"a1.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n" + track_text(stored_pregap_track, 2) +
                  "FILE \"data.bin\" BINARY\n  TRACK 03 " + data_mode + "\n    PREGAP 00:02:00\n    INDEX 01 00:00:00\n";
            break;
        case DiscLayout::data_first:
            cue = "FILE \"data.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                  "FILE \"a3.bin\" BINARY\n  TRACK 02 AUDIO\n    PREGAP 00:02:00\n    INDEX 01 00:00:00\n" +
                  track_text(stored_pregap_track, 3);
            break;
        case DiscLayout::cooked:
            cue = "FILE \"disc.iso\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n"
                  "FILE \"a1.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n";
            break;
    }
    write_text(dir / "disc.cue", cue);
    const std::string chd = dir / "disc.chd";
    // The hunk size is hunk_frames whole 2,448-byte frames. An empty codec leaves -c out, so
    // chdman chooses its own codecs.
    std::string options = " -hs " + std::to_string(hunk_frames * 2448);
    if (!codec.empty()) options += " -c " + codec;
    // -f overwrites any earlier disc.chd in the same folder, and -np 2 limits chdman to two
    // processors.
    if (!run_tool("chdman createcd -f -np 2 -i " + shell_quoted(dir / "disc.cue") + " -o " + shell_quoted(chd) + options)) return disc;
    // Extracting again produces the reference bin and cue that the tests compare the reader's
    // output against.
    if (!run_tool("chdman extractcd -f -i " + shell_quoted(chd) + " -o " + shell_quoted(dir / "out.cue") + " -ob " +
                  shell_quoted(dir / "out.bin")))
        return disc;
    std::ifstream cue_in(dir / "out.cue");
    std::stringstream extracted;
    extracted << cue_in.rdbuf();
    disc.bin = read_file(dir / "out.bin");
    disc.tracks = parse_extracted_cue(extracted.str(), disc.bin.size());
    // chd_path is set last, so callers can treat an empty path as the failure of any earlier step.
    disc.chd_path = chd;
    return disc;
}

}  // namespace kro::test
