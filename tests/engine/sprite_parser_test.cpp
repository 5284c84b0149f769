// Sprite-definition text: keywords, frames, and numbers read the same everywhere.

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <string>

#include "engine/assets/sprite_sheet.h"

namespace kro {
namespace {

TEST(SpriteParser, PatternAndFrame) {
    const SpriteSheet sheet = parse_sprite("TYPE PATTERN 0 4 2\nT tile.tga 0 0 64 64 0 0 64 64");
    EXPECT_EQ(sheet.type, sprite_type_pattern);
    EXPECT_EQ(sheet.pattern, (std::array<int32_t, 3>{0, 4, 2}));
    ASSERT_EQ(sheet.frames.size(), 1u);
    const SpriteFrame& f = sheet.frames[0];
    EXPECT_EQ(f.image, "tile.tga");
    // Copying the eight floats into one array lets a single loop compare them, and streaming i
    // names the field that differs, such as 6 for source_x1.
    const float fields[8] = {f.x, f.y, f.w, f.h, f.source_x0, f.source_y0, f.source_x1, f.source_y1};
    const float expected[8] = {0, 0, 64, 64, 0, 0, 64, 64};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(fields[i], expected[i]) << i;
}

TEST(SpriteParser, EdgeCases) {
    struct Case {
        const char* what;
        std::string text;
        int32_t type;
        std::array<int32_t, 3> pattern;
        size_t frames;
    };
    // Each case gives the type, pattern and frame count its text should yield. A T line needs ten
    // tokens, so nine add no frame. The NUL case passes its length, 30, so the string keeps the
    // bytes after the NUL and "ANI\0X" stays one unknown type word.
    const Case cases[] = {
        {"empty text", "", 0, {0, 0, 0}, 0},
        {"a T line with nine tokens adds no frame", "T a.tga 0 0 1 1 0 0 1", 0, {0, 0, 0}, 0},
        {"keywords in lower case", "type ani\nt a.tga 0 0 1 1 0 0 1 1", 1, {0, 0, 0}, 1},
        {"TYPE alone resets the type", "TYPE ANI\nTYPE", 0, {0, 0, 0}, 0},
        {"TYPE PATTERN 3", "TYPE PATTERN 3", 2, {3, 0, 0}, 0},
        {"only PATTERN touches the pattern", "TYPE PATTERN 1 2 3\nTYPE ANI", 1, {1, 2, 3}, 0},
        {"an unknown type word is plain", "TYPE ANI\nTYPE SPIN", 0, {0, 0, 0}, 0},
        {"extra tokens after the tenth are ignored", "T a 1 2 3 4 5 6 7 8 9 10", 0, {0, 0, 0}, 1},
        {"CRLF, tabs, blank lines and the last line without line feed",
         "\r\n\t\r\nTYPE\tANI\r\n\r\nT a 0 0 1 1 0 0 1 1\r\n  T b 0 0 1 1 0 0 1 1", 1, {0, 0, 0}, 2},
        {"other keywords are skipped", "FRAME a 0 0 1 1 0 0 1 1\nTT a 0 0 1 1 0 0 1 1\n# T", 0, {0, 0, 0}, 0},
        {"vertical tab is not a separator", "T\va 0 0 1 1 0 0 1 1", 0, {0, 0, 0}, 0},
        {"a NUL byte is part of a token", std::string("TYPE ANI\0X\nT a 0 0 1 1 0 0 1 1", 30), 0, {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags every failure in this iteration with the case's description.
        SCOPED_TRACE(c.what);
        const SpriteSheet sheet = parse_sprite(c.text);
        EXPECT_EQ(sheet.type, c.type);
        EXPECT_EQ(sheet.pattern, c.pattern);
        EXPECT_EQ(sheet.frames.size(), c.frames);
    }
}

// A lower-case t, a backslash path with mixed case, negative and fractional numbers and a trailing
// line feed still give one frame whose name is untouched.
TEST(SpriteParser, FrameImageNameIsKeptAsWritten) {
    const SpriteSheet sheet = parse_sprite("t Dir\\Big.TGA -1.5 2.25 10 -4 16 0 0 16\n");
    ASSERT_EQ(sheet.frames.size(), 1u);
    EXPECT_EQ(sheet.frames[0].image, "Dir\\Big.TGA");
    EXPECT_EQ(sheet.frames[0].x, -1.5f);
    EXPECT_EQ(sheet.frames[0].y, 2.25f);
    EXPECT_EQ(sheet.frames[0].h, -4.0f);
    EXPECT_EQ(sheet.frames[0].source_x0, 16.0f);
}

// Reading stops at the first non-digit and out-of-range values clamp: "2147483648" gives INT32_MAX
// and "-2147483649" gives INT32_MIN. A leading vertical tab and form feed are skipped, while hex,
// a second sign or no digits give 0.
TEST(SpriteParser, IntegersSaturateToInt32) {
    struct Case {
        std::string_view token;
        int32_t value;
    };
    const Case cases[] = {
        {"42", 42},          {"-17", -17},          {"+8", 8},
        {"12abc", 12},       {"abc", 0},            {"-", 0},
        {"", 0},             {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"-2147483649", INT32_MIN}, {"99999999999999999999999", INT32_MAX},
        {"\v\f7", 7},        {"3.9", 3},            {"0x10", 0},
        {"+-3", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(read_sprite_int(c.token), c.value) << '"' << c.token << '"';
}

// Only plain decimal with an optional exponent is read, so "0x10", "inf" and "nan" give 0. A bare
// "e" or "e+" is dropped ("2e+" is 2), and reading stops at a comma. Overflow clamps to plus or
// minus FLT_MAX, and "1e-400" underflows to 0.
TEST(SpriteParser, FloatsInPlainDecimalOnly) {
    struct Case {
        std::string_view token;
        float value;
    };
    const Case cases[] = {
        {"12", 12.0f},    {"-0.5", -0.5f},   {"+2.25", 2.25f}, {"3.", 3.0f},      {".25", 0.25f},
        {"1e3", 1000.0f}, {"1E-2", 0.01f},   {"2e", 2.0f},     {"2e+", 2.0f},     {"7px", 7.0f},
        {".", 0.0f},      {"-.", 0.0f},      {"abc", 0.0f},    {"", 0.0f},        {"0x10", 0.0f},
        {"inf", 0.0f},    {"nan", 0.0f},     {"-infinity", 0.0f}, {"1,5", 1.0f},  {"1e400", FLT_MAX},
        {"-1e400", -FLT_MAX}, {"1e39", FLT_MAX}, {"1e-400", 0.0f}, {"0.000", 0.0f},
        {"00012.5", 12.5f}, {"1e99999999999999999999", FLT_MAX}, {"0e99999999999", 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(read_sprite_float(c.token), c.value) << '"' << c.token << '"';
}

TEST(SpriteParser, FloatsAgreeWithTheCRuntimeInTheCLocale) {
    // The C runtime's strtod, in the "C" locale the tests run in, is the reference for decimal text.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // The tokens sit at the edges of float range and precision, e.g. "16777217" is one above 2^24
    // and cannot be held exactly as a float, and "1e-45" is subnormal.
    const char* tokens[] = {"0.1",   "123.456", "-7.875e-3", "3.4028234e38", "1.17549435e-38", "0.30000000000000004",
                            "16777217", "9.999999e-5", "640.5", "-0.0", "2.5e+10", "1e-45"};
    for (const char* token : tokens) {
        // The reference is strtod's double cast to float, and EXPECT_EQ on floats is exact, so the
        // parser must match that rounded result bit for bit.
        const float reference = static_cast<float>(std::strtod(token, nullptr));
        EXPECT_EQ(read_sprite_float(token), reference) << token;
    }
}

}  // namespace
}  // namespace kro
