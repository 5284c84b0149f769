/*
 * Computes the CRC-16 of a byte range with four lookup tables built on first use. It takes four
 * input bytes per step, then finishes any remaining bytes one at a time. An empty range returns
 * the initial 0xFFFF.
 */
#include "chd/crc16.h"

#include <array>

namespace kro {
namespace {

// Slicing-by-4 tables: every hunk is checked, so this runs over the whole image.
struct Crc16Tables {
    std::array<std::array<uint16_t, 256>, 4> t{};
    Crc16Tables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint16_t crc = uint16_t(i << 8);
            for (int bit = 0; bit < 8; ++bit) crc = uint16_t((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
            t[0][i] = crc;
        }
        // t[k][i] is the CRC effect of byte i followed by k zero bytes, made by pushing t[k-1][i]
        // one more byte through t[0].
        for (uint32_t i = 0; i < 256; ++i)
            for (size_t k = 1; k < 4; ++k) t[k][i] = uint16_t((t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 8]);
    }
};

const Crc16Tables& tables() {
    // Built on the first call; C++ makes the initialization of this local static thread-safe.
    static const Crc16Tables instance;
    return instance;
}

}  // namespace

uint16_t crc16_ccitt(const uint8_t* data, size_t length) {
    const auto& t = tables().t;
    uint16_t crc = 0xFFFF;
    size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        // Only the first two of the four bytes overlap the 16-bit CRC, so they are XORed with its
        // high and low bytes. The other two bytes index their tables directly.
        const uint8_t a = uint8_t((crc >> 8) ^ data[i]);
        const uint8_t b = uint8_t(crc ^ data[i + 1]);
        crc = uint16_t(t[3][a] ^ t[2][b] ^ t[1][data[i + 2]] ^ t[0][data[i + 3]]);
    }
    // Trailing bytes, fewer than four, use the one-table byte step.
    for (; i < length; ++i) crc = uint16_t((crc << 8) ^ t[0][(crc >> 8) ^ data[i]]);
    return crc;
}

}  // namespace kro
