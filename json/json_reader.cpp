#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "json/json_value.h"

namespace kro {
namespace {

constexpr int max_depth = 32;

bool is_blank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether a decimal number that does not fit a double lies above 1 (it overflowed) rather than
// below it (it underflowed). Only called for texts far outside the double range.
bool magnitude_above_one(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // The decimal exponent of the first non-zero digit, before the written exponent is added.
    int64_t lead = 0;
    bool found = false, point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.') {
            point = true;
        } else if (!point) {
            if (found) ++lead;
            found = found || c != '0';
        } else if (!found) {
            --lead;
            found = c != '0';
        }
    }
    int64_t exponent = 0;
    bool negative = false;
    if (i < text.size()) ++i;  // the 'e'
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    for (; i < text.size() && exponent < (int64_t(1) << 40); ++i) exponent = exponent * 10 + (text[i] - '0');
    return lead + (negative ? -exponent : exponent) > 0;
}

// Arrays and objects tend to come in runs of one shape (the keys of an animation, the steps of a
// chart), so each is given room for as many members as the last one at its depth had: it is then
// sized once and its values are read in place. The hint is capped, so that a long array cannot make
// many short ones large.
constexpr size_t max_size_hint = 64;

struct JsonReader {
    const char* bytes;
    size_t length;
    size_t pos = 0;
    size_t array_hint[max_depth + 1] = {};
    size_t object_hint[max_depth + 1] = {};

    bool at_end() const { return pos >= length; }
    void skip_blanks() {
        while (pos < length && is_blank(bytes[pos])) ++pos;
    }
    bool literal(std::string_view word) {
        if (length - pos < word.size() || std::memcmp(bytes + pos, word.data(), word.size()) != 0) return false;
        pos += word.size();
        return true;
    }

