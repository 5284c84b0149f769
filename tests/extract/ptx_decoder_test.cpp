// PTX pictures checked against libjpeg-turbo's fast integer IDCT on a baseline JPEG of the same
// coefficients, plus the cases where the format and JPEG part ways.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "extract/largest_allocation.h"
#include "extract/ptx_decoder.h"
#include "extract/ptx_tables.h"
#include "extract/ptx_test_encoder.h"

namespace kro::extract {
namespace {

using test::CoefficientBlock;
using test::PlaneWriter;
using test::PtxPicture;

// Sparse blocks with a wandering DC and a few AC terms, some far down the zig-zag. libjpeg keeps its
// IDCT intermediates in 16 bits for 8-bit samples where the format uses 32, so each block keeps the sum
// of |coefficient x dequantiser| (dequantiser < 8 x table value) within a budget where both agree.
CoefficientBlock random_block(std::mt19937& rng, int spread, int set, int quant_multiplier) {
    constexpr int64_t budget = 12000;
    const auto& table = test::standard_tables().quant[set];
    CoefficientBlock block{};
    block[0] = int32_t(rng() % 41) - 20;
    int64_t used = int64_t(std::abs(block[0])) * table[0] * quant_multiplier * 8;
    const int terms = int(rng() % 12);
    for (int i = 0; i < terms; ++i) {
        const size_t position = rng() % 63 + 1;
        const int32_t magnitude = int32_t(rng() % uint32_t(spread)) + 1;
        const int64_t cost = int64_t(magnitude) * table[position] * quant_multiplier * 8;
        if (block[position] != 0 || used + cost > budget) continue;
        used += cost;
        block[position] = rng() % 2 ? magnitude : -magnitude;
    }
    return block;
}

PtxPicture random_picture(uint32_t seed, uint16_t wide, uint16_t high, uint16_t type, int spread,
                          int quant_multiplier = 1) {
    std::mt19937 rng(seed);
    PtxPicture picture;
    picture.blocks_wide = wide;
    picture.blocks_high = high;
    picture.type = type;
    const int planes = type == 0x82 ? 4 : 3;
    const int sets[4] = {0, 1, 1, 0};
    for (int p = 0; p < planes; ++p) {
        PlaneWriter plane(sets[p]);
        for (int b = 0; b < wide * high; ++b) plane.block(random_block(rng, spread, sets[p], quant_multiplier));
        picture.planes.push_back(plane);
    }
    return picture;
}

// The three colour planes as a JPEG, decoded by the oracle.
Image oracle_colour(const PtxPicture& picture, int quant_multiplier) {
    PtxPicture colour = picture;
    colour.planes.erase(colour.planes.begin() + 3, colour.planes.end());
    return test::decode_jpeg_ifast(test::encode_jpeg(colour, quant_multiplier));
}

Image oracle_grey(const PlaneWriter& plane, const PtxPicture& picture, int quant_multiplier) {
    PtxPicture grey = picture;
    grey.planes = {plane};
    return test::decode_jpeg_ifast(test::encode_jpeg(grey, quant_multiplier));
}

void expect_same_colour(const Image& ours, const Image& oracle) {
    ASSERT_TRUE(ours.ok);
    ASSERT_TRUE(oracle.ok);
    ASSERT_EQ(ours.width, oracle.width);
    ASSERT_EQ(ours.height, oracle.height);
    const size_t pixels = size_t(ours.width) * size_t(ours.height);
    size_t mismatches = 0;
    for (size_t i = 0; i < pixels; ++i)
        for (size_t c = 0; c < 3; ++c)
            if (ours.pixels[i * size_t(ours.channels) + c] != oracle.pixels[i * 3 + c]) ++mismatches;
    EXPECT_EQ(mismatches, 0u);
}

TEST(PtxTables, MatchLibjpegStandardTables) {
    const test::StandardTables& standard = test::standard_tables();
    const PtxTables& ours = ptx_tables();
    HuffmanLut expected;
    for (int set = 0; set < 2; ++set) {
        build_huffman_lut(standard.dc_counts[set], standard.dc_values[set], expected);
        EXPECT_TRUE(expected == ours.dc[set]) << "DC set " << set;
        build_huffman_lut(standard.ac_counts[set], standard.ac_values[set], expected);
        EXPECT_TRUE(expected == ours.ac[set]) << "AC set " << set;
        EXPECT_EQ(standard.quant[set], ours.quant_base[set]) << "set " << set;
    }
    for (size_t k = 0; k < 64; ++k) EXPECT_EQ(ours.natural_order[k], standard.natural_order[k]) << k;
}

TEST(PtxTables, HuffmanLookupResolvesCodeAndLength) {
    // Lengths 1, 2, 2: codes 0, 10, 11.
    const std::array<uint8_t, 16> counts = {1, 2};
    const std::vector<uint8_t> values = {7, 8, 9};
    HuffmanLut lut;
    build_huffman_lut(counts, values, lut);
    EXPECT_EQ(lut[0x0000], 1 << 8 | 7);
    EXPECT_EQ(lut[0x7FFF], 1 << 8 | 7);
    EXPECT_EQ(lut[0x8000], 2 << 8 | 8);
    EXPECT_EQ(lut[0xBFFF], 2 << 8 | 8);
    EXPECT_EQ(lut[0xC000], 2 << 8 | 9);
    EXPECT_EQ(lut[0xFFFF], 2 << 8 | 9);
    // An incomplete code leaves the rest unassigned.
    const std::array<uint8_t, 16> short_counts = {0, 1};
    build_huffman_lut(short_counts, values, lut);
    EXPECT_EQ(lut[0x0000], 2 << 8 | 7);
    EXPECT_EQ(lut[0x4000], 0);
}

// Quality q scales the standard tables by 100 / q: qualities 100 and 50 agree with a JPEG whose tables
// hold the standard values times 1 or 2 (larger multiples no longer fit JPEG's 8-bit tables).
struct OracleCase {
    uint16_t quality;
    int quant_multiplier;
    uint16_t wide, high;
    int spread;
};

class PtxOracle : public ::testing::TestWithParam<OracleCase> {};

TEST_P(PtxOracle, ColourPictureMatchesLibjpeg) {
    const OracleCase c = GetParam();
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        PtxPicture picture = random_picture(seed, c.wide, c.high, 0x81, c.spread, c.quant_multiplier);
        picture.quality = c.quality;
        const Image ours = decode_ptx(test::encode_ptx(picture));
        ASSERT_EQ(ours.channels, 3);
        expect_same_colour(ours, oracle_colour(picture, c.quant_multiplier));
    }
}

TEST_P(PtxOracle, AlphaPlaneMatchesLibjpegGreyAndIsNotColourConverted) {
    const OracleCase c = GetParam();
    PtxPicture picture = random_picture(99, c.wide, c.high, 0x82, c.spread, c.quant_multiplier);
    picture.quality = c.quality;
    const Image ours = decode_ptx(test::encode_ptx(picture));
    ASSERT_TRUE(ours.ok);
    ASSERT_EQ(ours.channels, 4);
    expect_same_colour(ours, oracle_colour(picture, c.quant_multiplier));
    const Image alpha = oracle_grey(picture.planes[3], picture, c.quant_multiplier);
    ASSERT_TRUE(alpha.ok);
    const size_t pixels = size_t(ours.width) * size_t(ours.height);
    size_t mismatches = 0;
    for (size_t i = 0; i < pixels; ++i) mismatches += ours.pixels[i * 4 + 3] != alpha.pixels[i];
    EXPECT_EQ(mismatches, 0u);
}

INSTANTIATE_TEST_SUITE_P(Qualities, PtxOracle,
                         ::testing::Values(OracleCase{100, 1, 1, 1, 40}, OracleCase{100, 1, 5, 3, 200},
                                           OracleCase{50, 2, 4, 4, 60}, OracleCase{50, 2, 3, 2, 20},
                                           OracleCase{100, 1, 2, 2, 1000}));

TEST(PtxDecoder, ChromaOnlyBlockMatchesLibjpeg) {
    PtxPicture picture;
    picture.blocks_wide = 2;
    picture.planes = {PlaneWriter(0), PlaneWriter(1), PlaneWriter(1)};
    CoefficientBlock flat{}, cb{}, cr{};
    cb[0] = 12;
    cb[1] = -30;
    cb[9] = 17;
    cb[63] = 3;
    cr[8] = 25;
    cr[18] = -9;
    for (int b = 0; b < 2; ++b) {
        picture.planes[0].block(flat);
        picture.planes[1].block(cb);
        picture.planes[2].block(cr);
    }
    expect_same_colour(decode_ptx(test::encode_ptx(picture)), oracle_colour(picture, 1));
}

// Flat pictures (DC only) at qualities whose tables have no JPEG equivalent:
// sample = 128 + ((dc x q) >> 5), q = (aan x base x 100 / quality + 2048) >> 12, worked by hand.
TEST(PtxDecoder, QualityScalingMatchesHandComputedValues) {
    struct Case {
        uint16_t quality;
        int32_t y_dc, cb_dc;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {300, 0, 0, 128, 128, 128},    // the flat grey of a stream of zero DCs
        {300, 10, 0, 134, 134, 134},   // q = 21: 210 >> 5 = 6
        {300, -10, 0, 121, 121, 121},  // -210 >> 5 = -7 (rounds down)
        {3, 1, 0, 194, 194, 194},      // q = 2133: 2133 >> 5 = 66
        {3, -1, 0, 61, 61, 61},        // -2133 >> 5 = -67
        {300, 0, 10, 128, 126, 140},   // chroma q = 23: Cb = 135, G = 128 - 2, B = 128 + 12
    };
    for (const Case& c : cases) {
        PtxPicture picture;
        picture.quality = c.quality;
        picture.planes = {PlaneWriter(0), PlaneWriter(1), PlaneWriter(1)};
        CoefficientBlock y{}, cb{}, cr{};
        y[0] = c.y_dc;
        cb[0] = c.cb_dc;
        picture.planes[0].block(y);
        picture.planes[1].block(cb);
        picture.planes[2].block(cr);
        const Image image = decode_ptx(test::encode_ptx(picture));
        ASSERT_TRUE(image.ok);
        ASSERT_EQ(image.width, 8);
        ASSERT_EQ(image.height, 8);
        for (size_t i = 0; i < 64; ++i) {
            ASSERT_EQ(image.pixels[i * 3], c.r) << "quality " << c.quality << " pixel " << i;
            ASSERT_EQ(image.pixels[i * 3 + 1], c.g) << "quality " << c.quality << " pixel " << i;
            ASSERT_EQ(image.pixels[i * 3 + 2], c.b) << "quality " << c.quality << " pixel " << i;
        }
    }
}

// A luminance block whose positions 1..47 are coded, followed by a ZRL at k = 48 or 49.
PtxPicture zero_run_at(int k) {
    PtxPicture picture;
    picture.planes = {PlaneWriter(0), PlaneWriter(1), PlaneWriter(1)};
    picture.planes[0].dc_difference(5);
    for (int i = 1; i < k; ++i) picture.planes[0].ac(0, i % 2 ? 1 : -1);
    picture.planes[0].zero_run_16();
    if (k < 48) picture.planes[0].end_of_block();
    for (int p = 1; p < 3; ++p) picture.planes[p].block(CoefficientBlock{});
    return picture;
}

TEST(PtxDecoder, ZeroRunMayReachTheLastPositionButNotPassIt) {
    const PtxPicture last_allowed = zero_run_at(48);
    expect_same_colour(decode_ptx(test::encode_ptx(last_allowed)), oracle_colour(last_allowed, 1));
    EXPECT_FALSE(decode_ptx(test::encode_ptx(zero_run_at(49))).ok);
}

std::vector<uint8_t> header(uint16_t wide, uint16_t high, uint16_t type, uint16_t quality) {
    PtxPicture picture;
    picture.blocks_wide = wide;
    picture.blocks_high = high;
    picture.type = type;
    picture.quality = quality;
    return test::encode_ptx(picture);
}

TEST(PtxDecoder, RefusesBadHeaders) {
    const std::vector<uint8_t> good = test::encode_ptx(random_picture(7, 1, 1, 0x81, 10));
    ASSERT_TRUE(decode_ptx(good).ok);
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    const Case cases[] = {{"magic", 1, 'Q'},   {"magic zero", 3, ' '},      {"version", 5, 0x02},
                          {"width 0", 6, 0},   {"height 0", 8, 0},          {"type 0x80", 10, 0x80},
                          {"type 0x83", 10, 0x83}, {"type high byte", 11, 1}, {"quality 0", 12, 0}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.offset] = c.value;
        EXPECT_FALSE(decode_ptx(bad).ok) << c.what;
    }
    EXPECT_FALSE(decode_ptx(good.data(), 15).ok);
    EXPECT_FALSE(decode_ptx(nullptr, 0).ok);
}

