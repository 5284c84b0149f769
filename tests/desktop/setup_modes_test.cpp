// The key-mapping and calibration modes as the user meets them: the real program in its own
// folder under a private X server, driven with real key and mouse events, and the settings.json it
// leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "desktop/files.h"
#include "desktop/settings.h"
#include "desktop/x_session.h"
#include "engine/core/key_map.h"
#include "json/json_value.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace kro::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SetupModesTools : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.running()) GTEST_SKIP() << "no Xvfb";
        fs::copy_file(VELOSTEP_EXECUTABLE, folder_.path() / "velostep");
        // A full-screen user setting: the setup windows open at 640 x 480 all the same, and the flag
        // is written back unchanged.
        initial_.fullscreen = true;
        initial_.sceneOpacity = 40;
        test::write_text(settings_path(), settings_text(initial_));
    }

    fs::path settings_path() const { return folder_.path() / "Data" / "settings.json"; }

    // The program's sound goes to a file, written at the pace at which the driver plays it.
    std::unique_ptr<test::ChildProcess> start(const char* mode) {
        std::vector<std::string> environment = test::game_mode_sanitizer_environment();
        environment.insert(environment.end(), {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=disk",
                                               "SDL_DISKAUDIOFILE=" + sound_path().string()});
        return std::make_unique<test::ChildProcess>(
            folder_.path(), std::vector<std::string>{(folder_.path() / "velostep").string(), mode}, environment);
    }
    fs::path sound_path() const { return folder_.path() / "sound.raw"; }

    // The window, focused, and its size checked.
    std::string window() {
        const std::string id = test::wait_for_window("Velostep");
        if (id.empty()) return id;
        test::run_tool("xdotool windowfocus --sync " + id);
        std::this_thread::sleep_for(300ms);  // past its start-up, polling its events
        EXPECT_EQ(test::shell_output("xdotool getwindowgeometry " + id + " | grep Geometry"), "  Geometry: 640x480\n");
        return id;
    }

    // Real key events need the input focus on the window (without it xdotool sends synthetic ones).
    static void keys(const std::string& window, const std::string& names) {
        test::run_tool("xdotool windowfocus --sync " + window + " key --window " + window + " --delay 50 " + names);
    }
    static void click(const std::string& window, int x, int y) {
        test::run_tool("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                       " click 1");
    }

    test::XServer server_;
    test::TempFolder folder_;
    Settings initial_;
};

TEST_F(SetupModesTools, MapOneKeyAndSave) {
    auto program = start("--keys");
    const std::string w = window();
    ASSERT_FALSE(w.empty()) << "no window";
    click(w, 100, 260);                                           // player 1's down-left panel
    keys(w, "q a");  // q is up-left's: a conflict; a is free
    click(w, 533, 430);                                           // Save
    EXPECT_EQ(program->wait_exit(10s), std::optional<int>(0));

    Settings expected = initial_;
    KeyMap map = default_key_map();
    map[0] = "KeyA";
    expected.keys = join_key_map(map);
    EXPECT_EQ(*read_file(settings_path()), settings_text(expected));
}

// Each test has its own X server: a mode that ends normally starts a fresh launcher in it.
TEST_F(SetupModesTools, EscapeCancelsWithoutSaving) {
    auto program = start("--keys");
    const std::string w = window();
    ASSERT_FALSE(w.empty());
    click(w, 100, 260);
    keys(w, "a Escape Escape");  // Escape ends the capture, then cancels
    EXPECT_EQ(program->wait_exit(10s), std::optional<int>(0));
    EXPECT_EQ(*read_file(settings_path()), settings_text(initial_));
}

TEST_F(SetupModesTools, ClosingTheCalibrationSavesNothing) {
    auto program = start("--calibrate");
    const std::string w = window();
    ASSERT_FALSE(w.empty());
    ASSERT_TRUE(test::close_window(w));
    EXPECT_EQ(program->wait_exit(10s), std::optional<int>(0));
    EXPECT_EQ(*read_file(settings_path()), settings_text(initial_));
}

TEST_F(SetupModesTools, TapTwentyTimesAndSave) {
    auto program = start("--calibrate");
    const std::string w = window();
    ASSERT_FALSE(w.empty()) << "no window";
    // One tap per click as the program plays them: every 26,460 frames (600 ms) of its output. SDL's
    // file driver sleeps whole milliseconds per buffer, so its 600 ms are not the wall clock's.
    // One xdotool reads the taps from a pipe, so that starting a process adds no delay to any tap.
    constexpr uintmax_t click_bytes = 26460 * 4;
    FILE* xdotool = popen("xdotool - > /dev/null 2>&1", "w");
    ASSERT_NE(xdotool, nullptr);
    std::error_code error;
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    uintmax_t next = fs::file_size(sound_path(), error) + click_bytes;
    for (int k = 0; k < 20 && std::chrono::steady_clock::now() < give_up;) {
        if (fs::file_size(sound_path(), error) < next) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        std::fprintf(xdotool, "key --window %s space\n", w.c_str());
        std::fflush(xdotool);
        next += click_bytes;
        ++k;
    }
    pclose(xdotool);
    std::this_thread::sleep_for(200ms);
    click(w, 533, 430);  // Save: taken only when the taps were steady
    ASSERT_EQ(program->wait_exit(10s), std::optional<int>(0)) << "the result was not saved";

    const std::string text = *read_file(settings_path());
    const std::optional<JsonValue> document = parse_json(text);
    ASSERT_TRUE(document) << text;
    const Settings saved = settings_from_json(*document);
    EXPECT_GE(saved.audioOffset, -150);
    EXPECT_LE(saved.audioOffset, 400);
    Settings expected = initial_;
    expected.audioOffset = saved.audioOffset;
    EXPECT_EQ(text, settings_text(expected));
}

}  // namespace
}  // namespace kro::desktop
