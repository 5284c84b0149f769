// `velostep --play` as a real process on the imported playable game, under a private X server:
// real key events from xdotool, and screenshots of the window checked against the pictures that
// the library holds for each screen.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "desktop/files.h"
#include "desktop/settings.h"
#include "extract/png_reader.h"
#include "playable_library.h"
#include "support/temp_folder.h"
#include "x_session.h"

namespace kro::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The colour at a point of the 640 x 480 screen in a screenshot of the window.
Rgb colour_at(const extract::Image& shot, int x, int y) {
    const uint8_t* p = shot.pixels.data() + (size_t(y * shot.height / 480) * size_t(shot.width) + size_t(x * shot.width / 640)) * 3;
    return Rgb{p[0], p[1], p[2]};
}

class PlayModeTools : public testing::Test {
protected:
    void SetUp() override {
        std::string log;
        const fs::path data = kro::test::playable_data_folder(log);
        ASSERT_FALSE(data.empty()) << log;
        ASSERT_TRUE(x_.running());
        fs::copy(data, folder_.path() / "Data", fs::copy_options::recursive);
        fs::copy_file(VELOSTEP_EXECUTABLE, folder_.path() / "velostep");
    }
    void write_machine_settings(std::vector<int32_t> machine) {
        Settings settings;
        settings.machine = std::move(machine);
        ASSERT_TRUE(save_settings_to(folder_.path() / "Data" / "settings.json", settings));
    }
    void start_game() {
        // Under the sanitizers the game's own leak check is left to the in-process flow tests: here
        // the X and GL drivers' leftovers come with frames that only a slow unwind could name, and
        // a slow unwind deadlocks against llvmpipe's code generator.
        const char* asan = std::getenv("ASAN_OPTIONS");
        game_.emplace(folder_.path(), std::vector<std::string>{"./velostep", "--play"},
                      std::vector<std::string>{"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                               std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"});
        window_ = kro::test::wait_for_window("Velostep");
    }
    void keys(const std::string& names) {
        std::system(("xdotool key --window " + window_ + " " + names + " >/dev/null 2>&1").c_str());
    }
    // The colour at a point of the window's 640 x 480 screen (the window is 960 x 720).
    std::optional<Rgb> pixel(int x, int y) {
        const extract::Image shot = kro::test::capture_window(window_, folder_.path());
        if (!shot.ok) return std::nullopt;
        return colour_at(shot, x, y);
    }
    // A picture's colour as the library holds it.
    Rgb library_colour(const std::string& png) {
        const auto bytes = read_file(folder_.path() / "Data" / "library" / "png" / (png + ".png"));
        if (!bytes) return {};
        const extract::Image image = extract::decode_png(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
        if (!image.ok) return {};
        const uint8_t* p = image.pixels.data() + (size_t(image.height / 2) * size_t(image.width) + size_t(image.width / 2)) * size_t(image.channels);
        return Rgb{p[0], p[1], p[2]};
    }
    static bool near(const Rgb& a, const Rgb& b) {
        return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
    }
    // Waits until the point shows the colour; false after `limit`.
    bool wait_for_colour(int x, int y, const Rgb& colour, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            if (const auto seen = pixel(x, y); seen && near(*seen, colour)) return true;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    kro::test::XServer x_;
    kro::test::TempFolder folder_;
    std::optional<kro::test::ChildProcess> game_;
    std::string window_;
};

// The evaluation: black behind its count rows, the first of which has come up on the left.
bool shows_evaluation(const extract::Image& shot) {
    const auto at = [&shot](int x, int y) { return colour_at(shot, x, y); };
    const auto black = [](const Rgb& c) { return c.r + c.g + c.b < 24; };
    if (!black(at(320, 240)) || !black(at(600, 440))) return false;
    for (int y = 95; y < 112; ++y) {
        for (int x = 70; x < 160; ++x) {
            if (!black(at(x, y))) return true;
        }
    }
    return false;
}

TEST_F(PlayModeTools, OneStageFromCoinToTheEvaluation) {
    write_machine_settings({0, 1, 1, 1, 0, 1, 1, 2, 0, 0, 0, 0});  // one coin a credit, one stage
    start_game();
    ASSERT_FALSE(window_.empty());
    ASSERT_TRUE(wait_for_colour(320, 240, library_colour("logopic"), 10s)) << "no logo";

    keys("5");
    ASSERT_TRUE(wait_for_colour(320, 240, library_colour("titlepic"), 5s)) << "a coin did not bring the title";

    // One start: the game begins when the join window closes, on the help screen; a start ends it.
    keys("s");
    ASSERT_TRUE(wait_for_colour(320, 240, library_colour("helppic"), 10s)) << "no help screen";
    keys("s");

    // Up-left twice picks the first mode, then twice the first song; the presses are repeated
    // until the song's title card shows, since a loaded machine may show the screens late.
    const Rgb tile = library_colour("title/alpha_1");
    bool title_card = false;
    for (int attempt = 0; attempt < 20 && !title_card; ++attempt) {
        keys("q");
        std::this_thread::sleep_for(150ms);
        keys("q");
        title_card = wait_for_colour(320, 240, tile, 1500ms);
    }
    ASSERT_TRUE(title_card) << "no title card";

    // The stage: the song's animation behind the arrows; stepping on the centre panel clears it.
    ASSERT_TRUE(wait_for_colour(320, 240, library_colour("alphapic"), 10s)) << "the stage did not start";
    // Steps stop once the song's picture has gone, so that none reaches the evaluation.
    const Rgb song = library_colour("alphapic");
    bool evaluation = false;
    bool stepping = true;
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!evaluation && std::chrono::steady_clock::now() < end) {
        if (stepping) {
            std::system(("xdotool key --window " + window_ + " --repeat 10 --delay 40 s >/dev/null 2>&1").c_str());
        } else {
            std::this_thread::sleep_for(200ms);
        }
        const extract::Image shot = kro::test::capture_window(window_, folder_.path());
        if (!shot.ok) continue;
        evaluation = shows_evaluation(shot);
        stepping = stepping && (near(colour_at(shot, 320, 240), song) || near(colour_at(shot, 600, 440), song));
    }
    ASSERT_TRUE(evaluation) << "no evaluation after the stage";

    // Escape leaves the game for a fresh launcher, which the test closes again.
    keys("Escape");
    EXPECT_EQ(game_->wait_exit(10s), 0);
    const std::string launcher = kro::test::wait_for_window("Velostep");
    EXPECT_FALSE(launcher.empty()) << "no launcher after Escape";
    const std::string pid = kro::test::shell_output("xdotool getwindowpid " + launcher);
    if (std::atoi(pid.c_str()) > 1) kill(std::atoi(pid.c_str()), SIGTERM);
}

}  // namespace
}  // namespace kro::desktop
