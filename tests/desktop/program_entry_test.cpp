// Which role the command line chooses and what exit code each role's result becomes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/program_entry.h"

namespace {

namespace fs = std::filesystem;
using kro::desktop::GameModeRole;
using kro::desktop::ProcessRoles;
using kro::desktop::ProgressFn;

// What the stand-in roles saw; reset by each case.
struct Calls {
    // Each entry is appended in call order; extract and sounds entries end in "+progress" when a
    // progress callable was passed, so a test can check that none was.
    std::vector<std::string> ran;  // "launcher", "--one", "extract:PATH", "sounds:PATH", "relaunch"
    // What both game-mode functions return, so a test can choose a result and check the exit code
    // it becomes.
    int mode_result = 0;
    // What the fake extract and sounds commands return: empty is success, anything else is the
    // message the failure case expects on stderr.
    std::string import_key;
};
// A global, because the role functions below are plain functions with no captured state; each test
// resets it with `calls = {}` before running.
Calls calls;

int mode_one() { calls.ran.push_back("--one"); return calls.mode_result; }
int mode_two() { calls.ran.push_back("--two"); return calls.mode_result; }
std::string fake_extract(const fs::path& path, const ProgressFn& progress) {
    calls.ran.push_back("extract:" + path.string() + (progress ? "+progress" : ""));
    return calls.import_key;
}
std::string fake_sounds(const fs::path& path, const ProgressFn& progress) {
    calls.ran.push_back("sounds:" + path.string() + (progress ? "+progress" : ""));
    return calls.import_key;
}
// Returns 7, a value no other role produces, so the launcher's result can be recognised as the
// exit code.
int fake_launcher(int, char**) { calls.ran.push_back("launcher"); return 7; }
void fake_relaunch() { calls.ran.push_back("relaunch"); }

// Prepends "velostep" as argv[0] and builds a null-terminated argv whose pointers point into
// `arguments`, which stays alive until `run_role` returns.
int run(std::vector<std::string> arguments) {
    const GameModeRole modes[] = {{"--one", mode_one}, {"--two", mode_two}};
    const ProcessRoles roles{modes, fake_extract, fake_sounds, fake_launcher, fake_relaunch};
    arguments.insert(arguments.begin(), "velostep");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    // argc counts the strings only, not the trailing nullptr.
    return kro::desktop::run_role(static_cast<int>(arguments.size()), argv.data(), roles);
}

TEST(ProgramEntry, FirstRecognisedSwitchChoosesTheRole) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> ran;
    };
    // The first recognised switch wins, and the argument after --extract or --sounds is taken as
    // its path even when it looks like a switch; a path switch with nothing after it falls back to
    // the launcher.
    const Case cases[] = {
        {{}, {"launcher"}},
        {{"unknown", "--ONE", "-one"}, {"launcher"}},             // exact, case-sensitive switches only
        {{"--extract"}, {"launcher"}},                             // a switch without its path
        {{"--sounds"}, {"launcher"}},
        {{"--extract", "--one"}, {"extract:--one"}},               // the path is never a switch
        {{"--sounds", "--extract", "x"}, {"sounds:--extract"}},
        {{"--two", "--one"}, {"--two"}},
        {{"x", "--extract", "a.chd", "--one"}, {"extract:a.chd"}},
        {{"--extract", "--sounds", "--sounds", "r.u9"}, {"extract:--sounds"}},
    };
    for (const Case& c : cases) {
        calls = {};
        run(c.arguments);
        EXPECT_EQ(calls.ran, c.ran) << ::testing::PrintToString(c.arguments);
    }
}

TEST(ProgramEntry, LauncherResultIsTheExitCode) {
    calls = {};
    EXPECT_EQ(run({}), 7);
}

TEST(ProgramEntry, GameModeResultsBecomeExitCodesAndALeftModeRelaunches) {
    struct Case {
        int result;
        int exit_code;
        bool relaunched;
    };
    // Result 1 exits with 0 and relaunches, 2 exits with 1, and both 0 and the unlisted 5 exit
    // with 0 without relaunching.
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {2, 1, false}, {5, 0, false}};
    for (const Case& c : cases) {
        calls = {};
        calls.mode_result = c.result;
        EXPECT_EQ(run({"--one"}), c.exit_code) << c.result;
        const std::vector<std::string> expected =
            c.relaunched ? std::vector<std::string>{"--one", "relaunch"} : std::vector<std::string>{"--one"};
        EXPECT_EQ(calls.ran, expected) << c.result;
    }
}

TEST(ProgramEntry, ImportKeyBecomesTheExitCode) {
    // The empty key is the success case; the other two stand for failures.
    for (const char* key : {"", "not-chd", "wrong-sound-rom"}) {
        calls = {};
        calls.import_key = key;
        // Both streams are captured so the test can check "OK" per success on stdout and the key
        // per failure on stderr.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int extract = run({"--extract", "d.chd"});
        EXPECT_EQ(extract, *key ? 1 : 0) << key;
        // The sounds command reports the same key in the same way, so its exit code must match the
        // extract one.
        EXPECT_EQ(run({"--sounds", "r.u9"}), extract) << key;
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, *key ? "" : "OK\nOK\n") << key;
        EXPECT_EQ(err, *key ? std::string(key) + "\n" + key + "\n" : "") << key;
        // The commands get no progress callable: nothing is printed while they run.
        EXPECT_EQ(calls.ran, (std::vector<std::string>{"extract:d.chd", "sounds:r.u9"}));
    }
}

}  // namespace
