/*
 * Turns sprite-definition text into a SpriteSheet. parse_sprite cuts the text at newlines and each
 * line into tokens, then dispatches on the first token, upper-cased. TYPE lines set the sheet's
 * type and, for PATTERN, three integers read by read_sprite_int. T lines with at least ten tokens
 * append a frame whose eight numbers come from read_sprite_float. Both readers take a numeric
 * prefix and saturate instead of failing, so any text yields a sheet.
 */
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "engine/assets/asset_key.h"
#include "engine/assets/sprite_sheet.h"

namespace kro {

namespace {

// White space as the C runtime's number readers skip it in the "C" locale.
bool is_c_space(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

// An all-space token comes back empty, and both number readers then read it as 0.
std::string_view skip_c_space(std::string_view text) {
    while (!text.empty() && is_c_space(text.front())) text.remove_prefix(1);
    return text;
}

// Inside a definition line tokens are separated by tab, carriage return and space.
bool is_separator(char byte) { return byte == '\t' || byte == '\r' || byte == ' '; }

// Runs of separators collapse, so "T  a" gives two tokens and a line of only separators gives
// none. Other control bytes, such as form feed, stay inside tokens.
std::vector<std::string_view> split_tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_separator(line[at])) ++at;
        const size_t start = at;
        while (at < line.size() && !is_separator(line[at])) ++at;
        // The check drops the empty run that a trailing separator leaves at the end of the line.
        if (at > start) tokens.push_back(line.substr(start, at - start));
    }
    return tokens;
}

// Copies the text with each byte passed through ascii_upper, for the keyword comparisons.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& byte : result) byte = ascii_upper(byte);
    return result;
}

// A bare "TYPE" or an unknown word resets the type to plain, and a later TYPE line overrides an
// earlier one. The pattern values stay as they were unless the line is a PATTERN line.
void read_type_line(SpriteSheet& sheet, const std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        sheet.type = sprite_type_plain;
        return;
    }
    const std::string word = upper(tokens[1]);
    if (word == "ANI") {
        sheet.type = sprite_type_ani;
    } else if (word == "PATTERN") {
        sheet.type = sprite_type_pattern;
        // Missing values read as 0, so "TYPE PATTERN 1 4" gives {1, 4, 0}.
        for (size_t i = 0; i < 3; ++i) sheet.pattern[i] = 2 + i < tokens.size() ? read_sprite_int(tokens[2 + i]) : 0;
    } else {
        sheet.type = sprite_type_plain;
    }
}

// Needs at least ten tokens, which parse_sprite checks: keyword, image, then the eight numbers in
// field order. Tokens past the tenth are ignored.
void read_frame_line(SpriteSheet& sheet, const std::vector<std::string_view>& tokens) {
    SpriteFrame frame;
    frame.image = std::string(tokens[1]);
    float* const fields[8] = {&frame.x,         &frame.y,         &frame.w,         &frame.h,
                              &frame.source_x0, &frame.source_y0, &frame.source_x1, &frame.source_y1};
    for (size_t i = 0; i < 8; ++i) *fields[i] = read_sprite_float(tokens[2 + i]);
    sheet.frames.push_back(std::move(frame));
}

}  // namespace

// Example: "-12ab" gives -12, and "+" or "x" gives 0.
int32_t read_sprite_int(std::string_view token) {
    token = skip_c_space(token);
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    // Accumulate in 64 bits and stop growing once past the int32 range; the sign is applied last.
    int64_t magnitude = 0;
    for (char byte : token) {
        if (!is_digit(byte)) break;
        // The cap at 2^32 keeps magnitude * 10 from overflowing int64 on long digit strings while
        // staying beyond both int32 limits. So "99999999999" stops at 4294967296 and the clamp
        // gives INT32_MAX, or INT32_MIN with a minus sign.
        magnitude = std::min<int64_t>(magnitude * 10 + (byte - '0'), int64_t{1} << 32);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Scans the prefix itself to find where the number ends and its decimal order of magnitude, then
// hands only that span to from_chars. The sign stays outside the span because from_chars rejects a
// leading '+'.
float read_sprite_float(std::string_view token) {
    token = skip_c_space(token);
    size_t at = 0;
    bool negative = false;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) negative = token[at++] == '-';
    const size_t digits_from = at;
    // Decimal exponent of the first significant digit, to tell overflow from underflow below.
    int64_t lead_exponent = 0;
    bool significant = false;
    size_t integer_digits = 0, fraction_digits = 0;
    while (at < token.size() && is_digit(token[at])) {
        if (significant) ++lead_exponent;
        else if (token[at] != '0') significant = true;
        ++integer_digits;
        ++at;
    }
    if (at < token.size() && token[at] == '.') {
        ++at;
        while (at < token.size() && is_digit(token[at])) {
            if (!significant) {
                --lead_exponent;
                if (token[at] != '0') significant = true;
            }
            ++fraction_digits;
            ++at;
        }
    }
    // A token with no mantissa digits, such as ".", "-" or "e5", reads as 0.
    if (integer_digits + fraction_digits == 0) return 0.0f;
    size_t end = at;
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        size_t exponent_at = at + 1;
        bool exponent_negative = false;
        if (exponent_at < token.size() && (token[exponent_at] == '+' || token[exponent_at] == '-'))
            exponent_negative = token[exponent_at++] == '-';
        int64_t exponent = 0;
        size_t exponent_end = exponent_at;
        while (exponent_end < token.size() && is_digit(token[exponent_end])) {
            // Capping at 100000 stops the accumulator overflowing; an exponent that large already
            // overflows or underflows a double.
            exponent = std::min<int64_t>(exponent * 10 + (token[exponent_end] - '0'), 100000);
            ++exponent_end;
        }
        if (exponent_end > exponent_at) {  // an "e" without digits is not part of the number
            end = exponent_end;
            lead_exponent += exponent_negative ? -exponent : exponent;
        }
    }
    double value = 0.0;
    const std::string_view number = token.substr(digits_from, end - digits_from);
    // Since the span holds only digits, a point and an exponent, from_chars reads it whole; "2e"
    // reads as 2 because the bare "e" was left out above.
    const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)stop;
    // On out-of-range input from_chars leaves value untouched, so the order of magnitude picks the
    // result: "1e400" gives DBL_MAX, then FLT_MAX below, and "1e-400" gives 0.
    if (error == std::errc::result_out_of_range) value = lead_exponent > 0 ? DBL_MAX : 0.0;
    // Values between FLT_MAX and DBL_MAX, such as "1e39", do not fit a float; they become FLT_MAX
    // here.
    value = std::min(value, static_cast<double>(FLT_MAX));
    const float magnitude = static_cast<float>(value);
    // The sign goes on last, so "-1e400" gives -FLT_MAX and "-0" gives negative zero.
    return negative ? -magnitude : magnitude;
}

SpriteSheet parse_sprite(std::string_view text) {
    SpriteSheet sheet;
    size_t at = 0;
    while (at < text.size()) {
        // find returns npos for a last line with no newline, and min turns that into the text's
        // end.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::vector<std::string_view> tokens = split_tokens(text.substr(at, end - at));
        // Moving past the end stops the loop, so a trailing newline adds no extra empty line.
        at = end + 1;
        if (tokens.empty()) continue;
        const std::string keyword = upper(tokens[0]);
        // Unknown keywords, and T lines with fewer than ten tokens, are skipped whole.
        if (keyword == "TYPE") read_type_line(sheet, tokens);
        else if (keyword == "T" && tokens.size() >= 10) read_frame_line(sheet, tokens);
    }
    return sheet;
}

}  // namespace kro
