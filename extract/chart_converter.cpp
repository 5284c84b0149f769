#include "extract/chart_converter.h"

#include <cmath>
#include <limits>

#include "extract/json_writer.h"
#include "extract/little_endian.h"

namespace kro::extract {
namespace {

constexpr size_t rows_offset = 280;
constexpr size_t row_size = 14;
constexpr size_t row_count = 2048;
constexpr size_t row_chars = 13;
// The chart reader's limit on a tempo; a faster one would be written only to be refused.
constexpr double max_bpm = 10000.0;
constexpr uint32_t max_int32 = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

bool row_is_empty(const uint8_t* row) {
    for (size_t i = 0; i < row_chars; ++i) {
        if (row[i] != '0') return false;
    }
    return true;
}

// A row's characters: a disc may fill unused ones with NUL or other odd bytes, which are escaped
// so that the document stays valid JSON and reads back as the same bytes.
void append_row_chars(std::string& text, const uint8_t* chars, size_t count) {
    append_json_bytes(text, std::string_view(reinterpret_cast<const char*>(chars), count));
}

}  // namespace

std::string chart_to_json(std::span<const uint8_t> bytes, std::string_view source) {
    if (bytes.size() != stf_size) return {};
    const uint8_t* data = bytes.data();
    float bpm = read_le_float(data + 256);
    uint32_t rows_per_beat = read_le32(data + 264);
    uint32_t cd_track = read_le32(data + 272);
    uint32_t strt = read_le32(data + 276);
    // Not positive covers NaN as well.
    if (!(bpm > 0.0f) || !std::isfinite(bpm) || bpm > max_bpm) return {};
    if (rows_per_beat == 0) return {};
    // The reader keeps these header values as 32-bit signed numbers.
    if (rows_per_beat > max_int32 || cd_track > max_int32 || strt > max_int32) return {};

    double first_row_time_s = strt / 100.0 + 0.035;
    double row_seconds = 60.0 / (static_cast<double>(rows_per_beat) * static_cast<double>(bpm));

    std::string row_step;
    append_number(row_step, row_seconds, 6);
    if (row_step == "0") return {};  // the reader needs a row length above 0

    std::string text = "{\"source\":";
    append_json_string(text, source);
    text += ",\"bpm\":";
    append_number(text, bpm, 4);
    text += ",\"rows_per_beat\":";
    append_integer(text, rows_per_beat);
    text += ",\"cd_track\":";
    append_integer(text, cd_track);
    text += ",\"strt\":";
    append_integer(text, strt);
    text += ",\"first_row_time_s\":";
    append_number(text, first_row_time_s, 6);
    text += ",\"row_seconds\":";
    text += row_step;
    text += ",\"steps\":[";

    bool first_step = true;
    for (size_t r = 0; r < row_count; ++r) {
        const uint8_t* row = data + rows_offset + r * row_size;
        if (row[row_chars] != 0) return {};
        if (row_is_empty(row)) continue;
        if (!first_step) text += ',';
        first_step = false;
        text += "{\"row\":";
        append_integer(text, static_cast<int64_t>(r));
        text += ",\"time_s\":";
        append_number(text, static_cast<double>(r) * row_seconds + first_row_time_s, 6);
        text += ",\"pad_left\":";
        append_row_chars(text, row, 5);
        text += ",\"pad_right\":";
        append_row_chars(text, row + 5, 5);
        text += ",\"extra\":";
        append_row_chars(text, row + 10, 3);
        text += '}';
    }
    text += "]}";
    return text;
}

}  // namespace kro::extract
