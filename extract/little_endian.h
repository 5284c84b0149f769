#pragma once
// Little-endian field access for the disc's own formats (RES, PTX, intro, BGA, STF) and the WAV
// files we write. The caller has already checked that the bytes are there.

#include <bit>
#include <cstdint>

namespace kro::extract {

inline uint32_t read_le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

inline uint32_t read_le32(const uint8_t* p) { return read_le16(p) | read_le16(p + 2) << 16; }

inline float read_le_float(const uint8_t* p) { return std::bit_cast<float>(read_le32(p)); }

inline void write_le16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

inline void write_le32(uint8_t* p, uint32_t v) {
    write_le16(p, v);
    write_le16(p + 2, v >> 16);
}

}  // namespace kro::extract
