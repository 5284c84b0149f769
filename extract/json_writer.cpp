#include "extract/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace kro::extract {

void append_number(std::string& text, double value, int decimals) {
    // Room for the widest double in fixed notation (309 integer digits) plus sign, point and
    // decimals, so no value is ever cut short.
    constexpr int max_decimals = 64;
    std::array<char, 400> buffer;
    int precision = std::clamp(decimals, 0, max_decimals);
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    if (error != std::errc()) return;  // cannot happen with the buffer above
    std::string_view formatted(buffer.data(), static_cast<size_t>(end - buffer.data()));
    if (formatted.find('.') != std::string_view::npos) {
        while (formatted.back() == '0') formatted.remove_suffix(1);
        if (formatted.back() == '.') formatted.remove_suffix(1);
    }
    if (formatted == "-0") formatted = "0";
    text += formatted;
}

void append_integer(std::string& text, int64_t value) {
    std::array<char, 24> buffer;
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) return;  // cannot happen: 20 digits and a sign fit
    text.append(buffer.data(), end);
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes` (no overlong forms, no
// surrogates, nothing above U+10FFFF); 0 when none starts there.
size_t utf8_sequence_length(std::string_view bytes) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

void append_json_string(std::string& text, std::string_view bytes) {
    text += '"';
    while (!bytes.empty()) {
        const char c = bytes[0];
        size_t length = utf8_sequence_length(bytes);
        if (length == 0) {
            text += "\xEF\xBF\xBD";  // U+FFFD
            length = 1;
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            if (c == '"' || c == '\\') text += '\\';
            text.append(bytes.data(), length);
        }
        bytes.remove_prefix(length);
    }
    text += '"';
}

void append_json_bytes(std::string& text, std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    text += '"';
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            text += "\\u00";
            text += hex[byte >> 4];
            text += hex[byte & 15];
            continue;
        }
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    text += '"';
}

}  // namespace kro::extract
