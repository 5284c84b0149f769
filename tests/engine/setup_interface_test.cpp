// The key-mapping and calibration entry points: screens opened, fed and read through the flat
// interface, the click-track cache and the click-track sync. The engine lives for the whole
// process, so the answers for screens that were never opened are checked in a fresh process.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/engine_interface.h"

namespace kro {
namespace {

Engine& engine() {
    engine_create();  // no GL context here: the renderer does not start, the engine exists all the same
    return *current_engine();
}

void check_answers_before_any_setup_screen() {
    engine();
    keymap_key("Escape");
    keymap_click(10.0, 10.0, 640, 480);
    calibration_tap(100.0);
    calibration_click(100.0, 430.0, 640, 480);
    calibration_cancel();
    const bool ok = keymap_state() == 0 && std::strcmp(keymap_result(), "") == 0 && calibration_action() == 0 &&
                    calibration_value() == 0 && click_track_wanted() == 0 &&
                    first_engaged_screen(*current_engine()) == ScreenSlot::none;
    std::exit(ok ? 0 : 1);
}

TEST(SetupInterfaceDeathTest, QueriesAnswerZeroWhileNotOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(check_answers_before_any_setup_screen(), testing::ExitedWithCode(0), "");
}

const char* default_keys = "KeyZ,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F4";

TEST(SetupInterface, KeyMapping) {
    engine();
    struct Start {
        const char* keys;
        const char* opened_on;
    } starts[] = {
        {"", default_keys},
        {"KeyZ,KeyQ", default_keys},  // not fifteen names
        {"KeyA,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,KeyA", default_keys},  // a duplicate
        {"KeyA,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F4",
         "KeyA,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F4"},
    };
    for (const Start& s : starts) {
        keymap_start(s.keys, 0);
        EXPECT_STREQ(keymap_result(), s.opened_on) << s.keys;
        EXPECT_EQ(keymap_state(), 0);
    }

    keymap_start("", 1);
    EXPECT_EQ(first_engaged_screen(*current_engine()), ScreenSlot::key_mapping);
    // A 1280 x 1000 window shows the screen at twice the size, 20 pixels down: window (160, 500)
    // is logical (80, 240), player 1's down-left panel.
    keymap_click(160.0, 500.0, 1280, 1000);
    keymap_key("KeyA");
    const char* result = keymap_result();
    EXPECT_STREQ(result, "KeyA,KeyQ,KeyS,KeyE,KeyC,KeyM,KeyU,KeyK,KeyO,Period,Digit5,Digit6,F2,F3,F4");
    keymap_click(1100.0, 880.0, 1280, 1000);  // Save at logical (550, 430)
    EXPECT_EQ(keymap_state(), 1);
    keymap_start("", 0);  // a new screen replaces the old one
    EXPECT_EQ(keymap_state(), 0);
    keymap_key("Escape");
    EXPECT_EQ(keymap_state(), 2);
}

TEST(SetupInterface, ClickTrackIsMadeOnceAndKept) {
    engine();
    const int64_t size = click_track_size();
    EXPECT_EQ(size, 2116844);
    const uint8_t* data = click_track_data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, "RIFF", 4), 0);
    EXPECT_EQ(click_track_data(), data);
    calibration_start(0, 0);
    EXPECT_EQ(click_track_data(), data);
}

TEST(SetupInterface, TapsCountOnlyOnceTheClickTrackIsInStep) {
    Engine& e = engine();
    calibration_start(25, 0);
    EXPECT_EQ(first_engaged_screen(e), ScreenSlot::calibration);
    EXPECT_EQ(calibration_value(), 25);
    EXPECT_EQ(click_track_wanted(), 1);

    calibration_tap(5000.0);  // no music position yet
    engine_tick(5000.0, -1.0, 640, 480);
    calibration_tap(5010.0);  // the device gives no position: still nothing to measure against
    EXPECT_TRUE(e.calibration->taps().empty());

    engine_tick(6000.0, 400.0, 640, 480);  // position 0 played at 5600 ms
    for (int k = 0; k < 20; ++k) calibration_tap(5600.0 + 600.0 * (k + 1) + 30.0);
    ASSERT_EQ(e.calibration->taps().size(), 20u);
    EXPECT_NEAR(e.calibration->taps()[0], 30.0, 1e-9);
    EXPECT_EQ(click_track_wanted(), 0);
    calibration_click(533.0, 430.0, 640, 480);
    EXPECT_EQ(calibration_action(), 1);
    EXPECT_EQ(calibration_value(), 30);

    // A new screen is out of step until the next position arrives.
    calibration_start(0, 0);
    calibration_tap(9000.0);
    EXPECT_TRUE(e.calibration->taps().empty());
    calibration_cancel();
    EXPECT_EQ(calibration_action(), 2);
    EXPECT_EQ(click_track_wanted(), 0);
}

}  // namespace
}  // namespace kro
