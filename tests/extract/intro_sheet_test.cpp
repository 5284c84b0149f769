// The intro sheet: 304 flat-coloured frames, each in its own cell, with red and blue exchanged and
// reduced to 5-6-5 levels.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "extract/intro_sheet.h"
#include "extract/ptx_decoder.h"
#include "extract/ptx_test_encoder.h"

namespace kro::extract {
namespace {

using test::CoefficientBlock;
using test::PlaneWriter;
using test::PtxPicture;

// A flat picture from three DC values; quality 200 makes the luminance sample 128 + dc exactly.
std::vector<uint8_t> flat_frame(int32_t y_dc, int32_t cb_dc, int32_t cr_dc, uint16_t wide = 20, uint16_t high = 15) {
    // Each block of each plane carries only its DC value; plane 0 is luminance and planes 1 and 2
    // are chroma. The default 20 by 15 blocks make the 160 by 120 frame that fills one sheet cell.
    PtxPicture picture;
    picture.blocks_wide = wide;
    picture.blocks_high = high;
    picture.quality = 200;
    const int32_t dcs[3] = {y_dc, cb_dc, cr_dc};
    for (int p = 0; p < 3; ++p) {
        picture.planes.emplace_back(p == 0 ? 0 : 1);
        CoefficientBlock block{};
        block[0] = dcs[p];
        for (int b = 0; b < wide * high; ++b) picture.planes.back().block(block);
    }
    return test::encode_ptx(picture);
}

// Writes value little-endian at byte at; out must already be long enough.
void put_le32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// The 1228-byte header holds "PTX", the frame count at 4, the data size D at 8 and a table of 304
// four-byte offsets at 12 (12 + 304 * 4 = 1228). Offsets count from the header's end, and the
// frames follow it back to back.
std::vector<uint8_t> animation(const std::vector<std::vector<uint8_t>>& frames) {
    std::vector<uint8_t> out(1228, 0);
    out[0] = 'P';
    out[1] = 'T';
    out[2] = 'X';
    put_le32(out, 4, uint32_t(frames.size()));
    uint32_t offset = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        put_le32(out, 12 + 4 * i, offset);
        out.insert(out.end(), frames[i].begin(), frames[i].end());
        offset += uint32_t(frames[i].size());
    }
    put_le32(out, 8, offset);
    return out;
}

// Frame i: a luminance step per column of the sheet and opposite chroma steps per row, so that
// all 304 colours stay apart after the 5-6-5 reduction.
std::vector<std::vector<uint8_t>> distinct_frames() {
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 304; ++i) {
        // Rows 0 to 18 of the sheet give chroma -45 to 45 in steps of 5; columns give luminance DC
        // -64 to 56 in steps of 8.
        const int32_t chroma = (i / 16) * 5 - 45;
        frames.push_back(flat_frame((i % 16) * 8 - 64, chroma, -chroma));
    }
    return frames;
}

using Rgb = std::tuple<uint8_t, uint8_t, uint8_t>;

Rgb pixel(const Image& image, int x, int y) {
    // Three bytes per pixel, rows stored one after another.
    const uint8_t* p = image.pixels.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 3;
    return {p[0], p[1], p[2]};
}

// 304 cells of 160 by 120, 16 across and 19 down, make a 2560 by 2280 sheet.
TEST(IntroSheet, EachFrameFillsItsCellSwappedAndReduced) {
    const auto frames = distinct_frames();
    const Image sheet = decode_ani_sheet(animation(frames));
    ASSERT_TRUE(sheet.ok);
    ASSERT_EQ(sheet.width, 2560);
    ASSERT_EQ(sheet.height, 2280);
    ASSERT_EQ(sheet.channels, 3);
    std::set<Rgb> seen;
    for (int i = 0; i < 304; ++i) {
        const Image frame = decode_ptx(frames[size_t(i)]);
        ASSERT_TRUE(frame.ok);
        const auto [r, g, b] = pixel(frame, 0, 0);
        // Red and blue are exchanged; 5-bit red and blue and 6-bit green have their top bits
        // repeated into the low bits: a blue of 0x0F gives 0x08 | 0 = 0x08, and a green of 0x0F
        // gives 0x0C | 0 = 0x0C.
        const Rgb expected = {uint8_t((b & 0xF8) | (b >> 5)), uint8_t((g & 0xFC) | (g >> 6)),
                              uint8_t((r & 0xF8) | (r >> 5))};
        seen.insert(expected);
        const int x0 = 160 * (i % 16), y0 = 120 * (i / 16);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                ASSERT_EQ(pixel(sheet, x0 + x, y0 + y), expected) << "frame " << i << " at " << x << "," << y;
    }
    EXPECT_EQ(seen.size(), 304u) << "the frames must be told apart for the placement to be checked";
}

