#pragma once
// Fixtures for the disc image reader: byte sources over memory and files, small images built in
// memory, and discs made by the real tools (genisoimage, sox, chdman) with what chdman extracts
// from them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "chd/chd.h"
#include "chd/test_tools.h"
#include "extract/byte_source.h"

namespace kro::test {

class MemorySource : public extract::ByteSource {
public:
    explicit MemorySource(std::vector<uint8_t> bytes, int* reads = nullptr) : bytes_(std::move(bytes)), reads_(reads) {}
    uint64_t size() const override { return bytes_.size(); }
    uint64_t read(uint64_t offset, uint8_t* destination, uint64_t count) const override;

private:
    std::vector<uint8_t> bytes_;
    int* reads_;  // counts calls of read, when given
};

// A file opened for reading; a path that cannot be opened gives size 0 and reads nothing.
class FileSource : public extract::ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    uint64_t size() const override;
    uint64_t read(uint64_t offset, uint8_t* destination, uint64_t count) const override;

private:
    int fd_ = -1;
};

// An image whose frames are given whole (2,448 bytes each), with one metadata entry per text
// (tag "CHT2" unless another is given). Uncompressed with all-zero hunks left out, or with every
// hunk a zstd hunk.
std::vector<uint8_t> synthetic_cd_image(const std::vector<uint8_t>& frames, uint32_t frames_per_hunk,
                                        const std::vector<std::string>& track_texts, bool compressed = false,
                                        uint32_t tag = CDROM_TRACK_METADATA2_TAG);

// Hand-made ISO9660 pieces: one directory record, a primary volume descriptor naming the root
// directory, and 2,048-byte sectors placed into frames at a given offset inside each frame.
std::vector<uint8_t> iso_record(const std::string& name, uint32_t extent, uint32_t size, bool dir);
std::vector<uint8_t> iso_descriptor(uint32_t root_extent, uint32_t root_size);
void put_sector(std::vector<uint8_t>& frames, int32_t frame, const std::vector<uint8_t>& sector, size_t offset = 0);

// The standard CHT2 text of one track.
std::string cht2(int track, const std::string& type, int frames, int pregap = 0, const std::string& pregap_type = "MODE1");

// How the tool-made discs are laid out.
enum class DiscLayout {
    audio_first,        // AUDIO, AUDIO with a stored pregap (INDEX 00), MODE1/2352 after a PREGAP
    audio_first_mode2,  // the same with a MODE2/2352 (form 1) data track
    data_first,         // MODE1/2352, AUDIO after a PREGAP, AUDIO with a stored pregap
    cooked,             // MODE1/2048, AUDIO
};

// One track as chdman extracts it.
struct ExtractedTrack {
    int number = 0;
    bool audio = false;
    int sector_bytes = 2352;   // bytes per frame in the extracted file
    int64_t chd_start = 0;     // first frame in the image (the stored pregap included)
    int64_t frames = 0;        // frames in the image, stored pregap included
    int64_t stored_pregap = 0; // INDEX 01 - INDEX 00
    uint64_t bin_offset = 0;   // where its bytes start in the extracted file
};

struct ToolDisc {
    std::string chd_path;
    std::string iso_path;
    int iso_lba = 0;  // disc address of the data track's first sector
    std::vector<ExtractedTrack> tracks;
    std::vector<uint8_t> bin;  // what `chdman extractcd` wrote
};

// The files that go on every tool-made disc: nested folders, a folder longer than one sector,
// empty files, sizes that are not multiples of 2,048, names without an extension.
void make_fixture_tree(const std::filesystem::path& root);

// Builds a disc in `dir` from the tree at `tree`, compresses it with chdman (`codec` as for -c,
// "" for the default mix) into hunks of `hunk_frames` frames, and extracts it again. Empty
// `chd_path` on failure.
ToolDisc make_tool_disc(const TempFolder& dir, const std::filesystem::path& tree, DiscLayout layout,
                        const std::string& codec, int hunk_frames);

}  // namespace kro::test
