// The select screen's steps: mode select and countdown, joining, the grid and page input, the
// song preview, leaving with the choice, the title card, and the pad command codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "screens/select_codes.h"
#include "select_fixture.h"

namespace kro {
namespace {

using test::centre;
using test::down_left;
using test::down_right;
using test::pad;
using test::SelectRig;
using test::up_left;
using test::up_right;

// Sound events as {slot, voice, loop}; the fixture's equality compares all three fields.
const SoundEvent second_sound{6, 5, false};
const SoundEvent move_sound{3, 2, false};
const SoundEvent confirm_sound{4, 3, false};
const SoundEvent join_sound{8, 1, false};
const SoundEvent code_sound{2, 1, false};
const SoundEvent repeat_sound{16, 4, false};
// In these tests, slot 255 events come as a pair, for voices 3 and 6, after each cursor move.
const SoundEvent stop_voice_3{255, 3, false};
const SoundEvent stop_voice_6{255, 6, false};

size_t count_of(const std::vector<SoundEvent>& sounds, const SoundEvent& wanted) {
    // Counts with the fixture's SoundEvent equality, so the loop flag must match too.
    return static_cast<size_t>(std::count(sounds.begin(), sounds.end(), wanted));
}

TEST(SelectScreen, ModeSelectTimesOutToModeZeroAndOpensTheSongs) {
    SelectRig rig;
    rig.start(1, 1);
    // Starting the mode select queues the music event, with track 4, the first number of the
    // fixture's OFFSET line.
    EXPECT_EQ(rig.events(), std::vector<int32_t>{select_event_music});
    EXPECT_EQ(rig.screen.music_track, 4);

    // 1140 steps hold 19 second sounds and leave the countdown at 1.
    rig.step(1140);
    std::vector<SoundEvent> sounds = rig.sounds();
    EXPECT_EQ(count_of(sounds, second_sound), 19u);  // 19 .. 1
    EXPECT_EQ(rig.screen.seconds_left, 1);
    EXPECT_EQ(rig.screen.mode_phase, 1);

    rig.step();  // step 1141: the time is up
    // Step 1141 plays the last second sound and confirms in the same step; with no choice made,
    // the mode is 0.
    EXPECT_EQ(rig.sounds(), (std::vector<SoundEvent>{second_sound, confirm_sound}));
    EXPECT_EQ(rig.screen.mode_phase, 2);
    EXPECT_EQ(rig.play.play_mode, 0);

    // The confirmed mode select lasts 72 steps: 71 more stay in it and the 72nd, step 1213, opens
    // the song select.
    rig.step(71);
    EXPECT_EQ(rig.screen.state, select_state_mode);
    EXPECT_TRUE(rig.events().empty());
    rig.step();  // step 1213
    EXPECT_EQ(rig.screen.state, select_state_song);
    EXPECT_EQ(rig.events(), std::vector<int32_t>{select_event_music_stop});
    // Mode 0 on stage 1 fills slot 0 with list 0's first song.
    EXPECT_EQ(rig.slot_names()[0], "l0g0s0");
}

TEST(SelectScreen, SameQuadrantTwiceConfirmsItsMode) {
    // players is a mask: 1 is player 1, 2 is player 2, 3 is both. Up-left, up-right, down-left and
    // down-right give modes 0 to 3. With both players in, down-left gives versus, 4, while player
    // 2 alone gets 2.
    struct Case {
        int32_t players;
        int32_t player;
        test::Panel panel;
        int32_t mode;
    } const cases[] = {{1, 0, up_left, 0}, {1, 0, up_right, 1}, {1, 0, down_left, 2}, {1, 0, down_right, 3},
                       {3, 1, down_left, 4}, {2, 1, down_left, 2}};
    for (const Case& c : cases) {
        SelectRig rig;
        rig.start(c.players, 1);
        rig.step();  // the first step only opens the browsing
        // The first tap only moves the cursor; the same quadrant again confirms.
        rig.tap(pad(c.player, c.panel));
        EXPECT_EQ(rig.screen.mode_phase, 1);
        rig.tap(pad(c.player, c.panel));
        EXPECT_EQ(rig.screen.mode_phase, 2);
        EXPECT_EQ(rig.play.play_mode, c.mode) << "players " << c.players << " panel " << c.panel;
    }
}

TEST(SelectScreen, AlternatingQuadrantsNeverConfirmBeforeTheTimeOut) {
    SelectRig rig;
    rig.start(1, 1);
    rig.step();
    // After the opening step, 1139 taps end at step 1140, so the next tap falls on the time-out
    // step.
    for (int32_t i = 0; i < 1139; ++i) rig.tap(i % 2 == 0 ? up_left : up_right);
    EXPECT_EQ(rig.screen.mode_phase, 1);
    rig.tap(up_left);  // step 1141
    EXPECT_EQ(rig.screen.mode_phase, 2);
    EXPECT_EQ(rig.play.play_mode, 0);
}

TEST(SelectScreen, NobodyJoinsWhileTheCursorRestsOnDoublePlay) {
    SelectRig rig;
    rig.start(1, 1);
    rig.step();
    // The cursor on down-left is double play, so player 2's centre press is refused.
    rig.tap(down_left);
    rig.tap(pad(1, centre));
    EXPECT_EQ(rig.play.players, 1);
    // Moving off double play lets the same press join.
    rig.tap(up_left);
    // Empties the sound queue so only the join's sound is checked.
    rig.sounds();
    rig.tap(pad(1, centre));
    EXPECT_EQ(rig.play.players, 3);
    EXPECT_EQ(rig.sounds(), std::vector<SoundEvent>{join_sound});
}

TEST(SelectScreen, JoiningInTheSongSelect) {
    struct Case {
        const char* what;
        int32_t mode;
        int32_t price;
        int32_t coins;
        bool no_charge;
        bool joins;
        int32_t coins_after;
        uint32_t option_2;
    } const cases[] = {
        {"one player, a credit", 0, 5, 7, false, true, 2, 0},
        {"two players' grid", 1, 5, 5, false, true, 0, 0},
        {"dancer", 3, 1, 1, false, true, 0, 0},
        {"versus", 4, 5, 5, false, true, 0, 0},
        {"browser", 6, 5, 5, false, true, 0, 0},
        {"too few coins", 0, 5, 4, false, false, 4, 0},
        {"double play", 2, 5, 5, false, false, 5, 0},
        {"double dancer", 5, 0, 0, false, false, 0, 0},
        {"free play", 0, 0, 0, false, true, 0, 0},
        {"no charge", 7, 5, 5, true, true, 5, 0x1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectRig rig;
        rig.unlock_all = true;
        // CoinState is {coins, price, no_charge}. Joining pays the price once, so 7 coins at price
        // 5 leave 2.
        rig.coins = CoinState{c.coins, c.price, c.no_charge};
        // Mode 7 comes only with event mode, as the event-mode test shows.
        rig.event_mode = c.mode == 7;
        rig.start(1, 2, c.mode);
        rig.sounds();
        rig.tap(pad(1, centre));
        EXPECT_EQ(rig.play.players, c.joins ? 3 : 1);
        EXPECT_EQ(rig.coins.coins, c.coins_after);
        // Only the no-charge join writes 0x1000 into player 2's options.
        EXPECT_EQ(rig.play.options[1], c.option_2);
        EXPECT_EQ(count_of(rig.sounds(), join_sound), c.joins ? 1u : 0u);
    }
}

// Affordability is judged once per step: on one credit both players join and only the first pays.
TEST(SelectScreen, TwoPlayersJoiningInOneStepOnOneCredit) {
    SelectRig rig;
    rig.coins = CoinState{1, 1, false};
    // Players 0: nobody is in yet.
    rig.start(0, 2, 0);
    rig.sounds();
    // The press queues player 1's centre without a step. The tap then adds player 2's and runs the
    // one step that handles both.
    rig.press(pad(0, centre));
    rig.tap(pad(1, centre));
    EXPECT_EQ(rig.play.players, 3);
    EXPECT_EQ(rig.coins.coins, 0);
    EXPECT_EQ(count_of(rig.sounds(), join_sound), 2u);
}

TEST(SelectScreen, EventModeOpensThePageBrowserInModeSeven) {
    SelectRig rig;
    rig.event_mode = true;
    // Both words start at 0x4000, so their replacement shows.
    rig.play.options = {0x4000, 0x4000};
    rig.start(3, 1, 0);
    // Even on stage 1 the mode select is skipped and the song select starts at once.
    EXPECT_EQ(rig.play.play_mode, 7);
    // Player 1's word becomes 0x1000 and player 2's is cleared.
    EXPECT_EQ(rig.play.options, (std::array<uint32_t, 2>{0x1000, 0}));
    EXPECT_EQ(rig.screen.state, select_state_song);
    EXPECT_EQ(rig.screen.time_limit, 3600);
    EXPECT_EQ(rig.events(), std::vector<int32_t>{select_event_music_stop});
    rig.open_songs();
    EXPECT_EQ(rig.screen.sub_state, song_sub_pages);
}

// The opening takes 11 steps (4 animation counts a step until past 41).
TEST(SelectScreen, OpeningThenGridOrPages) {
    for (int32_t mode : {0, 4}) {
        SelectRig rig;
        rig.start(3, 2, mode);
        rig.step(10);
        EXPECT_EQ(rig.screen.sub_state, song_sub_opening);
        EXPECT_EQ(rig.screen.drawn_animation, 40);
        rig.step();
        EXPECT_EQ(rig.screen.drawn_animation, 44);
        EXPECT_EQ(rig.screen.animation, 0);
        // Mode 4 is versus, a page-browser mode, so the opening ends in pages rather than the
        // grid.
        EXPECT_EQ(rig.screen.sub_state, mode == 4 ? song_sub_pages : song_sub_grid);
    }
}

TEST(SelectScreen, GridPreviewAfterTwentyStepsOnASlot) {
    SelectRig rig;
    rig.start(1, 2, 0);
    rig.open_songs();
    rig.events();
    rig.sounds();
    rig.tap(up_right);
    EXPECT_EQ(rig.events(), std::vector<int32_t>{select_event_music_stop});
    // Moving the cursor stops the music, plays the move sound and stops voices 3 and 6.
    EXPECT_EQ(rig.sounds(), (std::vector<SoundEvent>{move_sound, stop_voice_3, stop_voice_6}));
    rig.step(19);
    EXPECT_TRUE(rig.events().empty());
    rig.step();  // the 20th step on the slot
    EXPECT_EQ(rig.events(), std::vector<int32_t>{select_event_preview});
    // The preview track is 10, the second OFFSET number, plus the song index.
    EXPECT_EQ(rig.screen.music_track, 10 + rig.screen.slots[1].song_index);
    rig.step(100);
    EXPECT_TRUE(rig.events().empty());  // once

    // Away and back: the wait starts again.
    rig.tap(up_left);
    rig.step(5);
    rig.tap(up_right);
    rig.events();
    rig.step(19);
    EXPECT_TRUE(rig.events().empty());
    rig.step();
    EXPECT_EQ(rig.events(), std::vector<int32_t>{select_event_preview});
}

// The stage file's numbers are taken as they are: an offset at the top of the range wraps like a
// 32-bit sum instead of overflowing.
TEST(SelectScreen, PreviewTrackOfAnOffsetAtTheEndOfTheRange) {
    SelectRig rig;
    // offsets[1] is the 10 that preview tracks add to the song index.
    rig.config.offsets[1] = std::numeric_limits<int32_t>::max();
    rig.start(1, 2, 0);
    rig.open_songs();
    rig.events();
    rig.tap(up_left);
    rig.step(20);
    const std::vector<int32_t> events = rig.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), select_event_preview);
    ASSERT_EQ(rig.screen.slots[0].song_index, 4);
    // INT_MAX + 4 wraps to INT_MIN + 3 for song index 4.
    EXPECT_EQ(rig.screen.music_track, std::numeric_limits<int32_t>::min() + 3);
}

TEST(SelectScreen, DoublePlayTakesBothPadsAndAbsentSlotsCannotBePicked) {
    SelectRig rig;
    rig.start(1, 4, 2);  // the extra stage with locked counters: slots 0 and 3 are empty
    rig.open_songs();
    // Only player 2's pad is pressed here, and in double play it still moves the cursor. Slot 0 is
    // absent, so the cursor stays off.
    rig.tap(pad(1, up_left));
    EXPECT_EQ(rig.screen.cursor, no_cursor);
    // Slot 1 is present, so the same pad now places the cursor.
    rig.tap(pad(1, up_right));
    EXPECT_EQ(rig.screen.cursor, 1);
}

TEST(SelectScreen, LeavingWithTheChoice) {
    SelectRig rig;
    rig.play.grade_rank = 3;
    rig.start(1, 2, 1);
    rig.open_songs();
    // Down-left moves the cursor to slot 2.
    rig.tap(down_left);
    rig.events();
    rig.sounds();
    rig.tap(down_left);  // the same slot again: chosen
    EXPECT_EQ(rig.screen.sub_state, song_sub_chosen);
    EXPECT_EQ(rig.events(), std::vector<int32_t>{select_event_music_stop});
    // The second tap on the same slot plays the move sound and the voice stops again, then the
    // confirm sound.
    EXPECT_EQ(rig.sounds(), (std::vector<SoundEvent>{move_sound, stop_voice_3, stop_voice_6, confirm_sound}));
    rig.step(29);
    EXPECT_EQ(rig.screen.state, select_state_song);
    rig.step();  // the 31st step counting the confirm step
    EXPECT_EQ(rig.screen.state, select_state_leaving);
    // The music stop comes again, followed by the choice.
    EXPECT_EQ(rig.events(), (std::vector<int32_t>{select_event_music_stop, select_event_song_chosen}));
    EXPECT_EQ(rig.screen.chosen_slot, 2);
    // The chosen slot and category are written into the shared play state.
    EXPECT_EQ(rig.play.slot, 2);
    EXPECT_EQ(rig.play.category, 0);
    // Leaving neither advances nor sends events on its own; the draw test moves it on to the title
    // card with show_title_card.
    rig.step(200);
    EXPECT_TRUE(rig.events().empty());
    EXPECT_EQ(rig.screen.state, select_state_leaving);
}

// In the EVENT game mode the category of the page left behind decides the stage's option word.
TEST(SelectScreen, EventModeLeavesWithThePagesCategory) {
    SelectRig rig;
    rig.event_mode = true;
    rig.start(1, 1, 0);
    rig.open_songs();
    rig.tap(down_left);  // the previous page from the first is the last: category 3
    ASSERT_EQ(rig.screen.category, 3);
    // Up-left twice picks slot 0 of that page and confirms it.
    rig.tap({up_left, up_left});
    rig.step(30);
    ASSERT_EQ(rig.screen.state, select_state_leaving);
    EXPECT_EQ(rig.play.category, 3);
    EXPECT_EQ(rig.play.mode_options(), 0x804u);
}

// A time-out without a cursor takes the lowest slot on offer.
TEST(SelectScreen, TimeOutPicksTheFirstPresentSlot) {
    SelectRig rig;
    rig.start(1, 4, 2);  // slot 0 hidden on the extra stage
    rig.open_songs();
    // 1199 steps after open_songs reach the song select's time-out.
    rig.step(1199);
    EXPECT_EQ(rig.screen.sub_state, song_sub_chosen);
    // Slot 1 is the lowest present slot, since slot 0 is hidden.
    EXPECT_EQ(rig.screen.cursor, 1);

    // Nothing on offer at all: slot 0.
    SelectRig empty;
    empty.start(1, 9, 0);
    empty.open_songs();
    empty.step(1199);
    EXPECT_EQ(empty.screen.sub_state, song_sub_chosen);
    // With no slot present, the cursor falls back to 0.
    EXPECT_EQ(empty.screen.cursor, 0);
}

TEST(SelectScreen, PagesTurnOnPressesAndWhileAPanelIsHeld) {
    SelectRig rig;
    rig.unlock_all = true;
    rig.start(3, 2, 4);
    rig.open_songs();
    rig.sounds();
    rig.events();
    // Held, not released: the step turns one page and starts the hold count.
    rig.screen.pad_down(down_right);
    rig.step();
    EXPECT_EQ(rig.screen.page_position, 2);
    // Pages move two slots at a time, so position 2 is the next page.
    EXPECT_EQ(rig.screen.scroll_direction, 2);
    EXPECT_EQ(rig.events(), std::vector<int32_t>{select_event_music_stop});
    EXPECT_EQ(rig.sounds(), (std::vector<SoundEvent>{move_sound, stop_voice_3, stop_voice_6}));
    // While the panel is held, 28 more steps keep the page.
    rig.step(28);
    EXPECT_EQ(rig.screen.page_position, 2);
    rig.step();  // the state timer passed 28
    // The held turn plays the repeat sound instead of the move sound.
    EXPECT_EQ(rig.screen.page_position, 4);
    EXPECT_EQ(rig.sounds(), std::vector<SoundEvent>{repeat_sound});
    // The next turn comes 29 steps later, at position 6.
    rig.step(29);
    EXPECT_EQ(rig.screen.page_position, 6);
    rig.screen.pad_up(down_right);
    rig.step(60);
    EXPECT_EQ(rig.screen.page_position, 6);
    // The release followed by 60 steps ends the slide.
    EXPECT_EQ(rig.screen.drawn_direction, 0);  // the slide is over

    // Pick the right-hand song twice: chosen.
    rig.tap(pad(1, up_right));
    EXPECT_EQ(rig.screen.cursor, 1);
    // Picking the right-hand song a second time chooses it.
    rig.tap(pad(1, up_right));
    EXPECT_EQ(rig.screen.sub_state, song_sub_chosen);
    rig.step(30);
    EXPECT_EQ(rig.screen.chosen_slot, 1);
    // l0g1s3 has song index 7 in the fixture's numbering.
    EXPECT_EQ(rig.screen.chosen_song().base_name, "l0g1s3");
}

TEST(SelectScreen, PagePreviewForTheLeftOrRightSong) {
    SelectRig rig;
    // Mode 6 is the page browser.
    rig.start(1, 2, 6);
    rig.open_songs();
    rig.tap(up_left);
    rig.events();
    rig.step(19);
    EXPECT_TRUE(rig.events().empty());
    rig.step();
    EXPECT_EQ(rig.events(), std::vector<int32_t>{select_event_preview});
    // The left-hand song is slot 0; its preview track is 10 plus its index.
    EXPECT_EQ(rig.screen.music_track, 10 + rig.screen.slots[0].song_index);
}

TEST(SelectScreen, PadsOutsideThePanelsAreIgnored) {
    SelectRig rig;
    rig.start(1, 2, 0);
    // Codes below 0, or from 10 up, fall outside the two pads' ten panels.
    for (int32_t code : {-1, 10, 14, 1000}) {
        rig.screen.pad_down(code);
        rig.screen.pad_up(code);
    }
    // pressed holds one flag for each panel code 0..9.
    EXPECT_EQ(rig.screen.pressed, (std::array<bool, 10>{}));
}

// Digits per step: each string is the panels pressed in one step ("1" down-left, "3" down-right,
// "5" centre, "7" up-left, "9" up-right).
void enter_steps(SelectRig& rig, int32_t player, std::initializer_list<const char*> steps) {
    for (const char* digits : steps) {
        for (const char* d = digits; *d != '\0'; ++d) {
            // Any digit other than 1, 3, 5 or 7 falls to up-right, so only these five digits mean
            // anything.
            const test::Panel panel = *d == '1' ? down_left : *d == '3' ? down_right : *d == '5' ? centre
                                      : *d == '7' ? up_left : up_right;
            // All presses of one string land before its step, so they count as one step's input.
            rig.press(pad(player, panel));
        }
        rig.step();
    }
}

void enter_code(SelectRig& rig, int32_t player, const char* digits) {
    for (const char* d = digits; *d != '\0'; ++d) {
        // Each digit gets a step of its own.
        const char one[2] = {*d, '\0'};
        enter_steps(rig, player, {one});
    }
}

TEST(SelectCodes, ThirteenCodesOnTheGrid) {
    struct Case {
        const char* digits;
        int32_t players;
        int32_t player;
        int32_t mode;
        uint32_t options_before;
        uint32_t options_after;
        int32_t mode_after;
    } const cases[] = {
        {"39393939", 1, 0, 5, 0xFFFF, 0, 3},
        {"39393939", 1, 0, 1, 0x4070, 0, 1},
        {"33117913", 1, 0, 0, 0x10, 0x110, 0},
        {"33791171", 1, 0, 0, 0, 0x200, 0},
        {"33719377", 1, 0, 0, 0x10, 0x40, 0},
        {"33171937", 1, 0, 0, 0x70, 0x20, 0},
        {"33911793", 1, 0, 0, 0x40, 0x10, 0},
        {"33137711", 1, 0, 0, 0x2000, 0x1000, 0},
        {"33917131", 2, 1, 0, 0x1000, 0x2000, 0},
        {"37193719", 1, 0, 0, 0, 0x4000, 0},
        {"71937113", 1, 0, 0, 0, 0, 0},      // the browser code outside the mode select
        {"91371379", 1, 0, 3, 0, 0, 5},      // double dancer from the dancer grid
        {"91371379", 3, 0, 3, 0, 0, 3},      // not with two players
        {"91371379", 1, 0, 1, 0, 0, 1},      // not outside the dancer mode
        {"13911391", 1, 0, 0, 0, 0x8000, 0},
        {"97311719", 1, 0, 2, 0, 0x80, 2},
        {"97311719", 1, 0, 5, 0, 0x80, 5},
        {"97311719", 1, 0, 0, 0, 0, 0},      // only in double play
    };
    // Every case, including those that change nothing, plays the code sound once and empties the
    // buffer. Recognising a code is separate from whether it applies.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        SelectRig rig;
        rig.unlock_all = true;
        rig.start(c.players, 2, c.mode);
        rig.open_songs();
        // Set after open_songs, so these are the words the code acts on.
        rig.play.options[static_cast<size_t>(c.player)] = c.options_before;
        rig.sounds();
        rig.events();
        enter_code(rig, c.player, c.digits);
        EXPECT_EQ(count_of(rig.sounds(), code_sound), 1u);
        EXPECT_TRUE(rig.screen.code_buffers[static_cast<size_t>(c.player)].empty());
        EXPECT_EQ(rig.play.options[static_cast<size_t>(c.player)], c.options_after);
        // The other player's word stays 0, because codes touch only the entering player.
        EXPECT_EQ(rig.play.options[static_cast<size_t>(1 - c.player)], 0u);
        EXPECT_EQ(rig.play.play_mode, c.mode_after);
    }
}

