#include "extract/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "json/json_value.h"

namespace kro::extract {
namespace {

std::string number(double value, int decimals) {
    std::string text = "x";
    append_number(text, value, decimals);
    return text.substr(1);  // the appender must not touch what was there
}

TEST(AppendNumber, FormatsTable) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {1.5, 6, "1.5"},
        {2.0, 6, "2"},
        {-0.000001, 5, "0"},
        {-0.0, 5, "0"},
        {0.0, 6, "0"},
        {-1.25, 5, "-1.25"},
        {0.1, 6, "0.1"},
        {2.335, 6, "2.335"},
        {123.456789, 4, "123.4568"},
        {0.0000049, 5, "0"},
        {0.0000051, 5, "0.00001"},
        {100.0, 4, "100"},     // zeros before the point stay
        {10.0, 0, "10"},       // no point: nothing is trimmed
        {2.5, 0, "2"},         // exact ties round to even, as "%.0f" does
        {3.5, 0, "4"},
        {1e20, 6, "100000000000000000000"},
        {-3.4028234663852886e38, 5, "-340282346638528859811704183484516925440"},
        {std::numeric_limits<double>::infinity(), 6, "inf"},
        {-std::numeric_limits<double>::infinity(), 6, "-inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
    }
}

TEST(AppendNumber, WidestDoubleIsWrittenWhole) {
    std::string text = number(std::numeric_limits<double>::max(), 6);
    EXPECT_EQ(text.size(), 309u);
    EXPECT_EQ(text.substr(0, 6), "179769");
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), std::numeric_limits<double>::max());
}

// The C library's "%.*f" is the reference for the digits; our text must read back as the same
// value and be trimmed.
TEST(AppendNumber, AgreesWithPrintfOverRandomValues) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-9, 12);
    std::uniform_int_distribution<int> decimals(4, 6);
    for (int i = 0; i < 20000; ++i) {
        double value = mantissa(random) * std::pow(10.0, exponent(random));
        int d = decimals(random);
        char reference[512];
        std::snprintf(reference, sizeof reference, "%.*f", d, value);
        std::string text = number(value, d);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(reference, nullptr)) << reference << " vs " << text;
        ASSERT_NE(text, "-0");
        if (text.find('.') != std::string::npos) {
            ASSERT_NE(text.back(), '0') << text;
            ASSERT_NE(text.back(), '.') << text;
        }
    }
}

TEST(AppendJsonString, EscapesTable) {
    struct Case {
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"bg01.tga", "\"bg01.tga\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\b", "\"a\\\\b\""},
        {"a\x1f" "b\n\t", "\"ab\""},
        {std::string("a\0b", 3), "\"ab\""},
        {"\x7f \xc3\xa9", "\"\x7f \xc3\xa9\""},  // DEL and well-formed UTF-8 are copied
        {"\xf0\x9f\x98\x80\xef\xbf\xbf", "\"\xf0\x9f\x98\x80\xef\xbf\xbf\""},
        // Every byte outside a well-formed sequence becomes U+FFFD.
        {"a\xff\xfe.chd", "\"a\xef\xbf\xbd\xef\xbf\xbd.chd\""},
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                 // overlong '/'
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // a surrogate
        {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // beyond U+10FFFF
        {"\xe2\x82\"", "\"\xef\xbf\xbd\xef\xbf\xbd\\\"\""},        // cut short by a quote
        {"\xc3", "\"\xef\xbf\xbd\""},                                 // cut short by the end
    };
    for (const Case& c : cases) {
        std::string text = "[";
        append_json_string(text, c.bytes);
        EXPECT_EQ(text, "[" + c.expected);
    }
}

// Control bytes, quotes and backslashes escaped so that the JSON reader gives back the very bytes.
TEST(AppendJsonBytes, ReadsBackToTheSameBytes) {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[size_t(i)] = char(i);
    std::string text;
    append_json_bytes(text, all);
    auto value = parse_json(text);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text, all);
    text.clear();
    append_json_bytes(text, std::string("\0\x1f\"\\1", 5));
    EXPECT_EQ(text, "\"\\u0000\\u001f\\\"\\\\1\"");
}

TEST(AppendInteger, WritesPlainDecimals) {
    std::string text;
    append_integer(text, 0);
    text += ' ';
    append_integer(text, -2147483648LL);
    text += ' ';
    append_integer(text, 4294967295LL);
    EXPECT_EQ(text, "0 -2147483648 4294967295");
}

}  // namespace
}  // namespace kro::extract
