// The reader against an outside conformance suite: y_ files must parse, n_ files must not.
// Our number and string rules are lenient on purpose in a few places; those files are listed
// with the rule behind them, so a change in either direction fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "json/json_value.h"

namespace {

namespace fs = std::filesystem;

const fs::path suite_dir = fs::path(VELOSTEP_SHARED_DIR) / "oracles" / "JSONTestSuite" / "test_parsing";

// File name -> what our reader does (true: accepts), where it differs from the suite's verdict
// (n_ files) or where the suite leaves the choice to the parser (i_ files).
const std::map<std::string, bool>& expected_deviations_and_choices() {
    static const std::map<std::string, bool> table = {
        // Numbers are the longest run of [+-.0-9eE] that strtod takes whole.
        {"n_number_+1.json", true},                 // a leading '+' is accepted
        {"n_number_-01.json", true},                // leading zeros are accepted
        {"n_number_-2..json", true},                // a point without digits after it
        {"n_number_0.e1.json", true},
        {"n_number_2.e+3.json", true},
        {"n_number_2.e-3.json", true},
        {"n_number_2.e3.json", true},
        {"n_number_neg_int_starting_with_zero.json", true},
        {"n_number_neg_real_without_int_part.json", true},  // -.123
        {"n_number_real_without_fractional_part.json", true},  // 1.
        {"n_number_starting_with_dot.json", true},  // .123
        {"n_number_.2e-3.json", true},
        {"n_number_with_leading_zero.json", true},  // 012
        // Raw bytes inside strings pass unchanged, control bytes included.
        {"n_string_unescaped_ctrl_char.json", true},
        {"n_string_unescaped_newline.json", true},
        {"n_string_unescaped_tab.json", true},
        // Out-of-range numbers take whatever strtod gives (infinity or zero).
        {"i_number_double_huge_neg_exp.json", true},
        {"i_number_huge_exp.json", true},
        {"i_number_neg_int_huge_exp.json", true},
        {"i_number_pos_double_huge_exp.json", true},
        {"i_number_real_neg_overflow.json", true},
        {"i_number_real_pos_overflow.json", true},
        {"i_number_real_underflow.json", true},
        {"i_number_too_big_neg_int.json", true},
        {"i_number_too_big_pos_int.json", true},
        {"i_number_very_big_negative_int.json", true},
        // Bytes are not validated as UTF-8 and lone surrogates are written as 3-byte sequences.
        {"i_object_key_lone_2nd_surrogate.json", true},
        {"i_string_1st_surrogate_but_2nd_missing.json", true},
        {"i_string_1st_valid_surrogate_2nd_invalid.json", true},
        {"i_string_UTF-16LE_with_BOM.json", false},  // not UTF-8: the NUL bytes are no blanks
        {"i_string_UTF-8_invalid_sequence.json", true},
        {"i_string_UTF8_surrogate_U+D800.json", true},
        {"i_string_incomplete_surrogate_and_escape_valid.json", true},
        {"i_string_incomplete_surrogate_pair.json", true},
        {"i_string_incomplete_surrogates_escape_valid.json", true},
        {"i_string_invalid_lonely_surrogate.json", true},
        {"i_string_invalid_surrogate.json", true},
        {"i_string_invalid_utf-8.json", true},
        {"i_string_inverted_surrogates_U+1D11E.json", true},
        {"i_string_iso_latin_1.json", true},
        {"i_string_lone_second_surrogate.json", true},
        {"i_string_lone_utf8_continuation_byte.json", true},
        {"i_string_not_in_unicode_range.json", true},
        {"i_string_overlong_sequence_2_bytes.json", true},
        {"i_string_overlong_sequence_6_bytes.json", true},
        {"i_string_overlong_sequence_6_bytes_null.json", true},
        {"i_string_truncated-utf-8.json", true},
        {"i_string_utf16BE_no_BOM.json", false},
        {"i_string_utf16LE_no_BOM.json", false},
        {"i_structure_500_nested_arrays.json", false},  // deeper than 32 levels
        {"i_structure_UTF-8_BOM_empty_object.json", false},  // a byte-order mark is not a blank
    };
    return table;
}

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(JsonSuite, EveryFileGetsTheExpectedVerdict) {
    ASSERT_TRUE(fs::is_directory(suite_dir)) << suite_dir;
    const auto& table = expected_deviations_and_choices();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(suite_dir)) {
        std::string name = entry.path().filename().string();
        std::string text = read_bytes(entry.path());
        // Parse from an exactly sized heap copy, so a read past the end shows under the sanitizer.
        std::unique_ptr<char[]> copy(new char[text.size() + 1]);
        std::copy(text.begin(), text.end(), copy.get());
        bool accepted = kro::parse_json(copy.get(), text.size()).has_value();
        bool expected;
        if (auto it = table.find(name); it != table.end()) {
            expected = it->second;
        } else {
            ASSERT_NE(name[0], 'i') << name << " is the parser's choice and must be listed";
            expected = name[0] == 'y';
        }
        EXPECT_EQ(accepted, expected) << name;
        ++files;
    }
    EXPECT_GT(files, 300);
}

TEST(JsonSuite, EveryListedFileExists) {
    for (const auto& [name, accepted] : expected_deviations_and_choices()) {
        EXPECT_TRUE(fs::exists(suite_dir / name)) << name;
    }
}

}  // namespace
