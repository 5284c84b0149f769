// The launcher as the user meets it: the real program in its own folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "desktop/app_icon.h"
#include "desktop/asset_index.h"
#include "desktop/files.h"
#include "desktop/x_session.h"
#include "extract/png_writer.h"
#include "support/game_disc.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

TEST(LauncherWindow, WithoutADisplayTheLauncherFailsWithExitCodeOne) {
    kro::test::TempFolder folder;
    fs::copy_file(VELOSTEP_EXECUTABLE, folder.path() / "velostep");
    const std::string err = folder / "stderr";
    for (const char* arguments : {"", "--extract", "--sounds", "unknown --Play"}) {
        const std::string command = "cd '" + folder.path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY ./velostep " +
                                    arguments + " > /dev/null 2> '" + err + "' < /dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << arguments;
        EXPECT_EQ(WEXITSTATUS(status), 1) << arguments;
        EXPECT_EQ(kro::desktop::read_file(err), "velostep: the launcher window cannot be opened (no display).\n")
            << arguments;
    }
    EXPECT_FALSE(fs::exists(folder.path() / "Data" / "library"));  // nothing was imported
}

// The window under a private X server, driven with real input.
namespace launcher_window_tools {

using kro::test::ChildProcess;
using kro::test::shell_output;
using kro::test::wait_for_window;

// Window coordinates of the controls at 96 pixels per inch with the setup's DejaVu Sans, in the
// layout of a launcher whose game is not imported yet.
constexpr const char* language_list = "684 235";
constexpr const char* opacity_knob = "870 370";
constexpr const char* disc_button = "236 339";
constexpr const char* map_button = "684 483";

bool window_shown(const std::string& window) {
    return kro::test::run_tool("xdotool search --onlyvisible --name '.' | grep -qx " + window);
}

void click(const std::string& window, const char* at) {
    kro::test::run_tool("xdotool mousemove --window " + window + " " + at + " click 1");
}
void keys(const std::string& window, const std::string& names) {
    kro::test::run_tool("xdotool windowfocus --sync " + window + " key --delay 30 " + names);
}

// Waits until the file's text satisfies `good` (up to 30 s: an import under the sanitizers on a loaded
// machine); the last text read.
template <typename Good>
std::string wait_for_file(const fs::path& path, Good good) {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text = kro::desktop::read_file(path).value_or("");
        if (good(text)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return text;
}

// Fraction of pixels whose channels differ by more than a font-smoothing step. A changed word of
// the status line alone is about 0.1 % of the window.
double differing_pixels(const kro::extract::Image& a, const kro::extract::Image& b) {
    if (a.width != b.width || a.height != b.height || a.channels != b.channels) return 1.0;
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); i += a.channels) {
        for (int c = 0; c < a.channels; ++c) {
            if (std::abs(int{a.pixels[i + c]} - int{b.pixels[i + c]}) > 48) {
                ++differing;
                break;
            }
        }
    }
    return double(differing) / double(a.width * a.height);
}

