/*
 * Tests chart_to_json, which turns an StfFile fixture's bytes into a JSON document, or into an
 * empty string for any file it refuses. The bytes hold bpm, rows per beat, CD track and strt, then
 * 2,048 rows of 14 bytes. Each step carries its row's first 13 characters, split into pad_left
 * (5), pad_right (5) and extra (3). Times come from row_seconds = 60 / (bpm × rows_per_beat) and
 * first_row_time_s = strt / 100 + 0.035.
 */
#include "extract/chart_converter.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "json/json_value.h"
#include "play/document_fixtures.h"

namespace kro::extract {
namespace {

using test::StfFile;

TEST(ChartConverter, WritesTheDocumentShape) {
    // 60 / (150 × 4) gives row_seconds 0.1, and strt 150 gives first_row_time_s 1.5 + 0.035 =
    // 1.535. Row 8 therefore lands at 8 × 0.1 + 1.535 = 2.335.
    StfFile stf(150.0f, 4, 12, 150);
    stf.set_row(8, "0010010000001");
    stf.set_row(9, "0000000000100");  // only an extra character
    EXPECT_EQ(chart_to_json(stf.bytes, "SONG_1.STF"),
              "{\"source\":\"SONG_1.STF\",\"bpm\":150,\"rows_per_beat\":4,\"cd_track\":12,\"strt\":150,"
              "\"first_row_time_s\":1.535,\"row_seconds\":0.1,\"steps\":["
              "{\"row\":8,\"time_s\":2.335,\"pad_left\":\"00100\",\"pad_right\":\"10000\",\"extra\":\"001\"},"
              "{\"row\":9,\"time_s\":2.435,\"pad_left\":\"00000\",\"pad_right\":\"00000\",\"extra\":\"100\"}]}");
}

TEST(ChartConverter, EmptyChartAndRowTimes) {
    // 60 / (3 × 123.4567) is 0.16200..., which prints at five decimals, with trailing zeros
    // dropped, as 0.162.
    StfFile stf(123.4567f, 3, 1, 0);
    EXPECT_EQ(chart_to_json(stf.bytes, "x"),
              "{\"source\":\"x\",\"bpm\":123.4567,\"rows_per_beat\":3,\"cd_track\":1,\"strt\":0,"
              "\"first_row_time_s\":0.035,\"row_seconds\":0.162,\"steps\":[]}");
    stf.set_row(2047, "1000000000000");
    // 2047 x 60 / (3 x 123.45670318603516) + 0.035, from the unrounded row length.
    EXPECT_NE(chart_to_json(stf.bytes, "x").find("{\"row\":2047,\"time_s\":331.649234,"), std::string::npos)
        << chart_to_json(stf.bytes, "x");
}

TEST(ChartConverter, RefusesMalformedFiles) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float bpm;
        uint32_t rows_per_beat;
        uint32_t cd_track;
        uint32_t strt;
    };
    // These cases set the accepted limits. bpm must be finite, above 0 and at most 10000, and rows
    // per beat must be nonzero. The three integer fields must be at most 0x7FFFFFFF. In the
    // "prints as 0" case, 60 / (10000 × 2147483647) is about 2.8e-12, which rounds to 0 at five
    // decimals.
    const Case cases[] = {
        {"bpm 0", 0.0f, 4, 1, 0},
        {"negative bpm", -120.0f, 4, 1, 0},
        {"NaN bpm", nan, 4, 1, 0},
        {"infinite bpm", inf, 4, 1, 0},
        {"bpm beyond the reader's limit", 10000.5f, 4, 1, 0},
        {"no rows per beat", 120.0f, 0, 1, 0},
        {"a row step that prints as 0", 10000.0f, 0x7FFFFFFFu, 1, 0},
        {"rows per beat beyond int32", 120.0f, 0x80000000u, 1, 0},
        {"track beyond int32", 120.0f, 4, 0x80000000u, 0},
        {"strt beyond int32", 120.0f, 4, 1, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        StfFile stf(c.bpm, c.rows_per_beat, c.cd_track, c.strt);
        EXPECT_EQ(chart_to_json(stf.bytes, "x"), "") << c.what;
    }
    // The largest accepted values together: bpm 10000 with one row per beat gives a row length of
    // 0.006.
    StfFile limits(10000.0f, 1, 0x7FFFFFFFu, 0x7FFFFFFFu);
    EXPECT_NE(chart_to_json(limits.bytes, "x"), "");

    StfFile stf(120.0f, 4, 1, 0);
    // The file length must match exactly: one byte short, one byte extra and no bytes at all are
    // each refused.
    std::vector<uint8_t> shorter(stf.bytes.begin(), stf.bytes.end() - 1);
    std::vector<uint8_t> longer = stf.bytes;
    longer.push_back('0');
    EXPECT_EQ(chart_to_json(shorter, "x"), "");
    EXPECT_EQ(chart_to_json(longer, "x"), "");
    EXPECT_EQ(chart_to_json({}, "x"), "");
}

TEST(ChartConverter, RowBytes) {
    struct Case {
        const char* what;
        std::string chars;  // 13 characters of row 5
        bool ok;
    };
    // Every byte value in the 13 characters is accepted, NUL included. Control bytes here are
    // escaped and kept, unlike the 0x01 byte dropped from a source name.
    const Case cases[] = {
        {"last extra character", "0000000000001", true},
        {"other printable bytes", "02x0A00000/~0", true},
        {"a double quote", "0000\"00000000", true},
        {"a backslash", "00000000\\0000", true},
        {"a control byte", std::string("0000000000\x1f" "00", 13), true},
        {"a NUL character", std::string("1000000000\0" "00", 13), true},
        {"NUL in every character", std::string(13, '\0'), true},
    };
    for (const Case& c : cases) {
        StfFile stf(120.0f, 4, 1, 0);
        stf.set_row(5, c.chars);
        const std::string text = chart_to_json(stf.bytes, "x");
        EXPECT_EQ(text.empty(), !c.ok) << c.what;
        if (text.empty()) continue;
        // Whatever the bytes, the document is JSON and gives them back unchanged.
        const std::optional<JsonValue> doc = parse_json(text);
        ASSERT_TRUE(doc) << c.what;
        const JsonValue& step = json_member(*doc, "steps")->items.at(0);
        EXPECT_EQ(json_member(step, "pad_left")->text + json_member(step, "pad_right")->text +
                      json_member(step, "extra")->text,
                  c.chars)
            << c.what;
    }
    // The fourteenth byte must be 0 in every row, even an empty one after good rows.
    StfFile stf(120.0f, 4, 1, 0);
    stf.set_row(0, "1000000000000");
    // row_at gives the offset of a row's bytes. Setting byte 13 of the last row to 1 must fail the
    // whole file, even though only row 0 holds steps.
    stf.bytes[StfFile::row_at(2047) + 13] = 1;
    EXPECT_EQ(chart_to_json(stf.bytes, "x"), "");
}

}  // namespace
}  // namespace kro::extract
