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

void append_json_string(std::string& text, std::string_view bytes) {
    text += '"';
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) continue;
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    text += '"';
}

}  // namespace kro::extract
