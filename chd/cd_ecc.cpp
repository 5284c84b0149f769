#include "chd/cd_ecc.h"

#include <array>
#include <cstddef>

namespace kro {
namespace {

// GF(2^8) with polynomial 0x11D: times_two[i] = i * 2, and divide_by_three[i ^ times_two[i]] = i.
struct EccTables {
    std::array<uint8_t, 256> times_two{};
    std::array<uint8_t, 256> divide_by_three{};
    EccTables() {
        for (int i = 0; i < 256; ++i) {
            const int doubled = ((i << 1) ^ ((i & 0x80) ? 0x11D : 0)) & 0xFF;
            times_two[size_t(i)] = uint8_t(doubled);
            divide_by_three[size_t(i ^ doubled)] = uint8_t(i);
        }
    }
};

const EccTables& ecc_tables() {
    static const EccTables tables;
    return tables;
}

constexpr uint8_t sync_pattern[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

// One parity set (P or Q): `count` codewords of `steps` bytes each, taken from the sector
// starting after the sync, `inc` bytes apart with wrap-around.
void compute_parity(uint8_t* sector, int count, int steps, int mult, int inc, int destination) {
    const EccTables& t = ecc_tables();
    const bool mode2 = sector[15] == 2;
    const int wrap = count * steps;
    for (int major = 0; major < count; ++major) {
        int index = (major >> 1) * mult + (major & 1);
        uint8_t a = 0;
        uint8_t b = 0;
        for (int step = 0; step < steps; ++step) {
            const uint8_t value = (mode2 && index < 4) ? 0 : sector[12 + index];
            a ^= value;
            b ^= value;
            a = t.times_two[a];
            index += inc;
            if (index >= wrap) index -= wrap;
        }
        a = t.divide_by_three[uint8_t(t.times_two[a] ^ b)];
        sector[destination + major] = a;
        sector[destination + count + major] = uint8_t(a ^ b);
    }
}

}  // namespace

void cd_restore_sync_and_ecc(uint8_t* sector) {
    for (int i = 0; i < 12; ++i) sector[i] = sync_pattern[i];
    compute_parity(sector, 86, 24, 2, 86, 0x81C);  // P first: Q covers it
    compute_parity(sector, 52, 43, 86, 88, 0x8C8);
}

}  // namespace kro
