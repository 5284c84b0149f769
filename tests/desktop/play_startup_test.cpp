// The play mode's fatal start-up errors, from the real program: each one's message on the standard
// error stream and exit code 1, and no launcher started.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop/files.h"
#include "playable_library.h"
#include "support/temp_folder.h"
#include "support/test_files.h"
#include "x_session.h"

namespace kro::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The play mode of the program in `folder`, with `environment` and the sanitizers' settings; its
// standard error stream goes to errors.txt there.
std::unique_ptr<kro::test::ChildProcess> start_play(const fs::path& folder, std::vector<std::string> environment) {
    for (std::string& entry : kro::test::game_mode_sanitizer_environment()) environment.push_back(std::move(entry));
    return std::make_unique<kro::test::ChildProcess>(
        folder, std::vector<std::string>{"/bin/sh", "-c", "exec ./velostep --play 2> errors.txt"}, environment);
}

// What the mode wrote on its standard error stream, after a line feed, so that every line starts
// after one.
std::string play_errors(const fs::path& folder) { return "\n" + read_file(folder / "errors.txt").value_or(""); }

struct StartupCase {
    const char* name;
    std::function<void(const fs::path& library)> damage;
    const char* video;    // SDL's video driver for the run
    const char* message;  // the start of the standard error stream's line
};

TEST(PlayStartupGl, EachFatalErrorEndsTheModeWithItsMessage) {
    std::string log;
    const fs::path data = kro::test::playable_data_folder(log);
    ASSERT_FALSE(data.empty()) << log;
    const auto remove = [](const char* file) { return [file](const fs::path& library) { fs::remove(library / file); }; };
    const auto replace = [](const char* file, const char* text) {
        return [file, text](const fs::path& library) { ASSERT_TRUE(write_file(library / file, std::string(text))); };
    };
    const StartupCase cases[] = {
        {"no library", [](const fs::path& library) { fs::remove_all(library); }, "offscreen",
         "The game has not been extracted yet. "},
        {"an interrupted import", remove("library.json"), "offscreen", "The game has not been extracted yet. "},
        {"a library without assets",
         [](const fs::path& library) {
             for (const char* folder : {"png", "spr", "wav", "bga", "charts", "dancer"}) fs::remove_all(library / folder);
             fs::remove(library / "stage.cfg");
             fs::remove(library / "kro.mtl");
             fs::remove_all(library.parent_path() / "sfx");
         },
         "offscreen", "The game has not been extracted yet. "},
        {"no window", [](const fs::path&) {}, "dummy", "The game window could not be opened. "},
        {"no logo", remove("bga/telvorin.json"), "offscreen",
         "The game could not start: bga:telvorin is not in the library. "},
        {"an empty title", replace("bga/start.json", ""), "offscreen",
         "The game could not start: bga:start is not in the library. "},
        {"a logo that does not parse", replace("bga/telvorin.json", "{\"layers\":"), "offscreen",
         "The game could not start: telvorin or start could not be read. "},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.name);
        kro::test::TempFolder folder;
        fs::copy(data, folder.path() / "Data", fs::copy_options::recursive);
        fs::copy_file(VELOSTEP_EXECUTABLE, folder.path() / "velostep");
        c.damage(folder.path() / "Data" / "library");
        // No X display: the error box cannot open and the mode goes on to its end at once.
        auto game = start_play(folder.path(), {"DISPLAY=", "GDK_BACKEND=x11", std::string("SDL_VIDEODRIVER=") + c.video,
                                               "SDL_AUDIODRIVER=dummy", "MESA_GL_VERSION_OVERRIDE=2.1"});
        EXPECT_EQ(game->wait_exit(30s), 1);
        const std::string errors = play_errors(folder.path());
        EXPECT_NE(errors.find(std::string("\n") + c.message), std::string::npos) << errors;
    }
}

// A copy of the imported game without its logo document, so that the title cannot be prepared, and
// the program beside it.
void damaged_game(const fs::path& folder) {
    std::string log;
    const fs::path data = kro::test::playable_data_folder(log);
    ASSERT_FALSE(data.empty()) << log;
    fs::copy(data, folder / "Data", fs::copy_options::recursive);
    fs::remove(folder / "Data" / "library" / "bga" / "telvorin.json");
    fs::copy_file(VELOSTEP_EXECUTABLE, folder / "velostep");
}