TEST(SelectCodes, DoubleDancerCodeRefillsTheGrid) {
    SelectRig rig;
    rig.unlock_all = true;
    rig.start(1, 2, 3);
    rig.open_songs();
    // 100 steps let the countdown run, so the reset of timer_start shows.
    rig.step(100);
    rig.events();
    enter_code(rig, 0, "91371379");
    EXPECT_EQ(rig.play.play_mode, 5);
    EXPECT_EQ(rig.screen.sub_state, song_sub_grid);
    EXPECT_EQ(rig.screen.cursor, no_cursor);
    // The countdown starts over from the current frame.
    EXPECT_EQ(rig.screen.timer_start, rig.screen.frame_counter);
    std::vector<int32_t> events = rig.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), select_event_music_stop);
}

// The browser code in the mode select: "11" in a row would confirm down-left, so the last two
// digits come in one step (down-right wins the cursor).
TEST(SelectCodes, BrowserCodeInTheModeSelect) {
    SelectRig rig;
    rig.start(1, 1);
    rig.step();
    rig.events();
    enter_steps(rig, 0, {"7", "1", "9", "3", "7", "1", "13"});
    EXPECT_EQ(rig.play.play_mode, 6);
    EXPECT_EQ(rig.screen.state, select_state_song);
    EXPECT_EQ(rig.screen.time_limit, 3600);
    EXPECT_EQ(rig.events(), std::vector<int32_t>{select_event_music_stop});
    EXPECT_EQ(rig.screen.drawn_sub_state, song_sub_opening);  // the song select's bookkeeping ran
    // 4 is one step's count of the opening animation.
    EXPECT_EQ(rig.screen.drawn_animation, 4);
}

