// The launcher as the user meets it: the real program in its own folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "desktop/files.h"
#include "support/temp_folder.h"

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

}  // namespace