// The line of a fatal error carries no text of an optional step that failed before it: here the
// sound, which fails at the device or already at the audio subsystem, before the first step (the
// library check) or before a later one (the title).
TEST(PlayStartupGl, FatalLineCarriesNoTextOfAnEarlierStep) {
    struct Game {
        const char* name;
        bool imported;     // false: the program alone in its folder
        const char* line;  // the message, the separating blank and an empty SDL error text
    };
    const Game games[] = {
        {"not imported", false, "The game has not been extracted yet. "},
        {"no logo", true, "The game could not start: bga:telvorin is not in the library. "},
    };
    const std::vector<std::vector<std::string>> sound_environments = {
        {"SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:99"},  // a sound card that does not exist
        {"SDL_AUDIODRIVER=velostep-none"},           // an audio driver that does not exist
    };
    for (const Game& game_case : games) {
        for (const std::vector<std::string>& sound : sound_environments) {
            SCOPED_TRACE(std::string(game_case.name) + ", " + sound.front());
            kro::test::TempFolder folder;
            if (game_case.imported) {
                ASSERT_NO_FATAL_FAILURE(damaged_game(folder.path()));
            } else {
                fs::copy_file(VELOSTEP_EXECUTABLE, folder.path() / "velostep");
            }
            std::vector<std::string> environment{"DISPLAY=", "GDK_BACKEND=x11", "SDL_VIDEODRIVER=offscreen",
                                                 "MESA_GL_VERSION_OVERRIDE=2.1"};
            environment.insert(environment.end(), sound.begin(), sound.end());
            auto game = start_play(folder.path(), environment);
            EXPECT_EQ(game->wait_exit(30s), 1);
            const std::string errors = play_errors(folder.path());
            EXPECT_NE(errors.find("\n" + std::string(game_case.line) + "\n"), std::string::npos) << errors;
        }
    }
}

// A visible window titled "Velostep" that the toolkit made a dialog; its id, or "" when none came.
std::string wait_for_dialog(int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
        const std::string ids = kro::test::shell_output("xdotool search --onlyvisible --name '^Velostep$'");
        for (size_t at = 0, next; at < ids.size(); at = next + 1) {
            next = ids.find('\n', at);
            if (next == std::string::npos) next = ids.size();
            const std::string id = ids.substr(at, next - at);
            if (!id.empty() && kro::test::shell_output("xprop -id " + id + " _NET_WM_WINDOW_TYPE")
                                       .find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos) {
                return id;
            }
        }
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < end);
    return {};
}

// Where SDL cannot show its message box (no zenity, no X core fonts), the user still sees the
// fatal error: the toolkit's box, which Return closes; then the mode ends as it always does.
TEST(FatalErrorBoxTools, ShownWithoutZenityAndClosedWithReturn) {
    kro::test::XServer server;
    ASSERT_TRUE(server.running());
    kro::test::TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(damaged_game(folder.path()));
    fs::create_directory(folder.path() / "bin");  // a search path without zenity
    auto game = start_play(folder.path(), {"PATH=" + (folder.path() / "bin").string(), "GDK_BACKEND=x11",
                                           "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});

    const std::string box = wait_for_dialog(20);
    ASSERT_FALSE(box.empty()) << "no error box; " << play_errors(folder.path());
    // Kept above other windows, so that a full-screen game window cannot hide it.
    EXPECT_NE(kro::test::shell_output("xprop -id " + box + " _NET_WM_STATE").find("_NET_WM_STATE_ABOVE"),
              std::string::npos)
        << "the error box is not kept above";
    EXPECT_FALSE(game->wait_exit(0ms)) << "the mode ended while its error box was up";
    kro::test::run_tool("xdotool windowfocus --sync " + box + " key --window " + box + " Return");
    EXPECT_EQ(game->wait_exit(10s), 1);
    EXPECT_NE(play_errors(folder.path()).find("\nThe game could not start: "), std::string::npos);
}

}  // namespace
}  // namespace kro::desktop
