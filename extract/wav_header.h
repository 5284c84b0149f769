#pragma once
// The 44-byte header of the 16-bit PCM WAV files the import writes (music tracks, sound effects).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "extract/little_endian.h"

namespace kro::extract {

inline constexpr size_t wav_header_size = 44;

inline void put_wav_header(uint8_t* p, uint32_t channels, uint32_t rate, uint32_t data_size) {
    std::memcpy(p, "RIFF", 4);
    write_le32(p + 4, 36 + data_size);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    write_le32(p + 16, 16);
    write_le16(p + 20, 1);  // PCM
    write_le16(p + 22, channels);
    write_le32(p + 24, rate);
    write_le32(p + 28, rate * 2 * channels);  // bytes per second
    write_le16(p + 32, 2 * channels);         // bytes per sample frame
    write_le16(p + 34, 16);                   // bits per sample
    std::memcpy(p + 36, "data", 4);
    write_le32(p + 40, data_size);
}

}  // namespace kro::extract