TEST(IntroSheet, ReductionLevelsWorkedByHand) {
    struct Case {
        int32_t y_dc, cb_dc, cr_dc;
        Rgb decoded, stored;
    };
    // Luminance DC -113 gives samples of 0x0F, stored as 0x08, 0x0C, 0x08; decoded (255, 0, 4) is
    // exchanged to (4, 0, 255) and stored as (0, 0, 0xF8 | 7 = 0xFF).
    const Case cases[] = {
        {-113, 0, 0, {0x0F, 0x0F, 0x0F}, {0x08, 0x0C, 0x08}},
        {127, 0, 0, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}},
        // Chroma samples 87 and 255 (quality 200 gives chroma a step of 34 / 32): a near-pure red.
        {-51, -38, 127, {255, 0, 4}, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> frame = flat_frame(c.y_dc, c.cb_dc, c.cr_dc);
        ASSERT_EQ(pixel(decode_ptx(frame), 0, 0), c.decoded);
        const Image sheet = decode_ani_sheet(animation(std::vector<std::vector<uint8_t>>(304, frame)));
        ASSERT_TRUE(sheet.ok);
        EXPECT_EQ(pixel(sheet, 0, 0), c.stored);
        // The far corner lies in the last cell, so all 304 frames are checked, not only the first.
        EXPECT_EQ(pixel(sheet, 2559, 2279), c.stored);
    }
}

TEST(IntroSheet, RefusesMalformedAnimations) {
    const std::vector<uint8_t> frame = flat_frame(0, 0, 0);
    const std::vector<uint8_t> good = animation(std::vector<std::vector<uint8_t>>(304, frame));
    ASSERT_TRUE(decode_ani_sheet(good).ok);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    std::vector<uint8_t> bytes = good;
    bytes[2] = 'Y';
    cases.push_back({"magic", bytes});
    // One frame short of 304 is refused even though it is otherwise well formed.
    cases.push_back({"303 frames", animation(std::vector<std::vector<uint8_t>>(303, frame))});
    bytes = good;
    bytes.push_back(0);
    // The file must be exactly 1228 + D bytes long.
    cases.push_back({"one byte more than 1228 + D", bytes});
    // 1228 + 0xFFFFFFFF wraps to 1227 in 32 bits: the file must not pass as that long.
    bytes.assign(good.begin(), good.begin() + 1227);
    put_le32(bytes, 8, 0xFFFFFFFFu);
    cases.push_back({"declared size that wraps", bytes});
    bytes = good;
    // Pointing the last offset at D leaves that frame no bytes.
    put_le32(bytes, 12 + 4 * 303, uint32_t(good.size() - 1228));
    cases.push_back({"empty last frame", bytes});
    bytes = good;
    // Frame 10 starting at 0 comes before frame 9's start.
    put_le32(bytes, 12 + 4 * 10, 0);
    cases.push_back({"offsets out of order", bytes});
    bytes = good;
    put_le32(bytes, 12 + 4 * 5, 0x7FFFFFFF);
    cases.push_back({"offset past D", bytes});
    std::vector<std::vector<uint8_t>> frames(304, frame);
    // A 40 by 30 block frame is 320 by 240 and does not fit a cell.
    frames[100] = flat_frame(0, 0, 0, 40, 30);
    cases.push_back({"a 320 x 240 frame", animation(frames)});
    frames[100] = frame;
    frames[200][20] ^= 0xFF;  // a damaged code
    frames[200].resize(40);
    cases.push_back({"a frame that does not decode", animation(frames)});
    // Too short even to hold the count and size fields.
    cases.push_back({"11 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 11)});

    for (const Case& c : cases) {
        const Image sheet = decode_ani_sheet(c.bytes);
        EXPECT_FALSE(sheet.ok) << c.what;
        // A refused sheet carries no pixels at all, not a partly filled buffer.
        EXPECT_TRUE(sheet.pixels.empty()) << c.what;
    }
}

}  // namespace
}  // namespace kro::extract
