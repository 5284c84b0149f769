#pragma once
// Synthetic STF chart and BGA animation files, built byte by byte, for the converter and reader tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kro::test {

inline void put_u32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void put_f32(std::vector<uint8_t>& bytes, size_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put_u32(bytes, at, bits);
}

inline void append_u32(std::vector<uint8_t>& bytes, uint32_t v) {
    bytes.resize(bytes.size() + 4);
    put_u32(bytes, bytes.size() - 4, v);
}

// A 28,952-byte STF file: every row "0000000000000" and a zero fourteenth byte, unless set.
struct StfFile {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(28952, 0);

    StfFile(float bpm, uint32_t rows_per_beat, uint32_t cd_track, uint32_t strt) {
        put_f32(bytes, 256, bpm);
        put_u32(bytes, 264, rows_per_beat);
        put_u32(bytes, 272, cd_track);
        put_u32(bytes, 276, strt);
        for (size_t r = 0; r < 2048; ++r) std::memset(bytes.data() + row_at(r), '0', 13);
    }
    static size_t row_at(size_t r) { return 280 + 14 * r; }
    // The 13 characters of a row: 5 left panels, 5 right panels, 3 extra.
    void set_row(size_t r, std::string_view chars) { std::memcpy(bytes.data() + row_at(r), chars.data(), 13); }
};

struct BgaKeyBytes {
    uint16_t tick = 0;
    uint16_t visible = 1;
    float values[10] = {320, 240, 0, 0, 1, 0, 1, 1, 1, 1};  // x, y, pivot, scale, rotation, colour
};

struct BgaSlotBytes {
    std::string name;  // up to 64 bytes; exactly 64 leaves no terminating zero
    std::vector<BgaKeyBytes> keys;
};

// A BGA file from a header and its slots.
inline std::vector<uint8_t> bga_file(int32_t bpm, int32_t track, int32_t strt, const std::vector<BgaSlotBytes>& slots) {
    std::vector<uint8_t> bytes = {'B', 'G', 'A', 0};
    append_u32(bytes, static_cast<uint32_t>(bpm));
    append_u32(bytes, static_cast<uint32_t>(track));
    append_u32(bytes, static_cast<uint32_t>(strt));
    for (const BgaSlotBytes& slot : slots) {
        size_t at = bytes.size();
        bytes.resize(at + 64, 0);
        std::memcpy(bytes.data() + at, slot.name.data(), slot.name.size() < 64 ? slot.name.size() : 64);
        append_u32(bytes, static_cast<uint32_t>(slot.keys.size()));
        for (const BgaKeyBytes& key : slot.keys) {
            bytes.push_back(static_cast<uint8_t>(key.tick));
            bytes.push_back(static_cast<uint8_t>(key.tick >> 8));
            bytes.push_back(static_cast<uint8_t>(key.visible));
            bytes.push_back(static_cast<uint8_t>(key.visible >> 8));
            for (float v : key.values) {
                bytes.resize(bytes.size() + 4);
                put_f32(bytes, bytes.size() - 4, v);
            }
        }
    }
    return bytes;
}

// `count` slots without names or keys, with `filled` put in at the given positions.
inline std::vector<BgaSlotBytes> bga_slots(size_t count, std::vector<std::pair<size_t, BgaSlotBytes>> filled = {}) {
    std::vector<BgaSlotBytes> slots(count);
    for (auto& [at, slot] : filled) slots[at] = slot;
    return slots;
}

}  // namespace kro::test