TEST(PtxDecoder, FailedDecodeLeavesAnAllZeroImage) {
    const Image image = decode_ptx(header(1, 1, 0x80, 100));
    EXPECT_FALSE(image.ok);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.channels, 0);
    EXPECT_TRUE(image.pixels.empty());
}

TEST(PtxDecoder, RefusesSizesTheDataCannotFill) {
    // A 16-byte header that asks for 65,535 x 65,535 blocks must not reach the allocator.
    EXPECT_FALSE(decode_ptx(header(0xFFFF, 0xFFFF, 0x82, 100)).ok);
    std::vector<uint8_t> short_data = header(1000, 1000, 0x81, 100);
    short_data.resize(short_data.size() + 100, 0);
    EXPECT_FALSE(decode_ptx(short_data).ok);
}

TEST(PtxDecoder, MemoryFollowsTheDataNotTheHeader) {
    // 2,048 x 2,048 blocks pass the size guard with 6.5 MB behind them, but the codes are invalid:
    // refused without sizing three 268 MB sample planes first.
    std::vector<uint8_t> bytes = header(2048, 2048, 0x81, 100);
    bytes.resize(bytes.size() + 6'500'000, 0xFF);
    kro::test::watch_allocations();
    const Image image = decode_ptx(bytes);
    const size_t largest = kro::test::largest_allocation();
    EXPECT_FALSE(image.ok);
    EXPECT_LT(largest, 2 * bytes.size());

    // Valid blocks followed by invalid codes: the rows decoded so far are all that was allocated.
    PtxPicture picture;
    picture.blocks_wide = 64;
    picture.blocks_high = 64;
    picture.planes = {PlaneWriter(0), PlaneWriter(1), PlaneWriter(1)};
    for (int b = 0; b < 64 * 4; ++b) {  // four rows of blocks
        picture.planes[0].dc_difference(b % 5 - 2);
        picture.planes[0].end_of_block();
    }
    picture.planes[0].raw_bits(0xFFFF, 16);
    std::vector<uint8_t> partial = test::encode_ptx(picture);
    partial.resize(partial.size() + 64 * 64 * 3, 0xFF);
    kro::test::watch_allocations();
    EXPECT_FALSE(decode_ptx(partial).ok);
    EXPECT_LT(kro::test::largest_allocation(), size_t(64 * 64) * 64);  // less than one of the three planes
}

