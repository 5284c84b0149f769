/*
 * Tests the table that turns standard key code names into short labels, the parsing and joining of
 * a comma-separated map of fifteen key names, and the lookup from a key name to its control index.
 * The first test reads the full list of standard code names from a shared file and holds that
 * exactly 96 of them get a label. The label tables pin the accepted name shapes and each named
 * key's label. The remaining tests check that the default map survives a join and parse round
 * trip, that any malformed text is rejected with an all-empty map, and that lookup is exact and
 * case-sensitive.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/key_map.h"

namespace {

using kro::default_key_map;
using kro::key_label;
using kro::parse_key_map;

// Reads one code name per line and skips empty lines; the set drops duplicates, and a missing file
// yields an empty set, which the size assertion in the caller then catches.
std::set<std::string> outside_code_names() {
    std::ifstream in(std::string(VELOSTEP_SHARED_DIR) + "/oracles/uievents-code/codes.txt");
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) names.insert(line);
    }
    return names;
}

TEST(KeyMap, LabelledNamesAreExactlyTheStandardCodesTheModelMaps) {
    std::set<std::string> codes = outside_code_names();
    // ASSERT rather than EXPECT: if the list was not read in full, the counts below would be
    // meaningless, so the test stops here.
    ASSERT_EQ(codes.size(), 172u);
    int labelled = 0;
    std::set<std::string> without_label;
    for (const std::string& name : codes) {
        // An empty label is how key_label marks a name that can never be mapped.
        if (key_label(name).empty()) {
            without_label.insert(name);
        } else {
            ++labelled;
        }
    }
    // 26 letters, 10 digits, 10 keypad digits, 12 function keys and 38 named keys: every one
    // of them is a standard code, since the outside list yields all 96.
    EXPECT_EQ(labelled, 96);
    // The standard codes left out on purpose: never mappable.
    for (const char* name : {"Escape", "NumpadEqual", "NumpadComma", "MetaLeft", "ContextMenu", "NumLock",
                             "PrintScreen", "IntlBackslash", "Fn"}) {
        EXPECT_TRUE(without_label.count(name)) << name;
    }
    EXPECT_EQ(without_label.size(), codes.size() - 96);
}

// Besides good names, the cases cover the shape rules: function keys only 1 to 12 with no leading
// zero, "Key" followed by exactly one capital letter, case-sensitive prefixes, a single keypad or
// row digit, and the empty name.
TEST(KeyMap, Labels) {
    const std::pair<const char*, const char*> cases[] = {
        {"KeyA", "A"},  {"Digit5", "5"},       {"Numpad7", "N7"},  {"F1", "F1"},     {"F12", "F12"},
        {"F0", ""},     {"F01", ""},           {"F13", ""},        {"KeyAB", ""},    {"Keya", ""},
        {"keyA", ""},   {"ShiftLeft", "LSHFT"}, {"Backslash", "\\"}, {"NumpadDecimal", "N."},
        {"Escape", ""}, {"", ""},              {"Numpad10", ""},   {"DigitX", ""},
    };
    for (const auto& [name, label] : cases) EXPECT_EQ(key_label(name), label) << name;
}

// Every named key with its label, as the key-mapping screen shows it.
TEST(KeyMap, EveryNamedKeyLabel) {
    const std::pair<const char*, const char*> named[] = {
        {"Minus", "-"},          {"Equal", "="},          {"BracketLeft", "["},       {"BracketRight", "]"},
        {"Backslash", "\\"},     {"Semicolon", ";"},      {"Quote", "'"},             {"Backquote", "`"},
        {"Comma", ","},          {"Period", "."},         {"Slash", "/"},             {"Space", "SPACE"},
        {"Enter", "ENTER"},      {"Tab", "TAB"},          {"Backspace", "BKSP"},      {"ShiftLeft", "LSHFT"},
        {"ShiftRight", "RSHFT"}, {"ControlLeft", "LCTRL"}, {"ControlRight", "RCTRL"}, {"AltLeft", "LALT"},
        {"AltRight", "RALT"},    {"CapsLock", "CAPS"},    {"ArrowUp", "UP"},          {"ArrowDown", "DOWN"},
        {"ArrowLeft", "LEFT"},   {"ArrowRight", "RIGHT"}, {"Insert", "INS"},          {"Delete", "DEL"},
        {"Home", "HOME"},        {"End", "END"},          {"PageUp", "PGUP"},         {"PageDown", "PGDN"},
        {"NumpadEnter", "N-ENT"}, {"NumpadAdd", "N+"},    {"NumpadSubtract", "N-"},   {"NumpadMultiply", "N*"},
        {"NumpadDivide", "N/"},  {"NumpadDecimal", "N."},
    };
    // Ties the table to the 38 named keys counted in the first test, so a row added or dropped
    // fails to compile.
    static_assert(std::size(named) == 38);
    for (const auto& [name, label] : named) EXPECT_EQ(key_label(name), label) << name;
}

TEST(KeyMap, DefaultMapRoundTrip) {
    std::string text = kro::join_key_map(default_key_map());
    // Fifteen names in control order, comma separated with no blanks, so control 9 is "Period" and
    // control 14 is "F4".
    EXPECT_EQ(text, "KeyZ,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F4");
    auto parsed = parse_key_map(text);
    EXPECT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.map, default_key_map());
}

// Each text is wrong in a single way: count, trailing comma, blank, letter case, an unlabelled
// name, a duplicate or an empty field.
TEST(KeyMap, InvalidTextsGiveEmptyNames) {
    const std::string good = "KeyZ,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F4";
    const std::string cases[] = {
        "",
        "KeyZ,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3",         // fourteen
        good + ",F5",                                                                      // sixteen
        good + ",",                                                                        // trailing comma
        "KeyZ, KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F4",     // blank
        "keyz,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F4",      // case
        "Numpad10,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F4",
        "KeyZ,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F13",
        "KeyZ,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,Escape",
        "KeyZ,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,KeyZ",    // duplicate
        "KeyZ,,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F4",          // empty field
    };
    for (const std::string& text : cases) {
        auto parsed = parse_key_map(text);
        EXPECT_FALSE(parsed.valid) << text;
        // On failure every entry of the map is empty, so a caller cannot use a partly parsed map
        // by mistake.
        for (const std::string& name : parsed.map) EXPECT_TRUE(name.empty()) << text;
    }
    // Any fifteen distinct labelled names are accepted, not just the default ones, and "Backslash"
    // survives as the last entry.
    auto other = parse_key_map("ArrowLeft,ArrowUp,Space,ArrowRight,ArrowDown,Numpad1,Numpad7,Numpad5,Numpad9,"
                               "Numpad3,Digit1,Digit2,F9,F10,Backslash");
    EXPECT_TRUE(other.valid);
    EXPECT_EQ(other.map[14], "Backslash");
}

// control_for_key returns the name's index in the map, or -1 when it is absent; the match is
// exact, so "keyz" does not find "KeyZ".
TEST(KeyMap, ControlForKey) {
    auto map = default_key_map();
    EXPECT_EQ(kro::control_for_key(map, "KeyZ"), 0);
    EXPECT_EQ(kro::control_for_key(map, "Period"), 9);
    EXPECT_EQ(kro::control_for_key(map, "F4"), 14);
    EXPECT_EQ(kro::control_for_key(map, "KeyA"), -1);
    EXPECT_EQ(kro::control_for_key(map, "keyz"), -1);
}

}  // namespace
