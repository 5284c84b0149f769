/*
 * Tests bga_to_json, which reads a file built by the bga_file and bga_slots fixtures and prints
 * one JSON document. The file holds bpm, track and strt header values, then a run of slots, each
 * with a name and its keys. For any file it refuses, bga_to_json returns an empty string. The
 * tests pin the exact text, which slot counts and byte lengths are accepted, how names are
 * escaped, how key times and channel values are computed and rounded, and which values make the
 * whole file fail.
 */
#include "extract/bga_converter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "play/document_fixtures.h"

namespace kro::extract {
namespace {

using test::bga_file;
using test::bga_slots;
using test::BgaKeyBytes;
using test::BgaSlotBytes;

// Defaults the source name so that tests which only check refusal can pass the bytes alone.
std::string convert(const std::vector<uint8_t>& bytes, std::string_view source = "song.bga") {
    return bga_to_json(bytes, source);
}

TEST(BgaConverter, WritesTheDocumentShape) {
    BgaKeyBytes key;  // tick 0, visible, at (320, 240), scale 1, white
    auto bytes = bga_file(120, 5, 0, bga_slots(40, {{0, BgaSlotBytes{"bg.tga", {key}}}}));
    EXPECT_EQ(convert(bytes, "SONG.BGA"),
              "{\"source\":\"SONG.BGA\",\"bpm\":120,\"track\":5,\"strt\":0,\"layers\":[{\"index\":0,\"name\":\"bg.tga\","
              "\"keys\":[{\"tick\":0,\"time_s\":0,\"visible\":1,\"x\":320,\"y\":240,\"pivot_x\":0,\"pivot_y\":0,"
              "\"scale\":1,\"rotation\":0,\"red\":1,\"green\":1,\"blue\":1,\"alpha\":1}]}]}");
}

TEST(BgaConverter, SlotCountAndTrailingBytes) {
    // When no slot has a name or keys, no layer is written, so "layers" stays an empty array.
    EXPECT_EQ(convert(bga_file(120, 5, 0, bga_slots(40)), "a"),
              "{\"source\":\"a\",\"bpm\":120,\"track\":5,\"strt\":0,\"layers\":[]}");
    // 40 and 50 slots both convert, while 39 and 51 are refused.
    EXPECT_NE(convert(bga_file(1, 2, 3, bga_slots(50))), "");
    EXPECT_EQ(convert(bga_file(1, 2, 3, bga_slots(39))), "");
    EXPECT_EQ(convert(bga_file(1, 2, 3, bga_slots(51))), "");

    auto trailing = bga_file(1, 2, 3, bga_slots(45));
    trailing.push_back(0);
    EXPECT_EQ(convert(trailing), "");  // a partial slot head
    // Even at the largest accepted count, one extra byte after the slots is refused rather than
    // ignored.
    auto after_fifty = bga_file(1, 2, 3, bga_slots(50));
    after_fifty.push_back(0);
    EXPECT_EQ(convert(after_fifty), "");
}

TEST(BgaConverter, RefusesTruncatedAndCorruptedFiles) {
    auto good = bga_file(1, 2, 3, bga_slots(40, {{3, BgaSlotBytes{"x", {BgaKeyBytes{}, BgaKeyBytes{}}}}}));
    ASSERT_NE(convert(good), "");
    // Every cut inside the file lands in the header, a slot head or a key.
    for (size_t size = 0; size < good.size(); ++size) {
        // Tries every prefix from zero bytes up to one byte short of the whole file; on failure
        // the size is printed to show which length slipped through.
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        ASSERT_EQ(convert(cut), "") << size;
    }
    auto bad_magic = good;
    // Changing a single byte near the start is enough for refusal, so the magic is checked before
    // any slot is used.
    bad_magic[3] = 'X';
    EXPECT_EQ(convert(bad_magic), "");
    // A key count that reaches past the end (and would overflow 32-bit arithmetic).
    auto huge_count = good;
    // Overwrites four bytes at offset 16 + 64 = 80 with the largest 32-bit value; the converter
    // must refuse the file rather than read past its end.
    test::put_u32(huge_count, 16 + 64, 0xFFFFFFFFu);
    EXPECT_EQ(convert(huge_count), "");
}

TEST(BgaConverter, LayersKeepTheirSlotNumbers) {
    BgaKeyBytes key;
    // Slot 8, between the two, has neither a name nor keys and is left out. Slot 9 is kept for its
    // key even though its name is empty. A slot becomes a layer when it has a name or at least one
    // key, and it keeps its slot number as "index".
    auto bytes = bga_file(1, 2, 3, bga_slots(40, {{7, BgaSlotBytes{"named", {}}}, {9, BgaSlotBytes{"", {key}}}}));
    std::string text = convert(bytes);
    EXPECT_NE(text.find("\"layers\":[{\"index\":7,\"name\":\"named\",\"keys\":[]},{\"index\":9,\"name\":\"\",\"keys\":[{"),
              std::string::npos)
        << text;
}

TEST(BgaConverter, NameBytes) {
    auto bytes = bga_file(1, 2, 3, bga_slots(40, {{0, BgaSlotBytes{"a\x1f\"b\\c", {}}}}));
    // The 0x1f control byte is dropped, while the double quote and the backslash are escaped.
    EXPECT_NE(convert(bytes).find("\"name\":\"a\\\"b\\\\c\""), std::string::npos);
    // A name that fills all 64 bytes has no terminating zero and is taken whole.
    std::string full(64, 'n');
    EXPECT_NE(convert(bga_file(1, 2, 3, bga_slots(40, {{0, BgaSlotBytes{full, {}}}}))).find("\"" + full + "\""),
              std::string::npos);
}

TEST(BgaConverter, KeyTimes) {
    struct Case {
        int32_t strt;
        uint16_t tick;
        const char* time;
    };
    // Each time_s is strt / 100 plus tick / 60, printed with at most six decimals and no trailing
    // zeros. For example, strt -250 with tick 60 gives -2.5 + 1 = -1.5, and tick 65535 gives
    // 1092.25.
    const Case cases[] = {
        {150, 30, "\"time_s\":2,"},        // 1.5 + 0.5
        {0, 1, "\"time_s\":0.016667,"},
        {-250, 60, "\"time_s\":-1.5,"},    // strt is signed here
        {0, 65535, "\"time_s\":1092.25,"},
    };
    for (const Case& c : cases) {
        BgaKeyBytes key;
        key.tick = c.tick;
        std::string text = convert(bga_file(1, 2, c.strt, bga_slots(40, {{0, BgaSlotBytes{"l", {key}}}})));
        EXPECT_NE(text.find(c.time), std::string::npos) << text;
    }
}

TEST(BgaConverter, ChannelValuesWithFiveDecimals) {
    BgaKeyBytes key;
    key.visible = 0;
    float values[10] = {-12.5f, 0.1f, 1e-6f, -1e-6f, 0.333333f, 359.99f, 0.5f, 1e30f, 2.0f, 0.0f};
    // The channels follow the document's order: x, y, pivot_x, pivot_y, scale, rotation, red,
    // green, blue, alpha.
    std::copy(values, values + 10, key.values);
    std::string text = convert(bga_file(1, 2, 3, bga_slots(40, {{0, BgaSlotBytes{"l", {key}}}})));
    // Values are rounded to five decimals. 1e-6 and -1e-6 both become 0 with no minus sign.
    // 359.99f is really the float 359.98999..., and 1e30f is written out as every integer digit of
    // the float, with no exponent.
    EXPECT_NE(text.find("\"visible\":0,\"x\":-12.5,\"y\":0.1,\"pivot_x\":0,\"pivot_y\":0,\"scale\":0.33333,"
                        "\"rotation\":359.98999,\"red\":0.5,\"green\":1000000015047466219876688855040,\"blue\":2,"
                        "\"alpha\":0}"),
              std::string::npos)
        << text;
}

TEST(BgaConverter, RefusesNonFiniteValues) {
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        // Channels 0 and 9 are the first (x) and the last (alpha). The bad key is the second in
        // its slot, so a good key read first does not save the file.
        for (int channel : {0, 9}) {
            BgaKeyBytes key;
            key.values[channel] = bad;
            EXPECT_EQ(convert(bga_file(1, 2, 3, bga_slots(40, {{5, BgaSlotBytes{"l", {BgaKeyBytes{}, key}}}}))), "");
        }
    }
}

}  // namespace
}  // namespace kro::extract