// The window offers the program's icon in the size that both window kinds set, pixel for pixel. The
// game window sets it just after it appears: asked again for a moment.
void expect_program_icon(const std::string& window) {
    const int size = kro::desktop::game_window_icon_size;
    std::vector<kro::test::WindowIcon> icons;
    for (int i = 0; i < 100 && icons.empty(); ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        icons = kro::test::window_icons(window);
    }
    const auto icon = std::find_if(icons.begin(), icons.end(), [size](const auto& i) { return i.width == size; });
    ASSERT_NE(icon, icons.end()) << icons.size() << " icons";
    ASSERT_EQ(icon->height, size);
    const std::vector<uint8_t> ours = kro::desktop::app_icon_pixels(size);
    size_t differing = 0;
    for (size_t i = 0; i < icon->argb.size(); ++i) {
        const uint8_t* p = &ours[i * 4];
        differing += icon->argb[i] != (uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
    }
    EXPECT_EQ(differing, 0u);
}

class LauncherWindowTools : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        work_ = new kro::test::TempFolder;
        std::string log;
        const fs::path built = kro::test::build_chd(kro::test::complete_game_disc(work_->path()), work_->path(), log);
        ASSERT_FALSE(built.empty()) << log;
        // Alone in its folder: whatever the dialog's path completion makes of a hurried typist, the
        // only file it can open there is the disc.
        disc_ = work_->path() / "chosen" / built.filename();
        fs::create_directories(disc_.parent_path());
        fs::copy_file(built, disc_);
        // Servers starting at the same moment (parallel tests) can race for a display number.
        for (int attempt = 0; attempt < 5 && !(x_ && x_->running()); ++attempt) {
            delete x_;
            x_ = new kro::test::XServer;
        }
        ASSERT_TRUE(x_->running());
    }
    static void TearDownTestSuite() {
        delete x_;
        delete work_;
    }
    void SetUp() override {
        ASSERT_TRUE(x_ && x_->running());
        fs::copy_file(VELOSTEP_EXECUTABLE, folder_.path() / "velostep");
    }

    // The launcher in a Spanish locale; its window id, or "" when none appeared. A launcher that
    // hands over to a game mode passes its environment on to it.
    std::string start_launcher(bool game_mode_follows = false) {
        launcher_.emplace(folder_.path(), std::vector<std::string>{"./velostep"}, launcher_environment(game_mode_follows));
        return wait_for_window("Velostep");
    }
    // A Spanish locale, windows on X; under the sanitizers, the project's leak suppressions, which match the
    // toolkit's frames only in whole stacks.
    static std::vector<std::string> launcher_environment(bool game_mode_follows) {
        // The game modes the launcher starts open their windows on this X server too.
        std::vector<std::string> environment{"LANG=es_ES.UTF-8", "LC_ALL=es_ES.UTF-8", "SDL_VIDEODRIVER=x11"};
        for (std::string& entry : game_mode_follows ? kro::test::game_mode_sanitizer_environment()
                                                    : kro::test::sanitizer_environment())
            environment.push_back(std::move(entry));
        return environment;
    }
    void choose_disc(const std::string& window, const std::string& dialog_title) {
        click(window, disc_button);
        const std::string dialog = wait_for_window(dialog_title);
        ASSERT_FALSE(dialog.empty());
        // The location entry opens and completes in the background, late on a loaded machine: type
        // the whole path again until the dialog takes it.
        for (int attempt = 0; attempt < 5 && window_shown(dialog); ++attempt) {
            keys(dialog, "ctrl+l");
            std::this_thread::sleep_for(std::chrono::milliseconds(300 * (attempt + 1)));
            keys(dialog, "ctrl+a BackSpace");
            kro::test::run_tool("xdotool type --delay 5 '" + disc_.string() + "'");
            std::this_thread::sleep_for(std::chrono::milliseconds(500 * (attempt + 1)));
            keys(dialog, "Return");
            for (int i = 0; i < 100 && window_shown(dialog); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_FALSE(window_shown(dialog));
    }
    fs::path data() const { return folder_.path() / "Data"; }

    static kro::test::TempFolder* work_;
    static kro::test::XServer* x_;
    static fs::path disc_;
    kro::test::TempFolder folder_;
    std::optional<ChildProcess> launcher_;
};

kro::test::TempFolder* LauncherWindowTools::work_ = nullptr;
kro::test::XServer* LauncherWindowTools::x_ = nullptr;
fs::path LauncherWindowTools::disc_;

TEST_F(LauncherWindowTools, ImportThroughTheWindowInSpanish) {
    const std::string window = start_launcher();
    ASSERT_FALSE(window.empty());

    click(window, language_list);  // opens the list at the current item
    kro::test::run_tool("xdotool key --delay 30 Down Return");
    EXPECT_EQ(wait_for_file(data() / "settings.json", [](const std::string& t) { return !t.empty(); }),
              "{\"language\":\"es\",\"wide\":0,\"fullscreen\":0}\n");

    click(window, opacity_knob);
    keys(window, "Left Left");  // two line steps of 5
    // Each key press ends a move and saves; the second one leaves 90.
    EXPECT_EQ(wait_for_file(data() / "settings.json",
                            [](const std::string& t) { return t.find("\"sceneOpacity\":90") != std::string::npos; }),
              "{\"language\":\"es\",\"wide\":0,\"fullscreen\":0,\"sceneOpacity\":90}\n");

    choose_disc(window, "Elegir archivo CHD");
    wait_for_file(data() / "library" / "library.json", [](const std::string& t) { return !t.empty(); });
    const kro::desktop::LibraryStatus status = kro::desktop::library_status(data() / "library", data() / "sfx");
    EXPECT_TRUE(status.extracted);
    EXPECT_EQ(status.source, disc_.filename().string());

    // What the user sees: "Listo: disc.chd", the buttons of an imported game, the Spanish texts.
    kro::test::run_tool("xdotool mousemove 0 0");
    const kro::extract::Image expected = kro::test::read_reference_png(
        kro::test::read_file(fs::path(VELOSTEP_SOURCE_DIR) / "tests/desktop/data/launcher_imported_es.png"));
    ASSERT_TRUE(expected.ok);
    // The end of the job comes after library.json and the buttons fade in: look until the window
    // settles (up to 10 s).
    kro::extract::Image shown;
    double differing = 1.0;
    for (int i = 0; i < 50 && differing > 0.0002; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        shown = kro::test::capture_window(window, folder_.path());
        ASSERT_TRUE(shown.ok);
        differing = differing_pixels(shown, expected);
    }
    if (differing > 0.0002) {
        kro::test::write_file(fs::path(VELOSTEP_BINARY_DIR) / "launcher_imported_es.png", kro::extract::encode_png(shown));
    }
    EXPECT_LE(differing, 0.0002) << "the window as shown is in " VELOSTEP_BINARY_DIR "/launcher_imported_es.png";

    EXPECT_TRUE(kro::test::close_window(window));
    EXPECT_EQ(launcher_->wait_exit(std::chrono::seconds(10)), 0);
    // The import left the settings as the controls set them.
    EXPECT_EQ(kro::desktop::read_file(data() / "settings.json"),
              "{\"language\":\"es\",\"wide\":0,\"fullscreen\":0,\"sceneOpacity\":90}\n");
}

TEST_F(LauncherWindowTools, ClosingDuringAnImportLetsItFinish) {
    const std::string window = start_launcher();
    ASSERT_FALSE(window.empty());
    choose_disc(window, "Choose CHD file");
    EXPECT_TRUE(kro::test::close_window(window));
    EXPECT_EQ(launcher_->wait_exit(std::chrono::seconds(20)), 0);
    EXPECT_TRUE(kro::desktop::library_status(data() / "library", data() / "sfx").extracted);
}

// Both windows carry the program's icon.
TEST_F(LauncherWindowTools, MapControlsSavesThenHandsOverToANewProcess) {
    const std::string window = start_launcher(true);
    ASSERT_FALSE(window.empty());
    expect_program_icon(window);
    click(window, map_button);
    EXPECT_EQ(launcher_->wait_exit(std::chrono::seconds(10)), 0);
    EXPECT_EQ(kro::desktop::read_file(data() / "settings.json"), "{\"language\":\"en\",\"wide\":0,\"fullscreen\":0}\n");
    // The new process opens its own window: the key-mapping mode's, not a launcher's. Closed again
    // so that the next test finds only its own.
    const std::string next = wait_for_window("Velostep");
    ASSERT_FALSE(next.empty());
    EXPECT_NE(shell_output("xdotool getwindowgeometry " + next).find("640x480"), std::string::npos);
    expect_program_icon(next);
    EXPECT_TRUE(kro::test::close_window(next));
    for (int i = 0; i < 200 && window_shown(next); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The play mode over an imported playable disc: Escape (once the title is up) leaves it normally and
// a fresh launcher takes over; closing its window ends it without one.
TEST_F(LauncherWindowTools, LeftGameModeReturnsToANewLauncherAndAClosedOneDoesNot) {
    kro::test::TempFolder disc_folder;
    std::string log;
    const fs::path playable = kro::test::build_chd(kro::test::playable_game_disc(disc_folder.path()), disc_folder.path(), log);
    ASSERT_FALSE(playable.empty()) << log;
    ASSERT_TRUE(kro::test::run_tool("cd '" + folder_.path().string() + "' && ./velostep --extract '" + playable.string() + "'"));
    // A real window on the private server.
    std::vector<std::string> environment = kro::test::game_mode_sanitizer_environment();
    environment.push_back("SDL_VIDEODRIVER=x11");
    environment.push_back("SDL_AUDIODRIVER=dummy");

    for (const bool leave_with_escape : {true, false}) {
        ChildProcess game(folder_.path(), {"./velostep", "--play"}, environment);
        const std::string window = wait_for_window("Velostep", 30);
        ASSERT_FALSE(window.empty());
        std::optional<int> exit_code;
        if (leave_with_escape) {
            // Escape counts once the title is prepared: press it until the mode ends.
            for (int i = 0; i < 30 && !exit_code; ++i) {
                keys(window, "Escape");
                exit_code = game.wait_exit(std::chrono::seconds(1));
            }
        } else {
            EXPECT_TRUE(kro::test::close_window(window));
            exit_code = game.wait_exit(std::chrono::seconds(30));
        }
        EXPECT_EQ(exit_code, 0) << leave_with_escape;
        const std::string next = wait_for_window("Velostep", leave_with_escape ? 10 : 3);
        if (leave_with_escape) {
            ASSERT_FALSE(next.empty());
            // The launcher's own window (the game's is 960 x 720); closed again for the next round.
            EXPECT_NE(shell_output("xdotool getwindowgeometry " + next).find("920x"), std::string::npos);
            EXPECT_TRUE(kro::test::close_window(next));
            for (int i = 0; i < 200 && window_shown(next); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } else {
            EXPECT_TRUE(next.empty()) << "a closed game window must not start the launcher";
        }
    }
}

}  // namespace launcher_window_tools

}  // namespace
