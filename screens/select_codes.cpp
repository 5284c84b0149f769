/*
 * Recognises the select screen's pad codes: each player's digits go into a sliding eight-character
 * buffer, which is compared with thirteen fixed codes to answer the matching code's number.
 */
#include "screens/select_codes.h"

#include <array>
#include <string_view>

namespace kro {

namespace {

constexpr std::array<std::string_view, select_code_count> codes{
    "39393939", "33117913", "33791171", "33719377", "33171937", "33911793", "33137711",
    "33917131", "37193719", "71937113", "91371379", "13911391", "97311719",
};

}  // namespace

char select_code_digit(int32_t panel) {
    static constexpr char digits[5] = {'1', '7', '5', '9', '3'};
    return panel >= 0 && panel < 5 ? digits[panel] : '\0';
}

int32_t enter_select_code_digit(std::string& buffer, char digit) {
    buffer.push_back(digit);
    // A ninth digit pushes the oldest one out, so a code can start anywhere in a longer run of
    // presses.
    if (buffer.size() > select_code_length) buffer.erase(0, buffer.size() - select_code_length);
    if (buffer.size() != select_code_length) return 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (buffer == codes[i]) {
            buffer.clear();
            return static_cast<int32_t>(i) + 1;
        }
    }
    return 0;
}

}  // namespace kro
