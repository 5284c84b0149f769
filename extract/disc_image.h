#pragma once
// The user's CD image: its track list, 2,048-byte logical sectors of the first data track, a
// read-only ISO9660 file system over them, and audio tracks as WAV files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chd/chd.h"
#include "extract/byte_source.h"

namespace kro::extract {

inline constexpr int32_t cd_frame_size = 2448;  // 2,352 bytes of sector or audio, 96 of subcode
// No CD holds more than 99:59:74. An image's logical size costs almost nothing to claim (hunks of
// zeros are not stored), so this bounds every extent, file and track read from it.
inline constexpr int64_t max_cd_frames = 450000;

// What the CHD reader's file callbacks work on. It lives at a fixed address while the image is open.
struct ChdReader {
    std::unique_ptr<ByteSource> source;
    uint64_t position = 0;           // moved by the read and seek callbacks
    kro::chd_file* chd = nullptr;    // null until opened
    std::vector<uint8_t> hunk_cache; // exactly one hunk
    int32_t cached_hunk = -1;        // -1: the cache holds nothing
    int32_t frames_per_hunk = 0;

    ChdReader() = default;
    ChdReader(const ChdReader&) = delete;
    ChdReader& operator=(const ChdReader&) = delete;
    ~ChdReader();
    // Closes the image and empties the cache; the source stays.
    void close();
};

struct CdTrack {
    int32_t number = 0;       // TRACK of the metadata
    bool audio = false;
    int32_t first_frame = 0;  // absolute frame index in the image
    int32_t frames = 0;       // a pregap stored in the image is not counted
};

struct DirEntry {
    std::string name;  // as on the disc, without the version suffix and one trailing '.'
    uint32_t extent = 0;
    uint32_t size = 0;
    bool dir = false;
};

class CdImage {
public:
    CdImage();

    // Opens the image, taking the source. On false `error` holds "not-chd", "not-cd", "wrong-disc"
    // or "read-failed", and the object is only fit to be discarded.
    bool open_disc(std::unique_ptr<ByteSource> source, std::string& error);

    // The frame's 2,448 bytes inside the hunk cache, valid until the next read; null on failure.
    const uint8_t* read_frame(int32_t frame);
    // The 2,048 user bytes of a logical sector of the data track.
    bool read_sector(int32_t lba, uint8_t* destination);
    // A complete WAV file (44.1 kHz 16-bit stereo) of the track; none when a frame cannot be read.
    std::optional<std::vector<uint8_t>> audio_track_wav(const CdTrack& track);

    // Path lookup ('/'-separated, ASCII case ignored); the empty path gives the root.
    std::optional<DirEntry> find_path(std::string_view path);
    // A file's bytes: none when missing, a directory or unreadable; empty for an empty file.
    std::optional<std::vector<uint8_t>> read_disc_file(std::string_view path);
    // A directory's entries in disc order; empty when missing, not a directory or unreadable.
    std::vector<DirEntry> list_disc_dir(std::string_view path);
    // The same, telling a missing folder from a damaged one: empty when the path is missing or not
    // a directory, none when the directory (or one on the way to it) cannot be read.
    std::optional<std::vector<DirEntry>> read_disc_dir(std::string_view path);
    std::vector<DirEntry> list_extent(const DirEntry& dir);

    // One directory record with `available` bytes behind its start; none when the record does
    // not fit there or its name runs past the record.
    static std::optional<DirEntry> parse_dir_record(const uint8_t* record, size_t available);
    // The blank-delimited word after the first occurrence of `key`; "" when absent or nothing follows.
    static std::string metadata_field(std::string_view text, std::string_view key);

    std::unique_ptr<ChdReader> reader;
    std::vector<CdTrack> tracks;  // in metadata order
    int32_t lba_offset = 0;       // frame index = logical sector + lba_offset
    std::string data_type;        // TYPE of the first data track, such as "MODE1_RAW"
    DirEntry root;

private:
    // Path lookup that sets `unreadable` when it stopped at a directory that cannot be read.
    std::optional<DirEntry> walk_path(std::string_view path, bool& unreadable);
    // A directory's entries; none when its extent cannot be read.
    std::optional<std::vector<DirEntry>> read_dir_extent(const DirEntry& dir);
    bool read_track_list(std::string& error);
    bool find_volume_descriptor(size_t data_track, std::string& error);
    // The `size` bytes of the sectors from `extent` on; empty for size 0, none when a sector lies
    // outside the image or cannot be read.
    std::optional<std::vector<uint8_t>> read_extent(uint32_t extent, uint32_t size);
    // Whether `count` logical sectors from `first` lie inside the image.
    bool sectors_in_image(uint32_t first, uint64_t count) const;
    int64_t image_frames() const;
};

}  // namespace kro::extract
