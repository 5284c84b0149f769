// The service menu's buttons, pages and settings edits, and the machine settings it hands back.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "screens/service_menu.h"
#include "screens/service_menu_labels.h"

namespace kro {
namespace {

using Values = std::array<int32_t, 12>;
// These are the values that the EXIT test expects the menu to fall back to; indices 10 and 11 are
// the counters that CLEAR CONDITION empties.
constexpr Values defaults{0, 1, 1, 1, 0, 5, 4, 2, 0, 0, 0, 0};

// Starts with an empty AssetLibrary, so nothing the menu draws with is loaded.
ServiceMenu started_menu(const Values& values = defaults) {
    ServiceMenu menu;
    MachineSettings settings;
    settings.values = values;
    menu.start(settings, AssetLibrary{});
    return menu;
}

// Opens a page from the main page: TEST down to its row, then SERVICE.
void open_page(ServiceMenu& menu, int32_t page) {
    while (menu.rows[0] != page - 1) menu.test_pressed();
    // Main-page row r opens page r + 1, so page 4 needs row 3; the loop relies on TEST wrapping
    // rows round the page.
    menu.service_pressed();
    ASSERT_EQ(menu.page, page);
}

// The row must be below service_row_count of the current page; TEST moves one row per press and
// wraps to 0 after the last.
void select_row(ServiceMenu& menu, int32_t row) {
    while (menu.rows[menu.page] != row) menu.test_pressed();
}

// Returns only the events from `next` onward, then empties the queue so the next call sees only
// sounds queued after this one.
std::vector<SoundEvent> take_sounds(ServiceMenu& menu) {
    std::vector<SoundEvent> events(menu.sounds.events.begin() + static_cast<long>(menu.sounds.next),
                                   menu.sounds.events.end());
    menu.sounds = SoundQueue{};
    return events;
}

// Setting index 10 is moved off its default so that comparing both copies with `values` checks a
// real copy rather than defaults.
TEST(ServiceMenu, StartsOnTheMainPageWithBothCopies) {
    Values values = defaults;
    values[10] = 17;
    const ServiceMenu menu = started_menu(values);
    EXPECT_EQ(menu.page, 0);
    EXPECT_EQ(menu.rows, (std::array<int32_t, 7>{}));
    EXPECT_EQ(menu.working.values, values);
    EXPECT_EQ(menu.saved.values, values);
    EXPECT_FALSE(menu.exit_requested);
    EXPECT_FALSE(menu.cd_request.pending);
    EXPECT_FALSE(texture_loaded(menu.font));  // missing textures stay empty
}

// Pages 1 to 3 have no rows and keep row 0; on the others each press moves one row and wraps, e.g.
// on page 6 with 3 rows presses 1, 2, 3 give rows 1, 2, 0.
TEST(ServiceMenu, TestStopsTheSoundAndMovesTheRowRoundThePage) {
    const int32_t row_counts[] = {7, 0, 0, 0, 12, 4, 3};
    for (int32_t page = 0; page < 7; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(service_row_count(page), row_counts[page]);
        ServiceMenu menu = started_menu();
        menu.page = page;
        const int32_t presses = row_counts[page] == 0 ? 3 : row_counts[page];
        for (int32_t i = 1; i <= presses; ++i) {
            menu.test_pressed();
            const int32_t expected = row_counts[page] == 0 ? 0 : i % row_counts[page];
            EXPECT_EQ(menu.rows[page], expected);
            const std::vector<SoundEvent> sounds = take_sounds(menu);
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_EQ(sounds[0].slot, 255);
            EXPECT_EQ(sounds[0].voice, 0);
            EXPECT_FALSE(sounds[0].loop);
            // Every TEST press also queues a CD request for track 0; take_cd_request hands it over
            // and clears it.
            const CdRequest request = menu.take_cd_request();
            EXPECT_TRUE(request.pending);
            EXPECT_EQ(request.track, 0);
            EXPECT_FALSE(menu.take_cd_request().pending);  // handed out once
        }
    }
}

// Rows 0 to 5 of the main page open pages 1 to 6, and row 6 is EXIT.
TEST(ServiceMenu, MainPageOpensEveryPageAndTheTestPagesReturn) {
    for (int32_t row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        ServiceMenu menu = started_menu();
        menu.rows[0] = row;
        menu.service_pressed();
        EXPECT_EQ(menu.page, row + 1);
        EXPECT_FALSE(menu.exit_requested);
        // Only the row-less pages 1 to 3 go back to the main page on SERVICE; pages 4 to 6 treat
        // SERVICE as an action on their current row.
        if (row + 1 <= 3) {
            menu.service_pressed();
            EXPECT_EQ(menu.page, 0);
        }
    }
    ServiceMenu menu = started_menu();
    menu.rows[0] = 6;
    menu.service_pressed();
    EXPECT_TRUE(menu.exit_requested);
    EXPECT_EQ(menu.page, 0);
    menu.test_pressed();  // from EXIT back to I/O TEST
    EXPECT_EQ(menu.rows[0], 0);
}

TEST(ServiceMenu, RowsKeepTheirPlaceWhenAPageIsLeft) {
    ServiceMenu menu = started_menu();
    open_page(menu, 6);
    select_row(menu, 2);
    menu.service_pressed();  // EXIT
    EXPECT_EQ(menu.page, 0);
    // The main page still points at row 5, which opened page 6, and page 6 keeps row 2 for the
    // next visit.
    EXPECT_EQ(menu.rows[0], 5);
    menu.service_pressed();
    EXPECT_EQ(menu.page, 6);
    EXPECT_EQ(menu.rows[6], 2);
}

// Each GAME OPTION row cycles one setting index with wraparound; a start value outside the cycle
// goes to 0 first, e.g. GAME MODE 5 gives 0, then 1.
TEST(ServiceMenu, GameOptionRowsCycleTheirSettings) {
    struct Case {
        const char* what;
        int32_t row;
        int32_t setting;
        int32_t start;
        std::vector<int32_t> after_each_press;
    };
    // STAGE BREAK's cycle ends below STAGE NUMBER, here 4 from the defaults, so it runs 0 to 3 and
    // wraps.
    const Case cases[] = {
        {"GAME MODE", 0, 0, 0, {1, 0, 1}},
        {"GAME MODE from an outside value", 0, 0, 5, {0, 1}},
        {"STAGE NUMBER", 1, 6, 3, {4, 5, 3, 4}},
        {"BATTLE STAGE NUMBER", 2, 7, 1, {2, 3, 1}},
        {"LANGUAGE", 3, 8, 0, {1, 2, 0}},
        {"DIFFICULTY", 4, 1, 0, {1, 2, 0}},
        {"STAGE BREAK with STAGE NUMBER 4", 5, 2, 0, {1, 2, 3, 0, 1}},
        {"SHOW HELP", 6, 3, 0, {1, 0}},
        {"DEMO SOUND", 7, 4, 0, {1, 0}},
        {"DEMO SOUND from an outside value", 7, 4, 9, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Values values = defaults;
        values[static_cast<size_t>(c.setting)] = c.start;
        ServiceMenu menu = started_menu(values);
        open_page(menu, 4);
        select_row(menu, c.row);
        for (const int32_t expected : c.after_each_press) {
            menu.service_pressed();
            EXPECT_EQ(menu.working.values[static_cast<size_t>(c.setting)], expected);
        }
        EXPECT_EQ(menu.saved.values, values);  // nothing saved yet
        EXPECT_EQ(menu.page, 4);
    }
}

// Moving STAGE NUMBER keeps STAGE BREAK if it is still below the new number, otherwise sets it to
// the new number minus 1, e.g. 5/4 becomes 3/2.
TEST(ServiceMenu, StageNumberKeepsStageBreakBelowIt) {
    struct Case {
        int32_t stage_number, stage_break;
        int32_t new_number, new_break;
    };
    const Case cases[] = {{5, 4, 3, 2}, {3, 1, 4, 1}, {3, 2, 4, 2}, {4, 3, 5, 3}, {5, 0, 3, 0}, {5, 2, 3, 2},
                           {5, 3, 3, 2}};  // STAGE BREAK equal to the new number is not below it
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage_number << "/" << c.stage_break);
        Values values = defaults;
        values[6] = c.stage_number;
        values[2] = c.stage_break;
        ServiceMenu menu = started_menu(values);
        open_page(menu, 4);
        select_row(menu, 1);
        menu.service_pressed();
        EXPECT_EQ(menu.working.values[6], c.new_number);
        EXPECT_EQ(menu.working.values[2], c.new_break);
    }
}

// DEFAULT SETTING resets the working copy except the coin setting and both counters; EXIT copies
// the saved values back; SAVE AND EXIT copies working into saved.
TEST(ServiceMenu, DefaultSaveAndExitOnTheGameOptionPage) {
    const Values edited{1, 2, 3, 0, 1, 8, 5, 3, 2, 6, 40, 50};
    {
        SCOPED_TRACE("DEFAULT SETTING keeps COIN SETTING and the counters, and touches only the working copy");
        ServiceMenu menu = started_menu(edited);
        open_page(menu, 4);
        select_row(menu, 8);
        menu.service_pressed();
        EXPECT_EQ(menu.working.values, (Values{0, 1, 1, 1, 0, 8, 4, 2, 0, 0, 40, 50}));
        EXPECT_EQ(menu.saved.values, edited);
        SCOPED_TRACE("EXIT then restores the saved copy");
        // Row 11 is EXIT, the last row of the 12-row page; row 10 is SAVE AND EXIT.
        select_row(menu, 11);
        menu.service_pressed();
        EXPECT_EQ(menu.page, 0);
        EXPECT_EQ(menu.working.values, edited);
        EXPECT_EQ(menu.saved.values, edited);
    }
    {
        SCOPED_TRACE("DEFAULT SETTING, SAVE AND EXIT keeps the defaults");
        ServiceMenu menu = started_menu(edited);
        open_page(menu, 4);
        select_row(menu, 8);
        menu.service_pressed();
        select_row(menu, 10);
        menu.service_pressed();
        EXPECT_EQ(menu.page, 0);
        EXPECT_EQ(menu.saved.values, (Values{0, 1, 1, 1, 0, 8, 4, 2, 0, 0, 40, 50}));
    }
    {
        // CLEAR CONDITION zeroes indices 10 and 11 in the working copy only.
        SCOPED_TRACE("CLEAR CONDITION empties both counters");
        ServiceMenu menu = started_menu(edited);
        open_page(menu, 4);
        select_row(menu, 9);
        menu.service_pressed();
        EXPECT_EQ(menu.working.values[10], 0);
        EXPECT_EQ(menu.working.values[11], 0);
        EXPECT_EQ(menu.saved.values[10], 40);
    }
}

// On both option pages the last row is EXIT; a saved copy the menu rejects gives the full defaults
// in both copies, including the coin setting, which falls back to 5.
TEST(ServiceMenu, ExitReplacesAnInvalidSavedCopyByTheDefaults) {
    for (const int32_t page : {4, 5}) {
        SCOPED_TRACE(page);
        Values invalid = defaults;
        invalid[1] = 3;  // DIFFICULTY 3 can only come from outside
        // 7 lies within the coin cycle, yet the rejected copy still loses it.
        invalid[5] = 7;
        ServiceMenu menu = started_menu(invalid);
        open_page(menu, page);
        select_row(menu, service_row_count(page) - 1);
        menu.service_pressed();
        EXPECT_EQ(menu.page, 0);
        EXPECT_EQ(menu.working.values, defaults);
        EXPECT_EQ(menu.saved.values, defaults);
    }
}

// Opening GAME OPTION sets a language outside 0 to 2 to 0 in the working copy only; 2 is kept.
TEST(ServiceMenu, OpeningGameOptionResetsALanguageOutOfRange) {
    for (const int32_t language : {3, 7, -1}) {
        SCOPED_TRACE(language);
        Values values = defaults;
        values[8] = language;
        ServiceMenu menu = started_menu(values);
        open_page(menu, 4);
        EXPECT_EQ(menu.working.values[8], 0);
        EXPECT_EQ(menu.saved.values[8], language);
    }
    Values values = defaults;
    values[8] = 2;
    ServiceMenu menu = started_menu(values);
    open_page(menu, 4);
    EXPECT_EQ(menu.working.values[8], 2);
}

// The coin setting cycles 0 to 10, so the twelfth press brings 0 back and the loop ends with 1.
TEST(ServiceMenu, CoinOptionCyclesShowsAndSaves) {
    const char* labels[] = {"FREE PLAY",           "1 CREDIT / 1 COIN",   "1 CREDIT / 2 COINS", "1 CREDIT / 3 COINS",
                            "1 CREDIT / 4 COINS",  "1 CREDIT / 5 COINS",  "1 CREDIT / 6 COINS", "1 CREDIT / 7 COINS",
                            "1 CREDIT / 8 COINS",  "1 CREDIT / 9 COINS",  "1 CREDIT / 10 COINS"};
    Values values = defaults;
    values[5] = 0;
    ServiceMenu menu = started_menu(values);
    open_page(menu, 5);
    std::array<char, 32> buffer{};
    for (int32_t i = 0; i <= 11; ++i) {
        EXPECT_EQ(menu.working.values[5], i % 11);
        EXPECT_EQ(setting_label(menu.working, 5, buffer), labels[i % 11]);
        menu.service_pressed();
    }
    EXPECT_EQ(menu.working.values[5], 1);
    select_row(menu, 1);  // DEFAULT SETTING
    menu.service_pressed();
    EXPECT_EQ(menu.working.values[5], 5);
    EXPECT_EQ(menu.saved.values[5], 0);
    select_row(menu, 2);  // SAVE AND EXIT
    menu.service_pressed();
    EXPECT_EQ(menu.page, 0);
    EXPECT_EQ(menu.saved.values[5], 5);
}

// Row 0 requests CD tracks 1 to 33 and wraps to 1; row 1 plays looped sound slots 1 to 36, then 0,
// 1; EXIT requests track 0.
TEST(ServiceMenu, SoundTestPlaysTracksAndEffects) {
    ServiceMenu menu = started_menu();
    open_page(menu, 6);
    for (int32_t press = 1; press <= 34; ++press) {
        menu.service_pressed();
        const CdRequest request = menu.take_cd_request();
        ASSERT_TRUE(request.pending);
        EXPECT_EQ(request.track, press <= 33 ? press : 1);
    }
    // The TEST presses in select_row queue their own sound and CD request, so both are drained
    // before counting.
    select_row(menu, 1);
    take_sounds(menu);
    menu.take_cd_request();
    for (int32_t press = 1; press <= 38; ++press) {
        menu.service_pressed();
        const std::vector<SoundEvent> sounds = take_sounds(menu);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].slot, press <= 36 ? press : press - 37);
        EXPECT_EQ(sounds[0].voice, 0);
        EXPECT_TRUE(sounds[0].loop);
    }
    EXPECT_FALSE(menu.take_cd_request().pending);
    select_row(menu, 2);
    take_sounds(menu);
    menu.take_cd_request();
    menu.service_pressed();  // EXIT stops the music
    EXPECT_EQ(menu.page, 0);
    const CdRequest request = menu.take_cd_request();
    EXPECT_TRUE(request.pending);
    EXPECT_EQ(request.track, 0);
}

