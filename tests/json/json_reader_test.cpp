#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "json/json_value.h"
#include "support/temp_folder.h"

namespace {

using kro::JsonValue;
using kro::parse_json;

// Parses from an exactly sized heap buffer: nothing terminates the text.
std::optional<JsonValue> parse_exact(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() ? text.size() : 1]);
    std::copy(text.begin(), text.end(), copy.get());
    return parse_json(copy.get(), text.size());
}

std::string nested(int depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

struct AcceptCase {
    std::string text;
    bool accepted;
};

TEST(JsonReader, AcceptsAndRejectsByTheReaderRules) {
    const AcceptCase cases[] = {
        {" \t\r\n{} \n", true},
        {"", false},
        {" \t\r\n", false},
        {"[1,]", false},
        {"{\"a\":1,}", false},
        {"[1 2]", false},
        {"tru", false},
        {"nullx", false},
        {"\xEF\xBB\xBF{}", false},  // byte-order mark
        {"1e", false},
        {"-", false},
        {"1.2.3", false},
        {"--1", false},
        {"1+1", false},
        {"0x10", false},
        {"Infinity", false},
        {"NaN", false},
        {"\"a\\xb\"", false},
        {"\"abc", false},
        {"\"\\u12\"", false},
        {"\"\\u12G4\"", false},
        {"{1:2}", false},
        {"{\"a\" 1}", false},
        {"{} {}", false},
        {"1\v", false},  // vertical tab is not a blank
        {"1\f", false},
        {std::string("1\0", 2), false},
        {nested(33, ""), true},
        {nested(32, "1"), true},
        {nested(33, "1"), false},
        {nested(200, ""), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_exact(c.text).has_value(), c.accepted) << '"' << c.text << '"';
    }
}

TEST(JsonReader, NumberForms) {
    const std::pair<const char*, double> cases[] = {
        {"01", 1.0}, {"+5", 5.0}, {".5", 0.5}, {"5.", 5.0}, {"1E+2", 100.0}, {"-0.25e1", -2.5},
    };
    for (const auto& [text, value] : cases) {
        auto v = parse_exact(text);
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(v->kind, kro::json_number);
        EXPECT_EQ(v->number, value) << text;
    }
    auto huge = parse_exact("[1e999]");
    ASSERT_TRUE(huge);
    EXPECT_TRUE(std::isinf(huge->items[0].number));
}

// Numbers read as the C library reads them in the "C" locale, its correctly rounded strtod being
// the oracle: random values in every notation, and the edges of the double range.
TEST(JsonReader, NumbersMatchStrtod) {
    std::vector<std::string> texts = {
        "1e400", "-1e400", "1e-400", "-1e-400", "1e-320", "4.9406564584124654e-324", "2.4703282292062327e-324",
        "2.4703282292062328e-324", "1.7976931348623157e308", "1.7976931348623159e308", "0.0000000000001e-320",
        "123456789012345678901234567890", "0.1", "9007199254740993", "1e+0", "+0.0", "-0", "00.000e-0", "5.e-1",
        "1000000000000000000000000000000000000000e-350", "0.00000000000000000000000000000000000001e340",
        "-123.456e-30", "-0.000000000000000000000000001", "-9007199254740993", "+12345678901234567890",
        "123456789012345", "1234567890123456", "0.000000000000000000001234", "1e22", "1e23", "-1e-22", "1e-23",
        "00000000000000000000000000001.5", "4.35", "-640.12345", "2.2250738585072011e-308",
    };
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const double value = (i % 2 ? -1.0 : 1.0) * std::ldexp(double(random() >> 11), int(random() % 200) - 150);
        char text[64];
        std::snprintf(text, sizeof text, i % 3 == 0 ? "%.17g" : i % 3 == 1 ? "%.6f" : "%.12e", value);
        texts.emplace_back(text);
    }
    for (const std::string& text : texts) {
        const auto v = parse_exact(text);
        ASSERT_TRUE(v) << text;
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(std::memcmp(&v->number, &expected, sizeof expected), 0) << text << ": " << v->number << " vs " << expected;
    }
}

