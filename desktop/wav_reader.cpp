/*
 * Reads 16-bit PCM WAV data, mono or stereo, into an Audio::Sample, either from memory or from an
 * open file. Both sources offer a size and a bounds-checked read_at, and the shared read_wav
 * template walks the RIFF chunks through them, taking the format from a fmt chunk and the samples
 * from a data chunk. A failed read or an unusable format gives an empty pointer.
 */
#include "desktop/wav_reader.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "extract/little_endian.h"

namespace kro::desktop {
namespace {

using extract::read_le16;
using extract::read_le32;

struct MemorySource {
    std::string_view bytes;
    uint64_t size() const { return bytes.size(); }
    bool read_at(uint64_t offset, void* out, size_t count) const {
        // Checking offset first keeps size - offset from wrapping, and comparing count against it
        // avoids the overflow offset + count could give.
        if (offset > bytes.size() || count > bytes.size() - offset) return false;
        if (count == 0) return true;
        std::memcpy(out, bytes.data() + offset, count);
        return true;
    }
};

struct FileSource {
    std::FILE* file = nullptr;
    uint64_t length = 0;
    uint64_t size() const { return length; }
    bool read_at(uint64_t offset, void* out, size_t count) const {
        if (offset > length || count > length - offset) return false;
        if (count == 0) return true;
        if (fseeko(file, off_t(offset), SEEK_SET) != 0) return false;
        return std::fread(out, 1, count, file) == count;
    }
};

// One chunk walk for both readers. Every declared chunk size is bounded by the bytes that are
// really there, so a damaged header cannot make the reader allocate more than the input holds.
template <class Source>
std::shared_ptr<Audio::Sample> read_wav(const Source& source) {
    const uint64_t length = source.size();
    unsigned char head[12];
    if (!source.read_at(0, head, sizeof head)) return {};
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return {};

    auto sample = std::make_shared<Audio::Sample>();
    bool valid = false;
    uint64_t p = 12;
    // A chunk is looked at only while its whole 8-byte header lies inside the input.
    while (p + 8 <= length) {
        unsigned char chunk[8];
        if (!source.read_at(p, chunk, sizeof chunk)) break;
        const uint64_t declared = read_le32(chunk + 4);
        const uint64_t body = p + 8;
        // For example a declared size of 1000 with 100 bytes left gives 100.
        const uint64_t available = std::min(declared, length - body);
        // Channels sit at byte 2, rate at 4 and bits per sample at 14 of the 16-byte body; a later
        // fmt chunk overrides an earlier one.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available > 15) {
            unsigned char format[16];
            if (!source.read_at(body, format, sizeof format)) break;
            sample->channels = int32_t(read_le16(format + 2));
            sample->rate = int32_t(read_le32(format + 4));
            const uint32_t bits = read_le16(format + 14);
            valid = (sample->channels == 1 || sample->channels == 2) && bits == 16 && sample->rate > 0;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // An odd trailing byte is dropped: 101 available bytes give 50 samples. A later data
            // chunk replaces an earlier one.
            sample->samples.assign(size_t(available / 2), 0);
            if (!source.read_at(body, sample->samples.data(), sample->samples.size() * 2)) {
                sample->samples.clear();
                break;
            }
            // WAV samples are little-endian, so big-endian hosts swap each one.
            if constexpr (std::endian::native == std::endian::big) {
                for (int16_t& value : sample->samples) {
                    const auto bits = uint16_t(value);
                    value = int16_t(uint16_t(bits << 8 | bits >> 8));
                }
            }
        }
        // Advances by the declared size padded to even, e.g. 5 gives body + 6; a size running past
        // the end stops the loop.
        p = body + declared + (declared & 1);
    }
    // A usable sample holds at least one whole frame.
    if (!valid || sample->samples.size() < size_t(sample->channels)) return {};
    return sample;
}

}  // namespace

std::shared_ptr<Audio::Sample> read_wav_bytes(std::string_view bytes) {
    return read_wav(MemorySource{bytes});
}

std::shared_ptr<Audio::Sample> load_wav_file(const std::filesystem::path& path) {
    std::error_code error;
    const uintmax_t length = std::filesystem::file_size(path, error);  // fails for folders too
    if (error) return {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    auto sample = read_wav(FileSource{file, uint64_t(length)});
    std::fclose(file);
    return sample;
}

}  // namespace kro::desktop
