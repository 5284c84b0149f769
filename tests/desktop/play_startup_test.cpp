// The play mode's fatal start-up errors, from the real program: each one's message on the standard
// error stream and exit code 1, and no launcher started.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "desktop/files.h"
#include "playable_library.h"
#include "support/temp_folder.h"
#include "x_session.h"

namespace kro::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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
        std::vector<std::string> environment{"DISPLAY=", std::string("SDL_VIDEODRIVER=") + c.video,
                                             "SDL_AUDIODRIVER=dummy", "MESA_GL_VERSION_OVERRIDE=2.1"};
        for (std::string& entry : kro::test::game_mode_sanitizer_environment()) environment.push_back(std::move(entry));
        kro::test::ChildProcess game(folder.path(), {"/bin/sh", "-c", "exec ./velostep --play 2> errors.txt"},
                                     environment);
        EXPECT_EQ(game.wait_exit(30s), 1);
        const std::string errors = "\n" + read_file(folder.path() / "errors.txt").value_or("");  // lines start after a line feed
        EXPECT_NE(errors.find(std::string("\n") + c.message), std::string::npos) << errors;
    }
}

}  // namespace
}  // namespace kro::desktop
