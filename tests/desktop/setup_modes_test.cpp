// The key-mapping and calibration modes as the user meets them: the real program in its own
// folder under a private X server, driven with real key and mouse events, and the settings.json it
// leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "desktop/app.h"
#include "desktop/audio_mix.h"
#include "desktop/files.h"
#include "desktop/game_window.h"
#include "desktop/host_clock.h"
#include "desktop/playable_library.h"
#include "desktop/settings.h"
#include "desktop/setup_modes.h"
#include "desktop/x_session.h"
#include "engine/core/key_map.h"
#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "engine/ui/ui_palette.h"
#include "gl_window.h"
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

    // A mode that finished starts a fresh launcher in this test's X server. It is ended here, so
    // that it cannot outlive the server and turn up in the next test's one under the same number.
    static void end_launcher() {
        const std::string launcher = test::wait_for_window("Velostep");
        ASSERT_FALSE(launcher.empty()) << "no launcher after the mode";
        const int pid = std::atoi(test::shell_output("xdotool getwindowpid " + launcher).c_str());
        if (pid > 1) kill(pid, SIGTERM);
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
    end_launcher();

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
    end_launcher();
    EXPECT_EQ(*read_file(settings_path()), settings_text(initial_));
}

// Closing either setup window leaves settings.json as the user left it: a hand-edited file, which
// any save would rewrite in its own form (order, spacing, the offset clamped, the unknown member
// dropped), keeps its bytes. No launcher follows a close.
TEST_F(SetupModesTools, ClosingASetupWindowSavesNothing) {
    const std::string hand_edited = "{\"audioOffset\": 1000, \"wide\": 0, \"note\": \"mine\"}";
    for (const char* mode : {"--calibrate", "--keys"}) {
        SCOPED_TRACE(mode);
        test::write_text(settings_path(), hand_edited);
        auto program = start(mode);
        const std::string w = window();
        ASSERT_FALSE(w.empty());
        ASSERT_TRUE(test::close_window(w));
        EXPECT_EQ(program->wait_exit(10s), std::optional<int>(0));
        EXPECT_EQ(read_file(settings_path()), std::optional<std::string>(hand_edited));
    }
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
    end_launcher();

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

// The setup modes on a machine where sound cannot start: they run all the same, without sound.
class SilentModesTools : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.running());
        fs::copy_file(VELOSTEP_EXECUTABLE, folder_.path() / "velostep");
    }
    std::unique_ptr<test::ChildProcess> start(const char* mode, std::vector<std::string> sound) {
        std::vector<std::string> environment = test::game_mode_sanitizer_environment();
        environment.push_back("SDL_VIDEODRIVER=x11");
        environment.insert(environment.end(), sound.begin(), sound.end());
        return std::make_unique<test::ChildProcess>(
            folder_.path(), std::vector<std::string>{(folder_.path() / "velostep").string(), mode}, environment);
    }

    test::XServer server_;
    test::TempFolder folder_;
};

bool near_colour(const extract::Image& shot, int x, int y, const Rgba& colour) {
    const uint8_t* p = shot.pixels.data() + (size_t(y) * size_t(shot.width) + size_t(x)) * 3;
    const float expected[] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(p[c]) - int(std::lround(expected[c] * 255.0f))) > 6) return false;
    }
    return true;
}

// With a sound card that cannot be opened, the click track runs silently on the screen's clock:
// twenty taps light every dot and give a result (steady or not).
TEST_F(SilentModesTools, CalibrationWithoutAnAudioDeviceMeasuresTaps) {
    auto program = start("--calibrate", {"SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:99"});
    const std::string w = test::wait_for_window("Velostep");
    ASSERT_FALSE(w.empty()) << "no window";
    std::this_thread::sleep_for(300ms);  // past its start-up, polling its events
    std::string taps;
    for (int k = 0; k < 20; ++k) taps += " space";
    test::run_tool("xdotool windowfocus --sync " + w + " key --window " + w + " --delay 600" + taps);
    std::this_thread::sleep_for(300ms);

    const extract::Image shot = test::capture_window(w, folder_.path());
    ASSERT_TRUE(shot.ok);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    for (const int dot : {4, 12, 19}) EXPECT_TRUE(near_colour(shot, 63 + 27 * dot, 160, ui_blue)) << "dot " << dot;
    // The result box shows either the offset (result colour) or the warning.
    const Rgba result{0.529f, 0.808f, 0.922f, 1.0f}, warning{1.0f, 0.541f, 0.361f, 1.0f};
    bool shown = false;
    for (int y = 200; y < 310 && !shown; ++y) {
        for (int x = 130; x < 510 && !shown; ++x) shown = near_colour(shot, x, y, result) || near_colour(shot, x, y, warning);
    }
    EXPECT_TRUE(shown) << "no result after twenty taps";

    ASSERT_TRUE(test::close_window(w));
    EXPECT_EQ(program->wait_exit(10s), std::optional<int>(0));
}

