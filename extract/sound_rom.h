#pragma once
// The sound ROM's 4-bit ADPCM sounds, decoded into mono 16-bit WAV files by the disc's sound table.

#include <cstdint>
#include <span>
#include <vector>

namespace kro::extract {

// One complete WAV file per 16-byte record of the sound table, in table order. Empty when the pair
// is refused: a ragged or empty table, an address range reversed or past the ROM, more than one
// clipped sample per hundred (the ROM is not the right one), or more than 1 GiB of output.
std::vector<std::vector<uint8_t>> decode_sound_rom(std::span<const uint8_t> table, std::span<const uint8_t> rom);

}  // namespace kro::extract
