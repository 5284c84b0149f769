/*
 * Decodes 4-bit ADPCM sounds from a ROM into mono 16-bit WAV files, one per 16-byte table record
 * giving a rate byte and inclusive start and end ROM addresses. A first pass checks every record's
 * range and the total output size; a second pass decodes each range with a fresh AdpcmState, two
 * samples per byte, high nibble first. Clipped samples are counted over all sounds together, and
 * the whole result is dropped when too many clip.
 */
#include "extract/sound_rom.h"

#include <algorithm>
#include <cstring>

#include "extract/wav_header.h"

namespace kro::extract {
namespace {

constexpr size_t record_size = 16;
// No real sound bank comes near this; a table that asks for more is not the game's.
constexpr uint64_t max_output_bytes = uint64_t{1} << 30;

// Bits 0 to 2 of a nibble give an odd magnitude of 1 to 15 eighths of the step, and bit 3 makes it
// negative.
constexpr int32_t difference_factors[16] = {1, 3, 5, 7, 9, 11, 13, 15, -1, -3, -5, -7, -9, -11, -13, -15};
// Multipliers in 256ths: magnitudes 0 to 3 shrink the step to about 0.9 of itself, and 7 grows it
// to about 2.4.
constexpr int32_t step_factors[8] = {230, 230, 230, 230, 307, 409, 512, 614};

struct AdpcmState {
    int32_t value = 0;
    int32_t step = 127;
    uint64_t clipped = 0;

    // From value 0 and step 127, nibble 7 adds 127 * 15 / 8 = 238, and the step becomes (127 *
    // 614) >> 8 = 304.
    int16_t next(uint32_t nibble) {
        // step <= 24576, so neither product leaves 32 bits; '/' truncates towards zero.
        int32_t v = value + step * difference_factors[nibble] / 8;
        if (v < -32768 || v > 32767) ++clipped;
        value = std::clamp(v, -32768, 32767);
        // Only the magnitude bits choose the factor, so a nibble and its negative adapt the step
        // alike.
        step = std::clamp((step * step_factors[nibble & 7]) >> 8, 127, 24576);
        return static_cast<int16_t>(value);
    }
};

// Builds a 24-bit address from three bytes spread through the record, most significant first.
uint32_t address(const uint8_t* record, size_t high, size_t middle, size_t low) {
    return static_cast<uint32_t>(record[high]) << 16 | static_cast<uint32_t>(record[middle]) << 8 | record[low];
}

}  // namespace

std::vector<std::vector<uint8_t>> decode_sound_rom(std::span<const uint8_t> table, std::span<const uint8_t> rom) {
    if (table.empty() || table.size() % record_size != 0) return {};

    // Every record is checked before anything is decoded, as one bad record refuses them all.
    uint64_t output_bytes = 0;
    for (size_t offset = 0; offset < table.size(); offset += record_size) {
        const uint8_t* record = table.data() + offset;
        uint32_t start = address(record, 4, 8, 12);
        uint32_t end = address(record, 7, 11, 15);
        // The end address is inclusive, so it must lie strictly inside the ROM.
        if (end < start || end >= rom.size()) return {};
        // Each ROM byte yields two 16-bit samples, or four output bytes; for example, addresses
        // 0x100 to 0x1FF give 44 + 1024 bytes.
        output_bytes += wav_header_size + 4 * (uint64_t{end} - start + 1);
        if (output_bytes > max_output_bytes) return {};
    }

    std::vector<std::vector<uint8_t>> sounds;
    sounds.reserve(table.size() / record_size);
    uint64_t total_samples = 0;
    uint64_t clipped = 0;
    for (size_t offset = 0; offset < table.size(); offset += record_size) {
        const uint8_t* record = table.data() + offset;
        // A rate byte of 255 gives 44100 Hz, and 127 gives (128 * 44100) >> 8 = 22050.
        uint32_t rate = ((record[0] + 1u) * 44100u) >> 8;
        uint32_t start = address(record, 4, 8, 12);
        uint32_t byte_count = address(record, 7, 11, 15) - start + 1;  // at most 2^24
        uint32_t data_size = 4 * byte_count;

        std::vector<uint8_t> wav(wav_header_size + data_size);
        put_wav_header(wav.data(), 1, rate, data_size);
        uint8_t* out = wav.data() + wav_header_size;
        AdpcmState state;
        for (uint32_t i = 0; i < byte_count; ++i) {
            uint8_t byte = rom[start + i];
            write_le16(out, static_cast<uint16_t>(state.next(byte >> 4)));
            write_le16(out + 2, static_cast<uint16_t>(state.next(byte & 0x0F)));
            out += 4;
        }
        clipped += state.clipped;
        total_samples += 2 * uint64_t{byte_count};
        sounds.push_back(std::move(wav));
    }
    // The limit rounds down: 150 samples allow 1 clip, and fewer than 100 samples allow none.
    if (clipped > total_samples / 100) return {};
    return sounds;
}

}  // namespace kro::extract