TEST(PtxDecoder, RefusesCodesOutsideTheTables) {
    // All ones: neither the DC nor the AC luminance table has such a code.
    std::vector<uint8_t> bytes = header(1, 1, 0x81, 100);
    bytes.resize(bytes.size() + 64, 0xFF);
    EXPECT_FALSE(decode_ptx(bytes).ok);

    PtxPicture picture;
    picture.planes = {PlaneWriter(0), PlaneWriter(1), PlaneWriter(1)};
    picture.planes[0].dc_difference(3);
    picture.planes[0].raw_bits(0xFFFF, 16);  // not an AC code
    EXPECT_FALSE(decode_ptx(test::encode_ptx(picture)).ok);
}

TEST(PtxDecoder, TruncatedDataFailsWithoutReadingPastTheBuffer) {
    const PtxPicture picture = random_picture(5, 4, 3, 0x82, 300);
    const std::vector<uint8_t> full = test::encode_ptx(picture);
    ASSERT_TRUE(decode_ptx(full).ok);
    // Every prefix is read safely (the sanitizer build checks the reads); half a file cannot decode.
    for (size_t length = 0; length < full.size(); ++length) {
        const std::vector<uint8_t> prefix(full.begin(), full.begin() + std::ptrdiff_t(length));
        const Image image = decode_ptx(prefix);
        if (length <= full.size() / 2) {
            EXPECT_FALSE(image.ok) << length;
        }
    }
}