    static int hex_digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Four hexadecimal digits at the position into one 16-bit unit.
    bool read_unit(uint32_t& unit) {
        if (length - pos < 4) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            int d = hex_digit(bytes[pos + i]);
            if (d < 0) return false;
            unit = unit * 16 + static_cast<uint32_t>(d);
        }
        pos += 4;
        return true;
    }

    static void append_utf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp <= 0xFFFF) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool read_escape(std::string& out) {
        if (at_end()) return false;
        char c = bytes[pos++];
        switch (c) {
            case '"': case '/': case '\\': out += c; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return false;
        }
        uint32_t unit = 0;
        if (!read_unit(unit)) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF && length - pos >= 2 && bytes[pos] == '\\' && bytes[pos + 1] == 'u') {
            pos += 2;
            uint32_t low = 0;
            if (!read_unit(low)) return false;
            // The second unit is taken as it comes, even when it is not a low surrogate.
            uint32_t cp = (unit - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
            append_utf8(out, cp & 0x1FFFFF);
            return true;
        }
        append_utf8(out, unit);
        return true;
    }

    bool read_string(std::string& out) {
        if (at_end() || bytes[pos] != '"') return false;
        ++pos;
        while (!at_end()) {
            // Plain bytes (control bytes included) are copied a run at a time.
            size_t end = pos;
            while (end < length && bytes[end] != '"' && bytes[end] != '\\') ++end;
            out.append(bytes + pos, end - pos);
            pos = end;
            if (at_end()) return false;
            if (bytes[pos++] == '"') return true;
            if (!read_escape(out)) return false;
        }
        return false;
    }

    static bool is_number_byte(char c) { return is_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }

    // The longest run of number bytes, accepted when all of it is one decimal number in the C
    // library's form: an optional sign ('+' too), digits with at most one point (at least one
    // digit), an optional exponent with at least one digit. Read without the process locale.
    // Beyond the double range the value is infinite or zero.
    bool read_number(double& out) {
        // The form is read straight from the text, and on the way the value when it is small enough
        // to be exact (below). The form only takes number bytes, so it covers the whole run exactly
        // when the byte after it is not one.
        const char* const first = bytes + pos;
        const char* const last = bytes + length;
        const char* p = first;
        const bool negative = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+')) ++p;
        const char* const number = p;  // from_chars takes no '+'
        uint64_t mantissa = 0;
        // Counted in 64 bits: a document may hold a number of more digits than an int counts.
        int64_t digits = 0, significant = 0, scale = 0;
        for (; p != last && is_digit(*p); ++p, ++digits) {
            if (significant > 0 || *p != '0') ++significant;
            mantissa = mantissa * 10 + uint64_t(*p - '0');
        }
        if (p != last && *p == '.') {
            for (++p; p != last && is_digit(*p); ++p, ++digits, --scale) {
                if (significant > 0 || *p != '0') ++significant;
                mantissa = mantissa * 10 + uint64_t(*p - '0');
            }
        }
        if (digits == 0) return false;
        int exponent = 0;
        if (p != last && (*p == 'e' || *p == 'E')) {
            ++p;
            bool negative_exponent = false;
            if (p != last && (*p == '-' || *p == '+')) negative_exponent = *p++ == '-';
            if (p == last || !is_digit(*p)) return false;
            for (; p != last && is_digit(*p); ++p) exponent = exponent < 100000 ? exponent * 10 + (*p - '0') : exponent;
            if (negative_exponent) exponent = -exponent;
        }
        if (p != last && is_number_byte(*p)) return false;
        pos = size_t(p - bytes);

        // Up to 15 significant digits and a power of ten up to 22 are both exact doubles, so one
        // multiplication or division rounds correctly, as the C library does.
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const int64_t power = scale + exponent;
        if (significant <= 15 && digits <= 19 && power >= -22 && power <= 22) {
            const double value = power < 0 ? double(mantissa) / powers[-power] : double(mantissa) * powers[power];
            out = negative ? -value : value;
            return true;
        }
        const auto [end, error] = std::from_chars(number, p, out, std::chars_format::general);
        if (end != p) return false;
        if (error == std::errc::result_out_of_range) {
            const double magnitude = magnitude_above_one(std::string_view(number, size_t(p - number)))
                                         ? std::numeric_limits<double>::infinity()
                                         : 0.0;
            out = negative ? -magnitude : magnitude;
            return true;
        }
        if (negative) out = -out;
        return error == std::errc();
    }

    static void remember_size(size_t& hint, size_t count) { hint = count < max_size_hint ? count : max_size_hint; }

    bool read_value(JsonValue& v, int depth) {
        if (depth > max_depth) return false;
        skip_blanks();
        if (at_end()) return false;
        char c = bytes[pos];
        switch (c) {
            case '"':
                v.kind = json_string;
                return read_string(v.text);
            case '[': {
                v.kind = json_array;
                ++pos;
                skip_blanks();
                if (!at_end() && bytes[pos] == ']') {
                    ++pos;
                    return true;
                }
                v.items.reserve(array_hint[depth]);
                for (;;) {
                    v.items.emplace_back();
                    if (!read_value(v.items.back(), depth + 1)) return false;
                    skip_blanks();
                    if (at_end()) return false;
                    char sep = bytes[pos++];
                    if (sep == ']') {
                        remember_size(array_hint[depth], v.items.size());
                        return true;
                    }
                    if (sep != ',') return false;
                }
            }
            case '{': {
                v.kind = json_object;
                ++pos;
                skip_blanks();
                if (!at_end() && bytes[pos] == '}') {
                    ++pos;
                    return true;
                }
                v.keys.reserve(object_hint[depth]);
                v.items.reserve(object_hint[depth]);
                for (;;) {
                    skip_blanks();
                    v.keys.emplace_back();
                    if (!read_string(v.keys.back())) return false;
                    skip_blanks();
                    if (at_end() || bytes[pos] != ':') return false;
                    ++pos;
                    v.items.emplace_back();
                    if (!read_value(v.items.back(), depth + 1)) return false;
                    skip_blanks();
                    if (at_end()) return false;
                    char sep = bytes[pos++];
                    if (sep == '}') {
                        remember_size(object_hint[depth], v.items.size());
                        return true;
                    }
                    if (sep != ',') return false;
                }
            }
            case 't':
                v.kind = json_bool;
                v.number = 1.0;
                return literal("true");
            case 'f':
                v.kind = json_bool;
                return literal("false");
            case 'n':
                return literal("null");
            default:
                v.kind = json_number;
                return read_number(v.number);
        }
    }
};

}  // namespace

std::optional<JsonValue> parse_json(const char* text, size_t length) {
    if (text == nullptr) length = 0;
    JsonReader reader{text, length};
    JsonValue value;
    if (!reader.read_value(value, 0)) return std::nullopt;
    reader.skip_blanks();
    if (!reader.at_end()) return std::nullopt;
    return value;
}

const JsonValue* json_member(const JsonValue& value, std::string_view key) {
    for (size_t i = 0; i < value.keys.size() && i < value.items.size(); ++i) {
        if (value.keys[i] == key) return &value.items[i];
    }
    return nullptr;
}

int32_t saturate_to_int32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace kro
