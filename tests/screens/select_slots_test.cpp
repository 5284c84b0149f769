// The songs in the select screen's slots: groups per play mode and stage, hidden songs with their
// unlock counters, the page browser, and the names the host loads for the choice.

#include <gtest/gtest.h>

#include <limits>

#include "select_fixture.h"

namespace kro {
namespace {

using test::SelectRig;
using Names = std::array<std::string, 4>;

// One row of the fill table: the play mode, stage and stage number, the slot and grade rank of the
// previous choice, the unlock counters and switches before the fill, and the four slot names and
// counters expected after it.
struct FillCase {
    const char* what;
    int32_t mode;
    int32_t stage;
    int32_t stage_number;
    // The cases with stage 1 use slot 9, where no earlier choice in slots 0 to 3 exists; grade
    // ranks run S = 1, A = 2, B = 3, C = 4 by the case names.
    int32_t last_slot;
    int32_t last_rank;
    std::array<int32_t, 2> counters;
    // Without counters, hidden songs stay hidden whatever the values: "group 4 without counters"
    // keeps 50 and 50 and leaves slot 3 as "-". Unlock all still shows them, as in "group 6 unlock
    // all".
    bool counters_present;
    bool unlock_all;
    bool substitution;
    // Each name reads as list, group and song, so "l0g4s3" is list 0, group 4, song 3; "-" stands
    // for an empty slot.
    Names slots;
    std::array<int32_t, 2> counters_after;
};

// Worked rows: with counters {29, 0}, slot 0 and a B raise counter 0 to 30, but the song still
// hides on this visit because the check uses 29. A C ("group 4 unlocked"), slot 1, unlock all and
// a counter at 200 all leave the counters as they are. Group 5 raises counter 1 after slot 3 with
// an A (7 to 8) but not with a C. Group 6 and the double extra stage show their hidden songs from
// counter 1 = 20, and the double extra stage also needs counter 0 = 30.
const FillCase fill_cases[] = {
    {"one player, stage 1", 0, 1, 4, 9, 0, {0, 0}, true, false, false, {"l0g0s0", "l0g0s1", "l0g0s2", "l0g0s3"}, {0, 0}},
    {"one player, stage 3", 0, 3, 4, 1, 4, {0, 0}, true, false, false, {"l0g2s0", "l0g2s1", "l0g2s2", "l0g2s3"}, {0, 0}},
    {"substitution on", 0, 2, 4, 0, 6, {0, 0}, true, false, true, {"l0g1s0", "l0g1s1", "l0g1s2", "l4g0s0"}, {0, 0}},
    {"slot 2 with an A", 0, 2, 4, 2, 2, {0, 0}, true, false, false, {"l0g1s0", "l0g1s1", "l0g1s2", "l4g0s0"}, {0, 0}},
    {"slot 2 with a B", 0, 2, 4, 2, 3, {0, 0}, true, false, false, {"l0g1s0", "l0g1s1", "l0g1s2", "l0g1s3"}, {0, 0}},
    {"two players, group 4 locked", 1, 2, 4, 1, 1, {29, 0}, true, false, false, {"l0g4s0", "l0g4s1", "l0g4s2", "-"}, {29, 0}},
    {"group 4 counted after the test", 1, 2, 4, 0, 3, {29, 0}, true, false, false, {"l0g4s0", "l0g4s1", "l0g4s2", "-"}, {30, 0}},
    {"group 4 unlocked", 1, 2, 4, 0, 4, {30, 0}, true, false, false, {"l0g4s0", "l0g4s1", "l0g4s2", "l0g4s3"}, {30, 0}},
    {"group 4 unlock all counts nothing", 1, 2, 4, 0, 1, {0, 0}, true, true, false, {"l0g4s0", "l0g4s1", "l0g4s2", "l0g4s3"}, {0, 0}},
    {"group 4 without counters", 1, 2, 4, 0, 1, {50, 50}, false, false, false, {"l0g4s0", "l0g4s1", "l0g4s2", "-"}, {50, 50}},
    {"counters stop at 200", 1, 2, 4, 0, 1, {200, 0}, true, false, false, {"l0g4s0", "l0g4s1", "l0g4s2", "l0g4s3"}, {200, 0}},
    {"group 5 counts slot 3", 1, 3, 4, 3, 2, {0, 7}, true, false, false, {"l0g5s0", "l0g5s1", "l0g5s2", "l0g5s3"}, {0, 8}},
    {"group 5 not with a C", 1, 3, 4, 3, 4, {0, 7}, true, false, false, {"l0g5s0", "l0g5s1", "l0g5s2", "l0g5s3"}, {0, 7}},
    {"group 6 locked", 1, 4, 4, 1, 1, {200, 19}, true, false, false, {"l0g6s0", "l0g6s1", "l0g6s2", "-"}, {200, 19}},
    {"group 6 unlocked", 1, 4, 4, 1, 1, {0, 20}, true, false, false, {"l0g6s0", "l0g6s1", "l0g6s2", "l0g6s3"}, {0, 20}},
    {"group 6 unlock all", 1, 4, 4, 1, 1, {0, 0}, false, true, false, {"l0g6s0", "l0g6s1", "l0g6s2", "l0g6s3"}, {0, 0}},
    {"stage number 3 after slot 2", 1, 3, 3, 2, 5, {0, 20}, true, false, false, {"l0g6s0", "l0g6s1", "l0g6s2", "l0g6s3"}, {0, 20}},
    {"stage number 3 after slot 1", 1, 3, 3, 1, 5, {0, 0}, true, false, false, {"l0g5s0", "l0g5s1", "l0g5s2", "l0g5s3"}, {0, 0}},
    {"stage number 5, stage 1", 1, 1, 5, 9, 0, {0, 0}, true, false, false, {"l0g2s0", "l0g2s1", "l0g2s2", "l0g2s3"}, {0, 0}},
    {"double, stage 2", 2, 2, 4, 0, 1, {0, 0}, true, false, false, {"l1g1s0", "l1g1s1", "l1g1s2", "l1g1s3"}, {0, 0}},
    {"double extra stage locked", 2, 4, 4, 0, 1, {29, 19}, true, false, false, {"-", "l1g3s1", "l1g3s2", "-"}, {29, 19}},
    {"double extra stage unlocked", 2, 4, 4, 0, 1, {30, 20}, true, false, false, {"l1g3s0", "l1g3s1", "l1g3s2", "l1g3s3"}, {30, 20}},
    {"double extra stage, no counters", 2, 4, 4, 0, 1, {30, 20}, false, false, false, {"-", "l1g3s1", "l1g3s2", "-"}, {30, 20}},
    {"dancer after slot 3 with an S", 3, 2, 4, 3, 1, {0, 0}, true, false, false, {"l2g0s0", "l2g1s1", "l2g1s2", "l2g1s3"}, {0, 0}},
    {"dancer after slot 3 with an A", 3, 2, 4, 3, 2, {0, 0}, true, false, false, {"l2g0s0", "l2g1s1", "l2g1s2", "-"}, {0, 0}},
    {"double dancer, unlock all", 5, 2, 4, 0, 2, {0, 0}, true, true, false, {"l2g1s0", "l2g1s1", "l2g1s2", "l2g1s3"}, {0, 0}},
    {"versus starts on the first page", 4, 3, 4, 0, 1, {0, 0}, true, false, false, {"l0g0s0", "l0g0s1", "-", "-"}, {0, 0}},
    {"EVENT starts on the first page", 7, 2, 4, 0, 1, {0, 0}, true, false, false, {"l0g0s0", "l0g0s1", "-", "-"}, {0, 0}},
    {"a stage past the groups", 0, 9, 4, 0, 1, {0, 0}, true, false, false, {"-", "-", "-", "-"}, {0, 0}},
    {"a mode above 7", 8, 1, 4, 0, 1, {0, 0}, true, false, false, {"-", "-", "-", "-"}, {0, 0}},
};

// Each case gets a fresh rig, so no counter or slot state leaks from one case into the next.
TEST(SelectSlots, FillPerModeStageAndCounters) {
    for (const FillCase& c : fill_cases) {
        SCOPED_TRACE(c.what);
        SelectRig rig;
        rig.counters = c.counters;
        rig.counters_present = c.counters_present;
        rig.unlock_all = c.unlock_all;
        rig.song_substitution = c.substitution;
        rig.stage_number = c.stage_number;
        rig.play.slot = c.last_slot;
        rig.play.grade_rank = c.last_rank;
        // Only mode 7 turns on event mode, which is why the EVENT row fills like versus: two songs
        // from the first page.
        rig.event_mode = c.mode == 7;
        rig.fill(1, c.stage, c.mode);
        EXPECT_EQ(rig.slot_names(), c.slots);
        // This comparison shows whether the fill raised a counter, stopped at 200 or left it
        // alone.
        EXPECT_EQ(rig.counters, c.counters_after);
    }
}

// Stage 4 in mode 2 is the double extra stage, whose slot 0 is hidden with the rig's counters. A
// hidden slot must be fully reset: level and song index 0 and all three names empty, not left over
// from an earlier fill.
TEST(SelectSlots, EmptiedSlotHoldsNothing) {
    SelectRig rig;
    rig.start(1, 4, 2);
    EXPECT_FALSE(rig.screen.slot_present[0]);
    EXPECT_EQ(rig.screen.slots[0].level, 0);
    EXPECT_EQ(rig.screen.slots[0].song_index, 0);
    EXPECT_TRUE(rig.screen.slots[0].base_name.empty() && rig.screen.slots[0].step_file_1.empty() &&
                rig.screen.slots[0].step_file_2.empty());
}

TEST(SelectSlots, SubstitutionWithoutAFifthListLeavesTheSlotEmpty) {
    SelectRig rig;
    // This config has too few lists for the list 4 song that substitution puts in slot 3, so that
    // slot stays empty instead of reading past the lists.
    rig.config = parse_stage_cfg(test::select_config_text(4));
    ASSERT_TRUE(rig.config.ok);
    rig.song_substitution = true;
    rig.start(1, 2, 0);
    EXPECT_EQ(rig.slot_names(), (Names{"l0g1s0", "l0g1s1", "l0g1s2", "-"}));
}

// Trace: counter 0 is 29, and slot 0 with an A in mode 1, stage 2 reaches group 4. The first visit
// checks 29 and so hides slot 3, then raises the counter to 30. The second visit sees 30, shows
// the song, and counts again to 31, since counting goes on past the threshold.
TEST(SelectSlots, HiddenSongShowsFromTheVisitAfterTheCountReachesThirty) {
    SelectRig rig;
    rig.counters = {29, 0};
    rig.play.slot = 0;
    rig.play.grade_rank = 2;
    rig.start(3, 2, 1);
    EXPECT_EQ(rig.counters[0], 30);
    EXPECT_FALSE(rig.screen.slot_present[3]);
    rig.start(3, 2, 1);
    EXPECT_TRUE(rig.screen.slot_present[3]);
    EXPECT_EQ(rig.counters[0], 31);
}

// Mode 1 plays groups stage + 2 (stage + 1 with five stages), and group 6 on the third of three
// stages after a choice of slot 2 or 3.
TEST(SelectSlots, TwoPlayerGroupsByStageNumber) {
    struct Case {
        int32_t stage_number;
        int32_t stage;
        int32_t last_slot;
        int32_t group;
    } const cases[] = {{4, 1, 9, 3}, {4, 2, 0, 4}, {4, 3, 0, 5}, {4, 4, 0, 6}, {5, 1, 9, 2}, {5, 5, 0, 6},
                       {3, 1, 9, 3}, {3, 2, 0, 4}, {3, 3, 1, 5}, {3, 3, 3, 6}};
    for (const Case& c : cases) {
        SelectRig rig;
        // Unlock all shows every song and counts nothing, so only the choice of group is checked
        // here.
        rig.unlock_all = true;
        rig.stage_number = c.stage_number;
        rig.play.slot = c.last_slot;
        // With five stages, stage 1 gives group 2 (stage + 1). With three stages, stage 3 gives
        // group 5 after slot 1 but group 6 after slot 3.
        rig.fill(3, c.stage, 1);
        EXPECT_EQ(rig.screen.slots[0].base_name, "l0g" + std::to_string(c.group) + "s0")
            << "stage number " << c.stage_number << ", stage " << c.stage;
    }
}

// The browser's page for a position: list (category), group and songs.
TEST(SelectSlots, PageBrowserWalksTheWholeListInPairs) {
    SelectRig rig;
    rig.unlock_all = true;
    rig.start(3, 2, 4);  // versus: count is offset 2 = 60
    std::vector<std::string> pages;
    // Each next moves two positions, so 30 steps cover positions 2 to 58 and then wrap to 0.
    for (int32_t i = 0; i < 30; ++i) {
        rig.screen.move_page(page_request_next);
        pages.push_back(rig.screen.slots[0].base_name + "+" + rig.screen.slots[1].base_name + "/" +
                        std::to_string(rig.screen.category));
    }
    // The first step lands on position 2: songs 2 and 3 of group 0 in list 0.
    EXPECT_EQ(pages[0], "l0g0s2+l0g0s3/0");
    // Position 26 is group 6, song 2, as 6 * 4 + 2. List 0's seven groups of four fill positions 0
    // to 27, so list 1 begins at 28.
    EXPECT_EQ(pages[12], "l0g6s2+l0g6s3/0");
    EXPECT_EQ(pages[13], "l1g0s0+l1g0s1/1");   // position 28
    EXPECT_EQ(pages[21], "l2g0s0+l2g0s1/2");   // position 44
    EXPECT_EQ(pages[25], "l3g0s0+l3g0s1/3");   // position 52
    // List 1 has four groups (28 to 43), list 2 has two (44 to 51), and list 3 holds the rest up
    // to the count of 60.
    EXPECT_EQ(pages[28], "l3g1s2+l3g1s3/3");   // position 58
    EXPECT_EQ(pages[29], "l0g0s0+l0g0s1/0");   // next from 58 returns to 0
    EXPECT_EQ(rig.screen.page_position, 0);

    rig.screen.move_page(page_request_previous);  // previous from 0 goes to 58
    EXPECT_EQ(rig.screen.page_position, 58);
    EXPECT_EQ(rig.screen.category, 3);
    EXPECT_EQ(rig.slot_names(), (Names{"l3g1s2", "l3g1s3", "l0g0s0", "l0g0s1"}));  // the page left in 2, 3
    // A step backwards sets the scroll direction to 1 and clears the cursor, keeping 8 as the
    // previous cursor.
    EXPECT_EQ(rig.screen.scroll_direction, 1);
    EXPECT_EQ(rig.screen.cursor, no_cursor);
    EXPECT_EQ(rig.screen.previous_cursor, 8);
}

// The browser checks only the pair's second slot against the first counter. Group 4 needs 30 at
// position 18, and group 6 needs 20 at position 26. This differs from the fill, where group 6
// reads the second counter, so {19, 200} stays hidden here.
TEST(SelectSlots, PageBrowserHidesSongsByTheFirstCounterOnly) {
    struct Case {
        const char* what;
        int32_t mode;
        int32_t position;
        std::array<int32_t, 2> counters;
        bool unlock_all;
        bool present;
    } const cases[] = {
        {"group 4 locked", 4, 18, {29, 200}, false, false},
        {"group 4 unlocked", 4, 18, {30, 0}, false, true},
        {"group 6 reads counter 1", 6, 26, {19, 200}, false, false},
        {"group 6 unlocked by counter 1", 6, 26, {20, 0}, false, true},
        {"unlock all", 4, 26, {0, 0}, true, true},
        {"EVENT shows everything", 7, 18, {0, 0}, false, true},
        {"only the second song of the pair", 4, 16, {0, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectRig rig;
        rig.counters = c.counters;
        rig.unlock_all = c.unlock_all;
        rig.event_mode = c.mode == 7;
        rig.start(3, 1, c.mode);
        rig.play.play_mode = c.mode;
        while (rig.screen.page_position != c.position) rig.screen.move_page(page_request_next);
        EXPECT_TRUE(rig.screen.slot_present[0]);
        EXPECT_EQ(rig.screen.slot_present[1], c.present);
        EXPECT_EQ(rig.counters, c.counters);  // the browser never counts
    }
}

TEST(SelectSlots, PageBrowserWithFewSongsStaysInBounds) {
    // The count in offset 2 may be zero, negative or as low as the int32 minimum. Either way the
    // position must stay at or above 0 and below the count, or at 0 when the count is 1 or less.
    for (int32_t count : {std::numeric_limits<int32_t>::min(), -1, 0, 1, 5}) {
        SCOPED_TRACE(count);
        SelectRig rig;
        rig.config.offsets[2] = count;
        rig.start(3, 2, 4);
        rig.screen.move_page(page_request_previous);
        EXPECT_GE(rig.screen.page_position, 0);
        rig.screen.move_page(page_request_previous);
        rig.screen.move_page(page_request_next);
        EXPECT_GE(rig.screen.page_position, 0);
        EXPECT_LT(rig.screen.page_position, std::max(count, 1));
    }
    SelectRig rig;
    rig.config.offsets[2] = 5;
    rig.start(3, 2, 4);
    rig.screen.move_page(page_request_previous);  // 0 - 2 wraps to 3: songs 3 and 4 of a group of 4
    EXPECT_EQ(rig.screen.page_position, 3);
    EXPECT_EQ(rig.slot_names()[0], "l0g0s3");
    // Position 4 equals the count, so the second slot of that page is empty.
    EXPECT_FALSE(rig.screen.slot_present[1]);
    rig.screen.move_page(page_request_next);  // 5 reaches the count
    EXPECT_EQ(rig.screen.page_position, 0);
}

// The suffix depends on players, mode, category and options. Two players give "_2" unless the
// 0x1000 bit of the second option word or the 0x2000 bit of the first is set. Versus gives "_1",
// the double modes give "_db", and in the browser and EVENT the category decides.
TEST(SelectSlots, StepFileSuffix) {
    struct Case {
        const char* what;
        int32_t players;
        int32_t mode;
        int32_t category;
        std::array<uint32_t, 2> options;
        const char* base;
    } const cases[] = {
        {"one player", 1, 1, 0, {0, 0}, "_1"},
        {"two players", 3, 1, 0, {0, 0}, "_2"},
        {"two players copying player 1", 3, 1, 0, {0, 0x1000}, "_1"},
        {"two players mirroring", 3, 0, 0, {0x2000, 0}, "_1"},
        {"versus", 3, 4, 0, {0, 0}, "_1"},
        {"double", 1, 2, 0, {0, 0}, "_db"},
        {"double dancer", 1, 5, 0, {0, 0}, "_db"},
        {"dancer, two players", 3, 3, 0, {0, 0}, "_2"},
        {"browser, category 1", 1, 6, 1, {0, 0}, "_db"},
        {"EVENT, category 3", 3, 7, 3, {0, 0}, "_db"},
        {"EVENT, category 2, two players", 3, 7, 2, {0, 0}, "_2"},
        {"EVENT, category 0, one player", 2, 7, 0, {0, 0}, "_1"},
    };
    for (const Case& c : cases) {
        SelectRig rig;
        rig.unlock_all = true;
        // The start call takes only modes 0 to 3 here. The suffix then follows play.play_mode and
        // play.category set after it, which is how modes 4 to 7 are reached.
        rig.start(c.players, 2, c.mode < 4 ? c.mode : 0);
        rig.screen.chosen_slot = 1;
        rig.play.play_mode = c.mode;
        rig.play.category = c.category;
        rig.play.options = c.options;
        // The base is the chosen slot's base name, so choosing slot 1 must not read slot 0.
        EXPECT_EQ(step_file_base(rig.screen), rig.screen.slots[1].base_name + c.base) << c.what;
    }
}

// The chosen slot's song index selects both the track entry and the five title tiles, named by
// that index with suffixes _1 to _5.
TEST(SelectSlots, TrackEntryAndTitleTilesOfTheChoice) {
    SelectRig rig;
    rig.start(1, 2, 0);
    rig.screen.chosen_slot = 2;
    const int32_t index = rig.screen.slots[2].song_index;
    ASSERT_NE(rig.screen.chosen_track(), nullptr);
    EXPECT_EQ(rig.screen.chosen_track()->first, "track" + std::to_string(index));
    const auto tiles = title_tile_names(rig.screen);
    EXPECT_EQ(tiles[0], "title" + std::to_string(index) + "_1");
    EXPECT_EQ(tiles[4], "title" + std::to_string(index) + "_5");

    // Past the end, and negative (compared as unsigned): the last entry.
    for (int32_t song_index : {500, -1}) {
        rig.screen.slots[2].song_index = song_index;
        // "track79" is the last entry of the rig's tracks, which both an index past the end and -1
        // clamp to.
        EXPECT_EQ(rig.screen.chosen_track()->first, "track79");
    }
    // With no tracks, there is no entry and every tile name is empty.
    rig.config.tracks.clear();
    EXPECT_EQ(rig.screen.chosen_track(), nullptr);
    EXPECT_EQ(title_tile_names(rig.screen)[0], "");
}

}  // namespace
}  // namespace kro