TEST(SelectCodes, BufferSlidesAndASecondCodeNeedsEightNewDigits) {
    std::string buffer;
    int32_t code = 0;
    // Ten digits: the buffer slides, and the last eight, 37193719, match code 9.
    for (char d : std::string("5537193719")) code = enter_select_code_digit(buffer, d);
    EXPECT_EQ(code, 9);  // the last eight of a longer run
    EXPECT_TRUE(buffer.empty());
    // The digits of the match are gone: seven more do not make the code again.
    for (char d : std::string("7193719")) EXPECT_EQ(enter_select_code_digit(buffer, d), 0);
    EXPECT_EQ(buffer, "7193719");
    for (char d : std::string("1111111")) EXPECT_EQ(enter_select_code_digit(buffer, d), 0);
    // The buffer is capped at eight digits and drops the oldest.
    EXPECT_EQ(buffer, "91111111");  // the buffer keeps the last eight
    for (char d : std::string("3719371")) EXPECT_EQ(enter_select_code_digit(buffer, d), 0);
    // The seven digits before this '9', together with it, form 37193719 again, so code 9 matches.
    EXPECT_EQ(enter_select_code_digit(buffer, '9'), 9);
}

TEST(SelectCodes, CodeSplitByAnotherPressIsNotACode) {
    SelectRig rig;
    rig.start(3, 2, 0);
    rig.open_songs();
    rig.step(40);
    rig.sounds();
    enter_code(rig, 0, "3719");
    enter_code(rig, 1, "5555");  // the other player's presses go to the other buffer
    enter_code(rig, 0, "3719");
    // Player 1's eight digits stand complete in its own buffer, giving 0x4000 as in the grid
    // cases.
    EXPECT_EQ(rig.play.options[0], 0x4000u);

    SelectRig split;
    split.start(1, 2, 0);
    split.open_songs();
    enter_code(split, 0, "3719");
    // A single other digit between the halves breaks the run, so neither the option nor the sound
    // follows.
    enter_code(split, 0, "5");
    enter_code(split, 0, "3719");
    EXPECT_EQ(split.play.options[0], 0u);
    EXPECT_EQ(count_of(split.sounds(), code_sound), 0u);
}

}  // namespace
}  // namespace kro
