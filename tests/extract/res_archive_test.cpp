// RES archive directories built byte by byte.

#include <gtest/gtest.h>

#include <string>

#include "extract/res_archive.h"

namespace kro::extract {
namespace {

// One 24-byte directory record: a 16-byte name, then size and offset as little-endian 32-bit
// words.
struct Member {
    std::string name;  // up to 16 bytes; shorter names are zero-padded
    uint32_t size;
    uint32_t offset;
};

void put_le32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// Writes a 16-byte header: the four magic bytes, four filler bytes, the member count and the data
// size. The records follow, then data_size bytes counting 0, 1, 2 and so on. The override_count
// flag lets the header count differ from the record list, even when the forced count is 0.
std::vector<uint8_t> archive(const std::vector<Member>& members, uint32_t data_size, uint32_t count_override = 0,
                             bool override_count = false) {
    std::vector<uint8_t> out = {'R', 'E', 'S', 0, 0xAA, 0xBB, 0xCC, 0xDD};
    put_le32(out, override_count ? count_override : uint32_t(members.size()));
    put_le32(out, data_size);
    for (const Member& m : members) {
        std::string name = m.name;
        // Pads a short name with zeros or cuts a long one to 16 bytes.
        name.resize(16, '\0');
        out.insert(out.end(), name.begin(), name.end());
        put_le32(out, m.size);
        put_le32(out, m.offset);
    }
    for (uint32_t i = 0; i < data_size; ++i) out.push_back(uint8_t(i));
    return out;
}

TEST(ResArchive, ListsMembersWithAbsoluteOffsets) {
    // Overlapping members, a repeated name, a gap and mixed case are all kept as stored.
    const auto bytes = archive({{"Intro.BGA", 10, 0}, {"a.spr", 4, 6}, {"a.spr", 0, 20}, {"pic.ptx", 5, 15}}, 20);
    const auto entries = parse_res(bytes);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 4u);
    // Stored offsets count from the data area; parse_res reports them from the file start, here 16
    // + 4 × 24 = 112.
    const uint64_t data_start = 16 + 24 * 4;
    EXPECT_EQ((*entries)[0].name, "Intro.BGA");
    EXPECT_EQ((*entries)[0].offset, data_start);
    EXPECT_EQ((*entries)[0].size, 10u);
    EXPECT_EQ((*entries)[1].name, "a.spr");
    EXPECT_EQ((*entries)[1].offset, data_start + 6);
    EXPECT_EQ((*entries)[2].offset, data_start + 20);
    EXPECT_EQ((*entries)[2].size, 0u);
    EXPECT_EQ((*entries)[3].offset, data_start + 15);
    EXPECT_EQ((*entries)[3].offset + (*entries)[3].size, bytes.size());
}

TEST(ResArchive, EmptyArchiveIsAnEmptyList) {
    const auto entries = parse_res(archive({}, 0));
    ASSERT_TRUE(entries.has_value());
    EXPECT_TRUE(entries->empty());
}

TEST(ResArchive, NameWithoutZeroByteKeepsAllSixteenBytes) {
    // The second name stops at its first zero byte; a full 16-byte name with no zero is kept
    // whole.
    const auto entries = parse_res(archive({{"ABCDEFGHIJKLMNOP", 1, 0}, {std::string("ab\0cd", 5), 1, 0}}, 1));
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ((*entries)[0].name, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ((*entries)[1].name, "ab");
}

TEST(ResArchive, RefusesMalformedArchives) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // 16 + 5 = 21 reaches one byte past a 20-byte data area.
    cases.push_back({"member reaches one byte past the data", archive({{"x", 5, 16}}, 20)});
    cases.push_back({"offset past the data", archive({{"x", 0, 21}}, 20)});
    cases.push_back({"one bad record among good ones", archive({{"a", 4, 0}, {"b", 21, 0}}, 20)});
    // 32-bit sums would wrap to small values; the bounds are 64-bit.
    cases.push_back({"offset + size wraps in 32 bits", archive({{"x", 0xFFFFFFF0u, 0x20}}, 20)});
    // 0x80000000 × 24 = 0xC00000000, whose low 32 bits are 0, so a 32-bit directory size would
    // look empty.
    cases.push_back({"count whose directory size wraps", archive({}, 0, 0x80000000u, true)});
    // Two records need 48 directory bytes, but only 24 + 1 bytes follow the header.
    cases.push_back({"count larger than the archive", archive({{"x", 1, 0}}, 1, 2, true)});
    std::vector<uint8_t> trailing = archive({{"x", 4, 0}}, 4);
    trailing.push_back(0);
    cases.push_back({"one trailing byte", trailing});
    std::vector<uint8_t> short_data = archive({{"x", 4, 0}}, 4);
    short_data.pop_back();
    cases.push_back({"data area one byte short", short_data});
    std::vector<uint8_t> magic = archive({}, 0);
    magic[3] = 'X';
    cases.push_back({"wrong magic", magic});
    cases.push_back({"shorter than the header", {'R', 'E', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    cases.push_back({"empty", {}});
    for (const Case& c : cases) EXPECT_FALSE(parse_res(c.bytes).has_value()) << c.what;
}

TEST(ResArchive, MemberEndingExactlyAtTheDataEndIsAccepted) {
    // 15 + 5 and 0 + 20 both end exactly at 20, so a member may end at the data end.
    const auto entries = parse_res(archive({{"x", 5, 15}, {"y", 20, 0}}, 20));
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->size(), 2u);
}

}  // namespace
}  // namespace kro::extract
