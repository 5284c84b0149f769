// Checksums and sector parity against references the reader does not share.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "chd/cd_ecc.h"
#include "chd/crc16.h"
#include "chd/test_cd_sectors.h"

namespace kro {
namespace {

TEST(Crc16, MatchesTheStandardCheckValues) {
    const char* text = "123456789";
    // 0x29B1 is the well-known CRC-16/CCITT-FALSE check value over the nine ASCII digits, and
    // empty input leaves the initial 0xFFFF untouched.
    EXPECT_EQ(crc16_ccitt(reinterpret_cast<const uint8_t*>(text), 9), 0x29B1);
    EXPECT_EQ(crc16_ccitt(nullptr, 0), 0xFFFF);
    // The four-bytes-at-a-time path and the byte tail must agree on every split.
    std::vector<uint8_t> data(37);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 37 + 11);
    for (size_t length = 0; length <= data.size(); ++length) {
        uint16_t slow = 0xFFFF;
        for (size_t i = 0; i < length; ++i) {
            slow ^= uint16_t(data[i] << 8);
            // Bit-at-a-time reference: polynomial 0x1021, most significant bit first, start
            // 0xFFFF. Lengths 0 through 37 cover every remainder modulo 4.
            for (int bit = 0; bit < 8; ++bit) slow = uint16_t((slow & 0x8000) ? (slow << 1) ^ 0x1021 : slow << 1);
        }
        EXPECT_EQ(crc16_ccitt(data.data(), length), slow) << length;
    }
}

TEST(CdEcc, RebuildsStrippedSyncAndParityOfModeOneAndModeTwoSectors) {
    std::mt19937 random(7);
    for (int mode : {1, 2}) {
        // Spread of addresses; 330000 plus the 150-frame offset reaches minute 73, exercising
        // larger BCD minute fields.
        for (int lba : {0, 16, 4499, 330000}) {
            uint8_t user[2048];
            for (uint8_t& b : user) b = uint8_t(random());
            uint8_t sector[2352];
            test::make_raw_sector(sector, lba, mode, user);
            uint8_t stripped[2352];
            std::memcpy(stripped, sector, sizeof sector);
            std::memset(stripped, 0, 12);
            // Zeroes the P and Q parity (0x81C up to the 2,352-byte end) but keeps the header and
            // EDC, so the restore must rebuild exactly the cleared bytes.
            std::memset(stripped + 0x81C, 0, 0x930 - 0x81C);
            cd_restore_sync_and_ecc(stripped);
            EXPECT_EQ(std::memcmp(stripped, sector, sizeof sector), 0) << "mode " << mode << " lba " << lba;
        }
    }
}

}  // namespace
}  // namespace kro
