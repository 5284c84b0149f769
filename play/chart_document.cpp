/*
 * Turns a chart JSON document into a Chart. The timing members are read and checked first, then
 * each step item gives a row, a time, two five-panel masks and per-row extra flags. A missing or
 * non-positive bpm is worked out from rows_per_beat and row_seconds, and the final value must be
 * finite, positive and at most max_bpm. A partly read chart is thrown away on refusal.
 */
#include "play/chart_document.h"

#include <cmath>
#include <optional>

#include "json/json_value.h"
#include "play/document_numbers.h"

namespace kro {
namespace {

constexpr double max_bpm = 10000.0;

// Bit i set for each of the first five characters that is '1'; nothing for a non-string.
uint16_t pad_mask(const JsonValue* pad) {
    // For example, "10010" sets bits 0 and 3, giving 9; a shorter string only sets bits for the
    // characters it has.
    if (pad == nullptr || pad->kind != json_string) return 0;
    uint16_t mask = 0;
    for (size_t i = 0; i < 5 && i < pad->text.size(); ++i) {
        if (pad->text[i] == '1') mask |= static_cast<uint16_t>(1u << i);
    }
    return mask;
}

// Bit 0 from the first character, bit 1 from the third (the second one carries nothing).
uint8_t extra_flags(const JsonValue* extra) {
    if (extra == nullptr || extra->kind != json_string || extra->text.empty()) return 0;
    // For example, "101" gives 3, "1" gives 1, and "011" gives 2.
    uint8_t flags = extra->text[0] == '1' ? 1 : 0;
    if (extra->text.size() >= 3 && extra->text[2] == '1') flags |= 2;
    return flags;
}

// Fills `chart` from the document; false refuses it.
bool read_chart(const JsonValue& doc, Chart& chart) {
    const JsonValue* steps = json_member(doc, "steps");
    if (steps == nullptr || steps->kind != json_array) return false;

    if (const JsonValue* source = json_member(doc, "source"); source && source->kind == json_string) {
        chart.source = source->text;
    }
    chart.first_row_time_s = member_number(doc, "first_row_time_s").value_or(0.0);
    std::optional<double> row_seconds = member_number(doc, "row_seconds");
    // Written as a negated comparison, so a NaN is refused as well.
    if (!row_seconds || !(*row_seconds > 0.0)) return false;
    chart.row_seconds = *row_seconds;

    chart.bpm = narrow_to_float(member_number(doc, "bpm").value_or(0.0));
    std::optional<int32_t> rows_per_beat = member_int32(doc, "rows_per_beat", 0);
    std::optional<int32_t> strt = member_int32(doc, "strt", 0);
    std::optional<int32_t> cd_track = member_int32(doc, "cd_track", 0);
    if (!rows_per_beat || !strt || !cd_track) return false;
    // A count below 1 falls back to 2 rows per beat.
    chart.rows_per_beat = *rows_per_beat < 1 ? 2 : *rows_per_beat;
    chart.strt = *strt;
    chart.cd_track = *cd_track;
    if (chart.bpm <= 0.0f) {
        // For example, 4 rows per beat of 0.125 s give 60 / 0.5 = 120 bpm.
        chart.bpm = narrow_to_float(60.0 / (static_cast<double>(chart.rows_per_beat) * chart.row_seconds));
    }
    // Also catches a derived bpm from a tiny row_seconds; 1 row per beat of 1e-5 s gives
    // 6,000,000.
    if (!std::isfinite(chart.bpm) || !(chart.bpm > 0.0f) || chart.bpm > max_bpm) return false;

    // A step's members in the order the writer puts them.
    enum { row_member, time_member, left_member, right_member, extra_member };
    constexpr std::array<std::string_view, 5> step_member_names = {"row", "time_s", "pad_left", "pad_right", "extra"};
    for (const JsonValue& item : steps->items) {
        const auto m = named_members(item, step_member_names);
        std::optional<int32_t> row = int32_of(m[row_member], 0);
        if (!row || *row > max_chart_row) return false;
        ChartStep step;
        step.row = *row;
        step.time_s = number_of(m[time_member]).value_or(0.0);
        step.left = pad_mask(m[left_member]);
        step.right = pad_mask(m[right_member]);
        // A step with no arrow on either pad is not kept, but its extra flags are still recorded
        // below.
        if (step.left != 0 || step.right != 0) chart.steps.push_back(step);

        uint8_t flags = step.row >= 0 ? extra_flags(m[extra_member]) : 0;
        if (flags != 0) {
            size_t index = static_cast<size_t>(step.row);
            // The list grows to row + 1 with zeros, so a row of 65535 needs 65536 bytes; a later
            // item for the same row overwrites earlier flags.
            if (chart.extra.size() <= index) chart.extra.resize(index + 1, 0);
            chart.extra[index] = flags;
        }
    }
    return true;
}

}  // namespace

Chart parse_chart(std::string_view text) {
    std::optional<JsonValue> doc = parse_json(text);
    if (!doc) return {};
    Chart chart;
    // read_chart may fill part of chart before refusing, and the fresh value discards that.
    if (!read_chart(*doc, chart)) return {};
    chart.ok = true;
    return chart;
}

}  // namespace kro
