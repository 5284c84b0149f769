// Starting another program without waiting: arguments reach it untouched, descriptors do not.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop/platform/process_start.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using kro::desktop::platform::start_detached;

// The file's text once the child has written it completely (it renames a finished file into place).
std::string wait_for(const fs::path& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProcessStart, ArgumentsArriveAsGivenWithoutAShell) {
    kro::test::TempFolder folder;
    const fs::path out = folder.path() / "args";
    // Quotes, blanks and shell syntax in an argument stay one argument, never interpreted.
    const std::string tricky = "a b\"c' $(touch " + (folder / "pwned") + "); *";
    ASSERT_TRUE(start_detached("/bin/sh", {"-c", "printf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"",
                                           out.string(), tricky, "--play"}));
    EXPECT_EQ(wait_for(out), tricky + "\n--play\n");
    EXPECT_FALSE(fs::exists(folder.path() / "pwned"));
}

TEST(ProcessStart, OpenDescriptorsAreNotInherited) {
    kro::test::TempFolder folder;
    const fs::path out = folder.path() / "fds";
    const int fd = open("/dev/null", O_RDONLY);  // deliberately without close-on-exec
    ASSERT_GE(fd, 3);
    ASSERT_TRUE(start_detached("/bin/sh", {"-c", "ls /proc/self/fd > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"", out.string()}));
    const std::string listing = wait_for(out);
    close(fd);
    std::istringstream lines(listing);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_LT(std::stoi(line), 4) << "inherited descriptor " << line;  // 0-2, and the listing's own
    }
    EXPECT_GE(count, 3);
}

TEST(ProcessStart, MissingProgramIsRefused) {
    EXPECT_FALSE(start_detached("", {}));
    EXPECT_FALSE(start_detached("/nonexistent/velostep", {"--play"}));
}

}  // namespace
