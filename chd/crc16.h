#pragma once
// CRC-16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF, no reflection): the checksum of hunks
// and of the expanded hunk map.

#include <cstddef>
#include <cstdint>

namespace kro {

uint16_t crc16_ccitt(const uint8_t* data, size_t length);

}  // namespace kro