// An audio driver that does not exist leaves SDL without its audio subsystem: every mode still
// opens its window and ends as usual when it is closed.
TEST_F(SilentModesTools, ModesOpenWithoutAnAudioSubsystem) {
    std::string log;
    const fs::path data = test::playable_data_folder(log);
    ASSERT_FALSE(data.empty()) << log;
    fs::copy(data, folder_.path() / "Data", fs::copy_options::recursive);
    for (const char* mode : {"--calibrate", "--keys", "--play"}) {
        SCOPED_TRACE(mode);
        auto program = start(mode, {"SDL_AUDIODRIVER=velostep-none"});
        const std::string w = test::wait_for_window("Velostep", 20);
        ASSERT_FALSE(w.empty()) << "no window";
        ASSERT_TRUE(test::close_window(w));
        EXPECT_EQ(program->wait_exit(10s), std::optional<int>(0));
    }
}

// The setup screens' frames in this process, on an offscreen window without an audio device.
class SetupFramesGl : public testing::Test {
protected:
    static void SetUpTestSuite() { kro::test::open_gl_window(app, 640, 480); }
    static void TearDownTestSuite() { kro::test::close_gl_window(app); }
    void SetUp() override {
        if (!app || !app->window) GTEST_SKIP() << "no window";
        app->vsync_pacing = false;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        if (!app) return;
        release_music(app->mixer);
        current_engine()->calibration.reset();
        current_engine()->key_mapping.reset();
        current_engine()->clock.frame_due = 0.0;  // the next frame is due at once
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // The frame steps with a count of the engine ticks they make.
    static FrameSteps counting(FrameSteps steps, int& ticks) {
        steps.after_tick = [&ticks](App&) { ++ticks; };
        return steps;
    }
    static void push_key(SDL_Scancode key, bool repeat = false, uint32_t type = SDL_KEYDOWN) {
        SDL_Event event{};
        event.type = type;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static SetupFrames with_click_track() {
        SetupFrames frames;
        frames.click_track.assign(reinterpret_cast<const char*>(click_track_data()), size_t(click_track_size()));
        return frames;
    }
    static void skip_frames() { current_engine()->clock.frame_due = host_now_ms(*app) + 60000.0; }

    static std::unique_ptr<App> app;
};
std::unique_ptr<App> SetupFramesGl::app;

// The click track starts in the frame in which the screen first wants it and is released in the
// frame in which it no longer does, also when pacing skips that frame's tick.
TEST_F(SetupFramesGl, ClickTrackFollowsTheScreenOnFramesWithoutATick) {
    calibration_start(0, 0);
    SetupFrames frames = with_click_track();
    int ticks = 0;
    const FrameSteps steps = counting(calibration_frames(frames), ticks);
    skip_frames();
    double poll = run_frame(*app, steps, host_now_ms(*app));
    ASSERT_TRUE(app->mixer.music.sample) << "the click track did not start";
    // It loops: mixed past its last frame, it plays on from its beginning.
    const Audio::Sample& track = *app->mixer.music.sample;
    app->mixer.music.position = double(track.samples.size() / size_t(track.channels)) - 10.0;
    std::vector<int16_t> buffer(audio_buffer_frames * 2);
    audio_mix(app->mixer, buffer.data(), audio_buffer_frames);
    EXPECT_TRUE(app->mixer.music.active) << "the click track stopped at its end";
    EXPECT_LT(app->mixer.music.position, double(audio_buffer_frames));
    push_key(SDL_SCANCODE_ESCAPE);
    run_frame(*app, steps, poll);
    EXPECT_EQ(calibration_action(), 2);
    EXPECT_FALSE(app->mixer.music.sample) << "the click track was not released";
    EXPECT_EQ(ticks, 0);
}

// A held key sends its press again and again; only the first is a tap, and its release none.
TEST_F(SetupFramesGl, AHeldKeyIsOneTap) {
    calibration_start(0, 0);
    SetupFrames frames = with_click_track();
    const FrameSteps steps = calibration_frames(frames);
    current_engine()->clock.frame_due = 0.0;
    run_frame(*app, steps, host_now_ms(*app));  // the click track starts; the tick follows it
    ASSERT_TRUE(current_engine()->click_sync.synced);
    // The keys go down after that frame: their event time lies after the track's start, however
    // long the frame took before it started the track.
    const double pressed = host_now_ms(*app);
    push_key(SDL_SCANCODE_SPACE);
    for (int i = 0; i < 3; ++i) push_key(SDL_SCANCODE_SPACE, true);
    push_key(SDL_SCANCODE_SPACE, false, SDL_KEYUP);
    run_frame(*app, steps, pressed);
    EXPECT_EQ(current_engine()->calibration->taps().size(), 1u);
}

// Without an audio device the silent click track's position runs with the host clock from the
// frame that started it, so taps are measured against it: over several frames it is the time since
// that frame, neither counted from the clock's zero nor started again on a later frame.
TEST_F(SetupFramesGl, SilentClickTrackRunsOnTheHostClock) {
    calibration_start(0, 0);
    SetupFrames frames = with_click_track();
    const FrameSteps steps = calibration_frames(frames);
    ASSERT_EQ(app->mixer.device, 0u);
    while (host_now_ms(*app) < 100.0) SDL_Delay(10);  // the clock's zero lies well behind the start
    current_engine()->clock.frame_due = 0.0;
    const double before_start = host_now_ms(*app);
    double poll = run_frame(*app, steps, before_start);
    const double after_start = host_now_ms(*app);
    ASSERT_TRUE(frames.click_playing);
    for (int frame = 0; frame < 4; ++frame) {
        SDL_Delay(30);
        poll = run_frame(*app, steps, poll);
    }
    const double earliest = host_now_ms(*app) - after_start;
    const double position = steps.music_position(*app);
    const double latest = host_now_ms(*app) - before_start;
    EXPECT_GE(position, earliest);
    EXPECT_LE(position, latest);
    EXPECT_GE(position, 120.0);

    // A tick at that position puts the track's start there; a tap 650 ms after it is 50 ms late.
    const double now = host_now_ms(*app);
    const double music = steps.music_position(*app);
    const double start = now - music;
    engine_tick(now, music, 640, 480);
    for (int k = 0; k < 20; ++k) calibration_tap(start + 600.0 * (k + 1) + 50.0);
    EXPECT_TRUE(current_engine()->calibration->finished());
    EXPECT_EQ(current_engine()->calibration->offset(), 50);
}

// Closing the window ends the frame and the mode at once: no tick, and no click track started.
TEST_F(SetupFramesGl, ClosingTheWindowEndsTheFrameAtOnce) {
    for (const bool calibration : {false, true}) {
        SCOPED_TRACE(calibration ? "calibration" : "key mapping");
        if (calibration) {
            calibration_start(0, 0);
        } else {
            keymap_start("", 0);
        }
        SetupFrames frames = with_click_track();
        int ticks = 0;
        const FrameSteps steps = counting(calibration ? calibration_frames(frames) : key_mapping_frames(frames), ticks);
        current_engine()->clock.frame_due = 0.0;  // a frame is due
        SDL_Event close{};
        close.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&close), 1);
        run_frame_loop(*app, steps);
        EXPECT_TRUE(frames.closed);
        EXPECT_EQ(ticks, 0);
        EXPECT_FALSE(app->mixer.music.sample);
        EXPECT_TRUE(frame_due(host_now_ms(*app))) << "the closing frame took the engine's frame";
    }
}

}  // namespace
}  // namespace kro::desktop
