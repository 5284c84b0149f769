/*
 * Tests how settings are read from JSON, written back as text, and kept through a file.
 * `from_text` parses with `parse_json` and falls back to a default `Settings` when the text is not
 * JSON, so each case can be a raw string. Reading never fails: a wrong type, a value out of range
 * or a too-short machine list gives the default or a clamped value. Writing is byte-exact, with
 * language, wide and fullscreen always present and the other members only when they differ from
 * their defaults.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/files.h"
#include "desktop/settings.h"
#include "support/temp_folder.h"

namespace {

using kro::desktop::Settings;

Settings from_text(const std::string& text) {
    auto doc = kro::parse_json(text);
    return doc ? kro::desktop::settings_from_json(*doc) : Settings{};
}

TEST(Settings, ReadingRules) {
    struct Case {
        const char* text;
        void (*check)(const Settings&);
    };
    // Language is kept only as exactly "es"; other strings and non-strings give "en". A flag is
    // set by any nonzero number but not by true. A string opacity reads as 0 while a missing one
    // stays 100, and numbers are truncated toward zero and clamped to 0..100. A machine list needs
    // at least six entries, can come from an object's values, and is absent for a string. A
    // top-level array gives defaults.
    const Case cases[] = {
        {R"({"language":"es"})", [](const Settings& s) { EXPECT_EQ(s.language, "es"); }},
        {R"({"language":"ES"})", [](const Settings& s) { EXPECT_EQ(s.language, "en"); }},
        {R"({"language":"es "})", [](const Settings& s) { EXPECT_EQ(s.language, "en"); }},
        {R"({"language":1})", [](const Settings& s) { EXPECT_EQ(s.language, "en"); }},
        {R"({"wide":true,"fullscreen":2,"unlockAll":-1,"quorvex":0})",
         [](const Settings& s) {
             EXPECT_FALSE(s.wide);  // a JSON true is not a set flag
             EXPECT_TRUE(s.fullscreen);
             EXPECT_TRUE(s.unlockAll);
             EXPECT_FALSE(s.quorvex);
         }},
        {R"({"sceneOpacity":"50"})", [](const Settings& s) { EXPECT_EQ(s.sceneOpacity, 0); }},
        {R"({"sceneOpacity":250})", [](const Settings& s) { EXPECT_EQ(s.sceneOpacity, 100); }},
        {R"({"sceneOpacity":-3})", [](const Settings& s) { EXPECT_EQ(s.sceneOpacity, 0); }},
        {R"({"sceneOpacity":55.9})", [](const Settings& s) { EXPECT_EQ(s.sceneOpacity, 55); }},
        {R"({"sceneOpacity":1e999})", [](const Settings& s) { EXPECT_EQ(s.sceneOpacity, 100); }},
        {R"({})", [](const Settings& s) { EXPECT_EQ(s.sceneOpacity, 100); }},
        {R"({"audioOffset":-42.7})", [](const Settings& s) { EXPECT_EQ(s.audioOffset, -42); }},
        {R"({"audioOffset":-1e999})", [](const Settings& s) { EXPECT_EQ(s.audioOffset, -150); }},
        {R"({"audioOffset":"12"})", [](const Settings& s) { EXPECT_EQ(s.audioOffset, 0); }},
        {R"({"keys":7})", [](const Settings& s) { EXPECT_EQ(s.keys, ""); }},
        {R"({"keys":"anything"})", [](const Settings& s) { EXPECT_EQ(s.keys, "anything"); }},
        {R"({"machine":[1,2,3,4,5]})", [](const Settings& s) { EXPECT_FALSE(s.machine); }},
        {R"({"machine":[1,2,3,4,5,6]})",
         [](const Settings& s) { EXPECT_EQ(s.machine, (std::vector<int32_t>{1, 2, 3, 4, 5, 6})); }},
        {R"({"machine":[1,"x",true,null,5.9,-6.9,7,8,9,10,11,12,13,14]})",
         [](const Settings& s) {
             // Non-numbers become 0, fractions are truncated toward zero (-6.9 gives -6), and all
             // fourteen entries are kept.
             EXPECT_EQ(s.machine, (std::vector<int32_t>{1, 0, 0, 0, 5, -6, 7, 8, 9, 10, 11, 12, 13, 14}));
         }},
        {R"({"machine":{"a":1,"b":2,"c":3,"d":4,"e":5,"f":6}})",
         [](const Settings& s) { EXPECT_EQ(s.machine, (std::vector<int32_t>{1, 2, 3, 4, 5, 6})); }},
        {R"({"machine":"123456"})", [](const Settings& s) { EXPECT_FALSE(s.machine); }},
        {R"([{"wide":1}])", [](const Settings& s) { EXPECT_FALSE(s.wide); }},
        {R"({"wide":1)", [](const Settings& s) { EXPECT_FALSE(s.wide); }},  // not JSON: defaults
    };
    // Each case is traced with its JSON text, so a failing check names its input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.check(from_text(c.text));
    }
}

// A hand-edited offset beyond what the calibration can measure is read as the nearest one it can,
// and written back so.
TEST(Settings, AudioOffsetStaysWithinWhatTheCalibrationMeasures) {
    // Offsets are truncated and clamped to -150..400, also for values beyond int32 (2147483648
    // gives 400, not a wrapped negative); -0.5 gives 0, and null or a string gives 0.
    const struct {
        const char* value;
        int32_t read;
    } cases[] = {
        {"1e300", 400},   {"-1e300", -150}, {"1e999", 400},  {"2147483648", 400}, {"-2147483649", -150},
        {"401", 400},     {"400.9", 400},   {"400", 400},    {"-150", -150},      {"-150.9", -150},
        {"-151", -150},   {"35", 35},       {"-0.5", 0},     {"null", 0},         {"\"500\"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Settings s = from_text(std::string("{\"audioOffset\":") + c.value + "}");
        EXPECT_EQ(s.audioOffset, c.read);
        // A zero offset is the default and is left out of the text; any other offset follows
        // fullscreen.
        const std::string stored = c.read == 0 ? "" : ",\"audioOffset\":" + std::to_string(c.read);
        EXPECT_EQ(kro::desktop::settings_text(s), "{\"language\":\"en\",\"wide\":0,\"fullscreen\":0" + stored + "}\n");
    }
}

TEST(Settings, ExactBytesWritten) {
    EXPECT_EQ(kro::desktop::settings_text(Settings{}), "{\"language\":\"en\",\"wide\":0,\"fullscreen\":0}\n");
    // The three default members plus the trailing newline make 42 bytes.
    EXPECT_EQ(kro::desktop::settings_text(Settings{}).size(), 42u);

    Settings full;
    full.language = "es";
    full.wide = true;
    full.fullscreen = true;
    // The written form escapes the quote and the backslash and leaves the tab out ("cd").
    full.keys = "a\"b\\c\td";
    full.audioOffset = -35;
    full.sceneOpacity = 0;
    full.unlockAll = true;
    full.quorvex = true;
    full.machine = std::vector<int32_t>{0, 1, 1, 1, 0, 5, 4, 2, 0, 0, -7, 250};
    // Members are written in this fixed order, with flags as 1 or 0; opacity 0 is written because
    // the default is 100.
    EXPECT_EQ(kro::desktop::settings_text(full),
              "{\"language\":\"es\",\"wide\":1,\"fullscreen\":1,\"keys\":\"a\\\"b\\\\cd\",\"audioOffset\":-35,"
              "\"sceneOpacity\":0,\"unlockAll\":1,\"quorvex\":1,\"machine\":[0,1,1,1,0,5,4,2,0,0,-7,250]}\n");

    Settings empty_machine;
    // A present but empty list is written as [], unlike an absent one, which is left out.
    empty_machine.machine = std::vector<int32_t>{};
    EXPECT_EQ(kro::desktop::settings_text(empty_machine),
              "{\"language\":\"en\",\"wide\":0,\"fullscreen\":0,\"machine\":[]}\n");
}

TEST(Settings, RoundTripThroughTheFile) {
    kro::test::TempFolder folder;
    // The "sub" folder does not exist yet, so a successful save must create it.
    auto path = folder.path() / "sub" / "settings.json";
    Settings s;
    s.language = "es";
    s.fullscreen = true;
    s.keys = "KeyZ,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F4";
    // 400 is the top of the offset range, so it comes back unclamped.
    s.audioOffset = 400;
    s.sceneOpacity = 37;
    s.quorvex = true;
    s.machine = std::vector<int32_t>{0, 2, 4, 1, 1, 10, 5, 3, 1, 0, 250, 0, 99};
    ASSERT_TRUE(kro::desktop::save_settings_to(path, s));
    Settings back = kro::desktop::load_settings_from(path);
    EXPECT_EQ(back.language, s.language);
    EXPECT_EQ(back.wide, s.wide);
    EXPECT_EQ(back.fullscreen, s.fullscreen);
    EXPECT_EQ(back.keys, s.keys);
    EXPECT_EQ(back.audioOffset, s.audioOffset);
    EXPECT_EQ(back.sceneOpacity, s.sceneOpacity);
    EXPECT_EQ(back.unlockAll, s.unlockAll);
    EXPECT_EQ(back.quorvex, s.quorvex);
    EXPECT_EQ(back.machine, s.machine);

    // An empty machine list is written as [] and comes back absent.
    s.machine = std::vector<int32_t>{};
    ASSERT_TRUE(kro::desktop::save_settings_to(path, s));
    // The written [] has fewer than six entries, so reading drops it.
    EXPECT_FALSE(kro::desktop::load_settings_from(path).machine);

    // A missing or broken file gives the defaults.
    EXPECT_EQ(kro::desktop::load_settings_from(folder.path() / "none.json").sceneOpacity, 100);
    // An unterminated object, which `parse_json` rejects, so loading falls back to the defaults.
    ASSERT_TRUE(kro::desktop::write_file(path, std::string("{\"wide\":1,")));
    EXPECT_FALSE(kro::desktop::load_settings_from(path).wide);
}

}  // namespace