// A process whose locale writes numbers with a decimal comma reads the documents all the same.
TEST(JsonReader, NumbersIgnoreTheProcessLocale) {
    kro::test::TempFolder locales;
    const std::string build = "localedef -i de_DE -f ISO-8859-1 '" + (locales / "de_DE") + "' > /dev/null 2>&1";
    if (std::system(build.c_str()) != 0) GTEST_SKIP() << "no locale with a decimal comma can be built here";
    setenv("LOCPATH", locales.path().c_str(), 1);
    const bool comma = setlocale(LC_NUMERIC, "de_DE") != nullptr;
    unsetenv("LOCPATH");
    ASSERT_TRUE(comma);
    ASSERT_EQ(std::strtod("1.5", nullptr), 1.0);  // the C library now stops at the point
    const auto v = parse_exact("[1.5,-2.25e3]");
    setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->items[0].number, 1.5);
    EXPECT_EQ(v->items[1].number, -2250.0);
}

TEST(JsonReader, LiteralsAndTree) {
    auto v = parse_exact("{\"t\":true,\"f\":false,\"n\":null,\"s\":\"x\",\"a\":[1,{}],\"t\":2}");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->kind, kro::json_object);
    ASSERT_EQ(v->keys.size(), 6u);
    ASSERT_EQ(v->items.size(), 6u);
    EXPECT_EQ(v->items[0].kind, kro::json_bool);
    EXPECT_EQ(v->items[0].number, 1.0);
    EXPECT_EQ(v->items[1].number, 0.0);
    EXPECT_EQ(v->items[2].kind, kro::json_null);
    EXPECT_EQ(v->items[3].text, "x");
    EXPECT_EQ(v->items[4].items.size(), 2u);
    // Duplicate names all stay; the lookup finds the first.
    const JsonValue* t = kro::json_member(*v, "t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, kro::json_bool);
    EXPECT_EQ(kro::json_member(*v, "T"), nullptr);
    EXPECT_EQ(kro::json_member(v->items[4], "t"), nullptr);  // an array has no members
}

TEST(JsonReader, StringEscapesAndRawBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {R"("\u00e9")", "\xC3\xA9"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\ud83dx")", "\xED\xA0\xBDx"},         // no second unit: the first in 3 bytes
        {R"("\ude00")", "\xED\xB8\x80"},           // a lone low unit like any other
        {R"("\u0000a")", std::string("\0a", 2)},
        {R"("\u07FF\u0800")", "\xDF\xBF\xE0\xA0\x80"},
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {"\"a\nb\"", "a\nb"},                      // a raw line feed stays
        {"\"\xFF\xFE\"", "\xFF\xFE"},              // bytes are not validated
    };
    for (const auto& [text, decoded] : cases) {
        auto v = parse_exact(text);
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(v->text, decoded) << text;
    }
}

TEST(JsonReader, SurrogatePairSecondUnitIsNotChecked) {
    // The second unit is combined whatever its value: d800 + 0041 gives
    // (0) * 0x400 + (0x41 - 0xDC00) + 0x10000 = 0x2441, written in 3 bytes.
    auto v = parse_exact(R"("\ud800\u0041")");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->text, "\xE2\x91\x81");
    // A '\u' after a high unit must carry four hex digits.
    EXPECT_FALSE(parse_exact(R"("\ud800\u00")"));
    EXPECT_FALSE(parse_exact(R"("\ud800\uzzzz")"));
}

TEST(JsonReader, SaturatingIntegerConversion) {
    const std::pair<double, int32_t> cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483647.0, 2147483647},
        {2147483648.5, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {-1e300, -2147483647 - 1},
        {std::numeric_limits<double>::infinity(), 2147483647},
        {-std::numeric_limits<double>::infinity(), -2147483647 - 1},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(kro::saturate_to_int32(in), out) << in;
}

}  // namespace