TEST(PtxDecoder, FailsAfterALastBlockThatRunsPastTheEnd) {
    // The last block is long; cutting its final bytes lets the zero tail complete it, but the bit
    // position then lies beyond the input.
    PtxPicture picture;
    picture.planes = {PlaneWriter(0), PlaneWriter(1), PlaneWriter(1)};
    picture.planes[0].block(CoefficientBlock{});
    picture.planes[1].block(CoefficientBlock{});
    CoefficientBlock busy{};
    for (size_t i = 1; i < 64; ++i) busy[i] = 300;
    picture.planes[2].block(busy);
    const std::vector<uint8_t> full = test::encode_ptx(picture);
    ASSERT_TRUE(decode_ptx(full).ok);
    EXPECT_FALSE(decode_ptx(full.data(), full.size() - 8).ok);
}

TEST(PtxDecoder, ExtremeCoefficientsWrapWithoutUndefinedBehaviour) {
    // DC differences of +2047 accumulate past what 32 bits hold once multiplied by the quality-1 table.
    PtxPicture picture;
    picture.blocks_wide = 255;
    picture.quality = 1;
    picture.type = 0x82;
    picture.planes = {PlaneWriter(0), PlaneWriter(1), PlaneWriter(1), PlaneWriter(0)};
    for (PlaneWriter& plane : picture.planes) {
        for (int b = 0; b < 255; ++b) {
            plane.dc_difference(2047);
            for (int k = 1; k < 64; ++k) plane.ac(0, k % 2 ? 1023 : -1023);
        }
    }
    const Image image = decode_ptx(test::encode_ptx(picture));
    EXPECT_TRUE(image.ok);
    EXPECT_EQ(image.width, 255 * 8);
}

}  // namespace
}  // namespace kro::extract
