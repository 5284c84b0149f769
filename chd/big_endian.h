#pragma once
// Big-endian field access: every integer of a CHD header, map and metadata entry is big-endian.

#include <cstddef>
#include <cstdint>

namespace kro {

inline uint64_t read_be(const uint8_t* p, size_t bytes) {
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

inline void write_be(uint8_t* p, uint64_t value, size_t bytes) {
    for (size_t i = bytes; i-- > 0; value >>= 8) p[i] = uint8_t(value);
}

}  // namespace kro
