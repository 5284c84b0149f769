/*
 * Maps the fifteen cabinet inputs to key-code names. key_label is the one test of whether a name
 * can be mapped, with exact case: KeyA–KeyZ, Digit0–9, Numpad0–9, F1–F12 and the table rows.
 * parse_key_map accepts the comma-joined form that join_key_map writes, but only with fifteen
 * labelled, distinct names. control_for_key turns a key's name into its input index.
 */
#include "engine/core/key_map.h"

#include <utility>

namespace kro {
namespace {

struct NamedLabel {
    std::string_view name;
    std::string_view label;
};

// The keys beyond letters, digits, keypad digits and F1-F12 that can be mapped.
constexpr NamedLabel named_labels[] = {
    {"Minus", "-"},           {"Equal", "="},           {"BracketLeft", "["},       {"BracketRight", "]"},
    {"Backslash", "\\"},      {"Semicolon", ";"},       {"Quote", "'"},             {"Backquote", "`"},
    {"Comma", ","},           {"Period", "."},          {"Slash", "/"},             {"Space", "SPACE"},
    {"Enter", "ENTER"},       {"Tab", "TAB"},           {"Backspace", "BKSP"},      {"ShiftLeft", "LSHFT"},
    {"ShiftRight", "RSHFT"},  {"ControlLeft", "LCTRL"}, {"ControlRight", "RCTRL"},  {"AltLeft", "LALT"},
    {"AltRight", "RALT"},     {"CapsLock", "CAPS"},     {"ArrowUp", "UP"},          {"ArrowDown", "DOWN"},
    {"ArrowLeft", "LEFT"},    {"ArrowRight", "RIGHT"},  {"Insert", "INS"},          {"Delete", "DEL"},
    {"Home", "HOME"},         {"End", "END"},           {"PageUp", "PGUP"},         {"PageDown", "PGDN"},
    {"NumpadEnter", "N-ENT"}, {"NumpadAdd", "N+"},      {"NumpadSubtract", "N-"},   {"NumpadMultiply", "N*"},
    {"NumpadDivide", "N/"},   {"NumpadDecimal", "N."},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Accepts only F1 to F12; "F0", "F01", "F13" and "f5" are rejected.
bool is_function_key(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return false;
    std::string_view number = name.substr(1);
    if (number[0] == '0') return false;
    int value = 0;
    for (char c : number) {
        if (!is_digit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 12;
}

}  // namespace

std::string key_label(std::string_view name) {
    // Examples: "KeyA" gives "A", "Digit7" gives "7", "Numpad3" gives "N3", and "F5" keeps its own
    // name.
    if (name.size() == 4 && name.substr(0, 3) == "Key" && name[3] >= 'A' && name[3] <= 'Z') return std::string(1, name[3]);
    if (name.size() == 6 && name.substr(0, 5) == "Digit" && is_digit(name[5])) return std::string(1, name[5]);
    if (name.size() == 7 && name.substr(0, 6) == "Numpad" && is_digit(name[6])) return std::string("N") + name[6];
    if (is_function_key(name)) return std::string(name);
    // Exact byte comparison, so "space" does not match "Space".
    for (const NamedLabel& row : named_labels) {
        if (row.name == name) return std::string(row.label);
    }
    return {};
}

KeyMap default_key_map() {
    return {"KeyZ", "KeyQ", "KeyS", "KeyE", "KeyC", "KeyM", "KeyU", "KeyK",
            "KeyO", "Period", "Digit5", "Digit6", "F2", "F3", "F4"};
}

ParsedKeyMap parse_key_map(std::string_view text) {
    ParsedKeyMap parsed;
    KeyMap fields;
    size_t start = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        size_t comma = text.find(',', start);
        bool last = i + 1 == fields.size();
        // Exactly fourteen commas are needed: a comma before the last field means too many fields,
        // no comma before it means too few. Nothing is trimmed, so a space beside a name fails
        // key_label.
        if (last != (comma == std::string_view::npos)) return parsed;  // too few or too many fields
        std::string_view field = last ? text.substr(start) : text.substr(start, comma - start);
        if (key_label(field).empty()) return parsed;
        // A repeated name rejects the whole text.
        for (size_t j = 0; j < i; ++j) {
            if (fields[j] == field) return parsed;
        }
        fields[i] = std::string(field);
        // After the last field the comma is npos and start wraps, but it is never read again.
        start = comma + 1;
    }
    // Every failure above returns the default with fifteen empty names; fields filled so far are
    // discarded.
    parsed.map = std::move(fields);
    parsed.valid = true;
    return parsed;
}

std::string join_key_map(const KeyMap& map) {
    std::string out;
    for (size_t i = 0; i < map.size(); ++i) {
        if (i > 0) out += ',';
        out += map[i];
    }
    return out;
}

// The first match wins; a map from parse_key_map has no duplicates, so there is at most one.
int32_t control_for_key(const KeyMap& map, std::string_view name) {
    for (size_t i = 0; i < map.size(); ++i) {
        if (map[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace kro
