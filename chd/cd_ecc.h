#pragma once
// CD-ROM sector error correction: the sync pattern and the P and Q parity that CD codecs strip
// from raw data sectors and that a reader puts back.

#include <cstdint>

namespace kro {

inline constexpr int cd_sector_bytes = 2352;
inline constexpr int cd_subcode_bytes = 96;
inline constexpr int cd_frame_bytes = 2448;

// Writes the 12-byte sync pattern and recomputes the P and Q parity (bytes 0x81C-0x92F) of one
// 2,352-byte raw sector from its header and data. Mode 2 sectors keep their header out of the parity.
void cd_restore_sync_and_ecc(uint8_t* sector);

}  // namespace kro
