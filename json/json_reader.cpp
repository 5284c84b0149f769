#include "json/json_value.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kro {
namespace {

constexpr int max_depth = 32;

bool is_blank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

struct JsonReader {
    size_t length;
    const char* bytes;
    size_t pos = 0;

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
            char c = bytes[pos++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
            } else if (!read_escape(out)) {
                return false;
            }
        }
        return false;
    }

    static bool is_number_byte(char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
    }

    bool read_number(double& out) {
        size_t start = pos;
        while (pos < length && is_number_byte(bytes[pos])) ++pos;
        size_t run = pos - start;
        if (run == 0) return false;
        // strtod needs a terminated copy: the text itself may end right after the run.
        char small[64];
        std::string large;
        char* buf = small;
        if (run >= sizeof small) {
            large.assign(bytes + start, run);
            buf = large.data();
        } else {
            std::memcpy(small, bytes + start, run);
            small[run] = '\0';
        }
        char* end = nullptr;
        out = std::strtod(buf, &end);
        return end == buf + run;
    }

    bool read_value(JsonValue& v, int depth) {
        if (depth > max_depth) return false;
        skip_blanks();
        if (at_end()) return false;
        char c = bytes[pos];
        switch (c) {
            case '"':
                v.kind = json_string;
                return read_string(v.text);
            case '[':
                v.kind = json_array;
                ++pos;
                skip_blanks();
                if (!at_end() && bytes[pos] == ']') {
                    ++pos;
                    return true;
                }
                for (;;) {
                    v.items.emplace_back();
                    if (!read_value(v.items.back(), depth + 1)) return false;
                    skip_blanks();
                    if (at_end()) return false;
                    char sep = bytes[pos++];
                    if (sep == ']') return true;
                    if (sep != ',') return false;
                }
            case '{':
                v.kind = json_object;
                ++pos;
                skip_blanks();
                if (!at_end() && bytes[pos] == '}') {
                    ++pos;
                    return true;
                }
                for (;;) {
                    skip_blanks();
                    std::string key;
                    if (!read_string(key)) return false;
                    skip_blanks();
                    if (at_end() || bytes[pos] != ':') return false;
                    ++pos;
                    v.items.emplace_back();
                    if (!read_value(v.items.back(), depth + 1)) return false;
                    v.keys.push_back(std::move(key));
                    skip_blanks();
                    if (at_end()) return false;
                    char sep = bytes[pos++];
                    if (sep == '}') return true;
                    if (sep != ',') return false;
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
    JsonReader reader{length, text};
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
