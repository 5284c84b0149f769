/*
 * Reads a CD image stored as CHD through a ByteSource. ChdReader adapts the source to the CHD
 * library's file callbacks with its own seek position and keeps a one-hunk frame cache. open_disc
 * must succeed before any read. It resets all state, opens the CHD, checks the frame and hunk
 * sizes, reads the track list, takes the first non-audio track and locates its ISO9660 volume
 * descriptor. read_frame serves frames from the cache, read_sector maps logical sectors through
 * lba_offset and strips raw headers, and audio_track_wav byte-swaps whole tracks into WAV data.
 */
#include "extract/disc_image.h"

#include <cstring>

#include "extract/wav_header.h"

namespace kro::extract {
namespace {

// The CHD reader's file callbacks over the ChdReader.
uint64_t chd_size_cb(void* user) { return static_cast<ChdReader*>(user)->source->size(); }

size_t chd_read_cb(void* destination, size_t size, size_t count, void* user) {
    auto& reader = *static_cast<ChdReader*>(user);
    // A zero item size or an item product that overflows reads nothing.
    if (size == 0 || count > SIZE_MAX / size) return 0;
    const uint64_t n = reader.source->read(reader.position, static_cast<uint8_t*>(destination), uint64_t(size) * count);
    reader.position += n;
    // Only whole items are reported, while position advances by every byte copied.
    return size_t(n / size);
}

int chd_close_cb(void*) { return 0; }  // the source closes when it is destroyed

int chd_seek_cb(void* user, int64_t offset, int origin) {
    auto& reader = *static_cast<ChdReader*>(user);
    // Origin 0 counts from the start, 1 from the current position and anything else from the end;
    // the 128-bit sum cannot overflow, and an out-of-range target leaves position unchanged.
    const __int128 base = origin == 0 ? 0 : origin == 1 ? __int128(reader.position) : __int128(reader.source->size());
    const __int128 target = base + offset;
    if (target < 0 || target > __int128(UINT64_MAX)) return -1;
    reader.position = uint64_t(target);
    return 0;
}

const kro::core_file_callbacks chd_callbacks = {chd_size_cb, chd_read_cb, chd_close_cb, chd_seek_cb};

// The 12-byte sync field that opens a raw data sector.
constexpr uint8_t sync_pattern[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

// Packed BCD: 0x23 gives 2 * 10 + 3 = 23.
int from_bcd(uint8_t value) { return (value >> 4) * 10 + (value & 15); }

}  // namespace

ChdReader::~ChdReader() { close(); }

void ChdReader::close() {
    if (chd) kro::chd_close(chd);
    chd = nullptr;
    hunk_cache.clear();
    // Resetting this keeps read_frame from serving stale data after a reopen.
    cached_hunk = -1;
    frames_per_hunk = 0;
}

// The reader lives on the heap so the address given to the callbacks stays fixed.
CdImage::CdImage() : reader(std::make_unique<ChdReader>()) {}

bool CdImage::open_disc(std::unique_ptr<ByteSource> source, std::string& error) {
    // A source from an earlier call goes only after the image that reads it is closed.
    reader->close();
    reader->source = std::move(source);
    reader->position = 0;
    tracks.clear();
    lba_offset = 0;
    data_type.clear();
    root = DirEntry{};

    if (!reader->source ||
        kro::chd_open_core_file_callbacks(&chd_callbacks, reader.get(), kro::CHD_OPEN_READ, nullptr, &reader->chd) !=
            kro::CHDERR_NONE) {
        reader->chd = nullptr;
        error = "not-chd";
        return false;
    }
    const kro::chd_header* header = kro::chd_get_header(reader->chd);
    // Frames are addressed by whole frames per hunk, so a hunk must hold at least one and no part of one.
    // Checked before anything is sized from the header.
    if (header->unitbytes != uint32_t(cd_frame_size) || header->hunkbytes < uint32_t(cd_frame_size) ||
        header->hunkbytes % uint32_t(cd_frame_size) != 0) {
        error = "not-cd";
        return false;
    }
    if (header->logicalbytes > uint64_t(max_cd_frames) * uint64_t(cd_frame_size)) {
        error = "not-cd";  // more than any CD holds
        return false;
    }
    // For example, hunkbytes of 19,584 gives 8 frames of 2,448 bytes per hunk.
    reader->frames_per_hunk = int32_t(header->hunkbytes / uint32_t(cd_frame_size));
    reader->hunk_cache.assign(header->hunkbytes, 0);

    if (!read_track_list(error)) return false;
    size_t data_track = tracks.size();
    // The loop stops at the first non-audio track.
    for (size_t i = 0; i < tracks.size() && data_track == tracks.size(); ++i)
        if (!tracks[i].audio) data_track = i;
    if (data_track == tracks.size()) {
        error = "wrong-disc";
        return false;
    }
    return find_volume_descriptor(data_track, error);
}

bool CdImage::find_volume_descriptor(size_t data_track, std::string& error) {
    // ISO9660 puts the primary volume descriptor at logical sector 16.
    int64_t descriptor = 16;
    const int32_t first = tracks[data_track].first_frame;
    lba_offset = first;
    if (data_type == "MODE1_RAW" || data_type == "MODE2_RAW") {
        const uint8_t* frame = first < 0 ? nullptr : read_frame(first);
        if (!frame) {
            error = "read-failed";
            return false;
        }
        if (std::memcmp(frame, sync_pattern, sizeof sync_pattern) == 0) {
            // The header's address says where the track lies on the disc; ISO9660 extents count from the disc's start.
            const int32_t n = (from_bcd(frame[12]) * 60 + from_bcd(frame[13])) * 75 + from_bcd(frame[14]);
            if (n < 150) {
                error = "wrong-disc";
                return false;
            }
            lba_offset = first - n + 150;
            descriptor = int64_t(n) - 134;
        }
    }
    uint8_t sector[2048];
    // Type 1 with "CD001" marks a primary volume descriptor.
    if (!read_sector(int32_t(descriptor), sector) || sector[0] != 1 || std::memcmp(sector + 1, "CD001", 5) != 0) {
        error = "wrong-disc";
        return false;
    }
    // The root directory record starts at byte 156 of the descriptor.
    std::optional<DirEntry> top = parse_dir_record(sector + 156, sizeof sector - 156);
    if (!top) {
        error = "wrong-disc";
        return false;
    }
    root = *top;
    root.dir = true;
    return true;
}

const uint8_t* CdImage::read_frame(int32_t frame) {
    ChdReader& r = *reader;
    if (frame < 0 || !r.chd || r.frames_per_hunk <= 0) return nullptr;
    // With 8 frames per hunk, frame 19 lies in hunk 2 at offset 3 * 2,448.
    const int32_t hunk = frame / r.frames_per_hunk;
    if (hunk != r.cached_hunk) {
        r.cached_hunk = -1;  // a failed read may leave the buffer half written
        if (kro::chd_read(r.chd, uint32_t(hunk), r.hunk_cache.data()) != kro::CHDERR_NONE) return nullptr;
        r.cached_hunk = hunk;
    }
    return r.hunk_cache.data() + size_t(frame % r.frames_per_hunk) * cd_frame_size;
}

bool CdImage::read_sector(int32_t lba, uint8_t* destination) {
    // Adding in 64 bits keeps a large lba plus a negative or positive offset from overflowing.
    const int64_t index = int64_t(lba) + lba_offset;
    if (index < 0 || index > INT32_MAX) return false;
    const uint8_t* frame = read_frame(int32_t(index));
    if (!frame) return false;
    size_t offset = 0;
    // In a raw frame byte 15 is the mode; mode 2 user data starts after 12 sync, 4 header and 8
    // subheader bytes (24), mode 1 data after 16.
    if (data_type == "MODE1_RAW" || data_type == "MODE2_RAW") offset = frame[15] == 2 ? 24 : 16;
    else if (data_type == "MODE2" || data_type == "MODE2_FORM_MIX") offset = 8;
    std::memcpy(destination, frame + offset, 2048);
    return true;
}

std::optional<std::vector<uint8_t>> CdImage::audio_track_wav(const CdTrack& track) {
    if (track.frames < 0 || track.first_frame < 0 || int64_t(track.first_frame) + track.frames > image_frames())
        return std::nullopt;  // checked before the buffer is sized from it
    // Only the 2,352 audio bytes of each frame are kept; 75 frames give 176,400 bytes, one second
    // at 44,100 Hz × 4 bytes.
    const uint64_t length = uint64_t(track.frames) * 2352;
    // The RIFF size field holds 36 plus the data length.
    if (length > UINT32_MAX - 36) return std::nullopt;  // beyond what a WAV header can state
    std::vector<uint8_t> wav(wav_header_size + size_t(length));
    put_wav_header(wav.data(), 2, 44100, uint32_t(length));
    uint8_t* out = wav.data() + wav_header_size;
    for (int32_t i = 0; i < track.frames; ++i) {
        const uint8_t* frame = read_frame(track.first_frame + i);
        if (!frame) return std::nullopt;
        // The image holds CD audio big-endian.
        for (size_t k = 0; k < 2352; k += 2) {
            out[k] = frame[k + 1];
            out[k + 1] = frame[k];
        }
        out += 2352;
    }
    return wav;
}

int64_t CdImage::image_frames() const {
    if (!reader->chd) return 0;
    // This is 0 when no image is open.
    return int64_t(kro::chd_get_header(reader->chd)->logicalbytes / uint64_t(cd_frame_size));
}

bool CdImage::sectors_in_image(uint32_t first, uint64_t count) const {
    const int64_t start = int64_t(first) + lba_offset;
    // Capping count keeps start + count within int64 and within the image's logical frames.
    return start >= 0 && count <= uint64_t(INT32_MAX) && start + int64_t(count) <= image_frames();
}

}  // namespace kro::extract