// Codes 0 to 9 set or clear one panel each; other codes change nothing, so only panel 0 stays
// pressed.
TEST(ServiceMenu, PanelsFollowTheirCodesOnly) {
    ServiceMenu menu = started_menu();
    menu.panel_input(0, true);
    menu.panel_input(9, true);
    menu.panel_input(10, true);
    menu.panel_input(-1, true);
    menu.panel_input(9, false);
    std::array<bool, 10> expected{};
    expected[0] = true;
    EXPECT_EQ(menu.panels, expected);
}

// Values out of a setting's range give an empty label, except DEMO SOUND (any non-zero is On),
// LANGUAGE 3 (KOREA) and stage numbers, which print any value.
TEST(ServiceMenu, SettingLabels) {
    struct Case {
        int32_t setting, value;
        const char* label;
    };
    const Case cases[] = {
        {0, 0, "NORMAL"},   {0, 1, "EVENT"},    {0, 2, ""},         {1, 0, "EASY"},     {1, 2, "HARD"},
        {1, 3, ""},         {2, 0, "1 STAGE"},  {2, 3, "4 STAGE"},  {3, 0, "Off"},      {3, 1, "On"},
        {3, 2, ""},         {4, 0, "Off"},      {4, 1, "On"},       {4, -4, "On"},      {6, 3, "3 STAGE"},
        {6, -2, "-2 STAGE"}, {7, 2, "2 STAGE"}, {8, 0, "KOREA"},    {8, 1, "ENGLISH"},  {8, 2, "CHINA"},
        {8, 3, "KOREA"},    {9, 0, ""},         {10, 5, ""},
    };
    std::array<char, 32> buffer{};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << "=" << c.value);
        MachineSettings settings;
        settings.values[static_cast<size_t>(c.setting)] = c.value;
        EXPECT_EQ(setting_label(settings, c.setting, buffer), c.label);
    }
}

}  // namespace
}  // namespace kro
