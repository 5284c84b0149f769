#pragma once
// Test fixture maker: raw 2,352-byte CD data sectors with a correct EDC and P/Q parity, written
// straight from the ECMA-130 definition (16-bit words, Reed-Solomon check equations) rather than
// from the reader's table walk, so that each can check the other.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kro::test {

struct Gf256 {
    std::array<uint8_t, 512> exp{};
    std::array<int, 256> log{};
    Gf256() {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[size_t(i)] = exp[size_t(i + 255)] = uint8_t(x);
            log[size_t(x)] = i;
            x <<= 1;
            if (x & 0x100) x ^= 0x11D;
        }
    }
    uint8_t mul(uint8_t a, uint8_t b) const {
        return (a == 0 || b == 0) ? 0 : exp[size_t(log[a] + log[b])];
    }
    uint8_t div(uint8_t a, uint8_t b) const { return a == 0 ? 0 : exp[size_t(log[a] + 255 - log[b])]; }
    uint8_t power_of_alpha(int n) const { return exp[size_t(n % 255)]; }
};

inline const Gf256& gf256() {
    static const Gf256 field;
    return field;
}

// CD EDC: reflected CRC-32 with polynomial 0xD8018001, initial value 0, no final xor.
inline uint32_t cd_edc(const uint8_t* data, size_t length) {
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xD8018001u : crc >> 1;
    }
    return crc;
}

// Parity of one codeword whose last two symbols are the parity: sum c_i = 0 and
// sum c_i * alpha^(n-1-i) = 0. `symbols` holds the n-2 data symbols.
inline void rs_parity(const std::vector<uint8_t>& symbols, uint8_t& first, uint8_t& second) {
    const Gf256& gf = gf256();
    const int n = int(symbols.size()) + 2;
    uint8_t s0 = 0;
    uint8_t s1 = 0;
    for (int i = 0; i < n - 2; ++i) {
        s0 ^= symbols[size_t(i)];
        s1 ^= gf.mul(symbols[size_t(i)], gf.power_of_alpha(n - 1 - i));
    }
    first = gf.div(uint8_t(s0 ^ s1), 3);  // alpha + 1
    second = uint8_t(s0 ^ first);
}

// Fills the P (bytes 0x81C-0x8C7) and Q (0x8C8-0x92F) parity of a raw sector. In mode 2 the
// four header bytes count as zeros.
inline void write_pq_parity(uint8_t* sector) {
    const bool mode2 = sector[15] == 2;
    auto byte_of_word = [&](int word, int plane) -> uint8_t {
        const int at = 12 + 2 * word + plane;
        return (mode2 && at < 16) ? 0 : sector[at];
    };
    std::vector<uint8_t> symbols;
    for (int plane = 0; plane < 2; ++plane) {
        for (int column = 0; column < 43; ++column) {  // P: 43 columns of 24 words + 2 parity
            symbols.clear();
            for (int row = 0; row < 24; ++row) symbols.push_back(byte_of_word(43 * row + column, plane));
            uint8_t p0 = 0, p1 = 0;
            rs_parity(symbols, p0, p1);
            sector[12 + 2 * (43 * 24 + column) + plane] = p0;
            sector[12 + 2 * (43 * 25 + column) + plane] = p1;
        }
    }
    for (int plane = 0; plane < 2; ++plane) {
        for (int diagonal = 0; diagonal < 26; ++diagonal) {  // Q: 26 diagonals of 43 words + 2 parity
            symbols.clear();
            for (int m = 0; m < 43; ++m) symbols.push_back(byte_of_word((44 * m + 43 * diagonal) % 1118, plane));
            uint8_t q0 = 0, q1 = 0;
            rs_parity(symbols, q0, q1);
            sector[12 + 2 * (1118 + diagonal) + plane] = q0;
            sector[12 + 2 * (1144 + diagonal) + plane] = q1;
        }
    }
}

inline uint8_t to_bcd(int value) { return uint8_t((value / 10) << 4 | (value % 10)); }

// One raw data sector at disc address `lba` holding 2,048 user bytes: mode 1, or mode 2 form 1.
inline void make_raw_sector(uint8_t* sector, int lba, int mode, const uint8_t* user) {
    for (int i = 0; i < 2352; ++i) sector[i] = 0;
    for (int i = 1; i < 11; ++i) sector[i] = 0xFF;
    const int address = lba + 150;
    sector[12] = to_bcd(address / 4500);
    sector[13] = to_bcd(address / 75 % 60);
    sector[14] = to_bcd(address % 75);
    sector[15] = uint8_t(mode);
    if (mode == 1) {
        for (int i = 0; i < 2048; ++i) sector[16 + i] = user[i];
        const uint32_t edc = cd_edc(sector, 0x810);
        for (int i = 0; i < 4; ++i) sector[0x810 + i] = uint8_t(edc >> (8 * i));
    } else {
        const uint8_t subheader[4] = {0, 0, 0x08, 0};  // form 1 data
        for (int i = 0; i < 4; ++i) sector[16 + i] = sector[20 + i] = subheader[i];
        for (int i = 0; i < 2048; ++i) sector[24 + i] = user[i];
        const uint32_t edc = cd_edc(sector + 16, 2056);
        for (int i = 0; i < 4; ++i) sector[2072 + i] = uint8_t(edc >> (8 * i));
    }
    write_pq_parity(sector);
}

// A raw track from 2,048-byte logical sectors, the first of which lies at disc address `first_lba`.
inline std::vector<uint8_t> make_raw_track(const std::vector<uint8_t>& cooked, int first_lba, int mode) {
    const size_t count = (cooked.size() + 2047) / 2048;
    std::vector<uint8_t> padded(cooked);
    padded.resize(count * 2048, 0);
    std::vector<uint8_t> raw(count * 2352);
    for (size_t i = 0; i < count; ++i) make_raw_sector(&raw[i * 2352], first_lba + int(i), mode, &padded[i * 2048]);
    return raw;
}

}  // namespace kro::test
