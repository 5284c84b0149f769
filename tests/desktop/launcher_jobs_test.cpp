// The import worker: the command's progress and its end reach the window in order, and closing
// the launcher waits for the job. And the switch each mode's new process is started with.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "desktop/launcher_jobs.h"
#include "desktop/launcher_process.h"

namespace {

using namespace kro::desktop;
namespace fs = std::filesystem;

// Collects each posted message as text under a mutex, because the worker posts while the test
// thread reads. It also notes which thread posted last, so the test can tell the command ran off
// the test thread.
class RecordedMessages : public JobMessages {
public:
    void post_progress(int percent) override { add("progress " + std::to_string(percent)); }
    void post_ended(std::string key) override { add("ended " + key); }
    std::vector<std::string> taken() {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::thread::id last_thread;

private:
    void add(std::string message) {
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
        last_thread = std::this_thread::get_id();
    }
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

std::atomic<bool> slow_finished{false};

// Reports 0, 50 and 100 percent. It returns the error key "not-cd" only for a file named bad.chd,
// and an empty key, meaning success, for any other file.
std::string fake_disc(const fs::path& path, const ProgressFn& progress) {
    for (int percent : {0, 50, 100}) progress(percent);
    return path.filename() == "bad.chd" ? "not-cd" : "";
}
// Fails at once with a sound-import error key after a single progress report.
std::string fake_sounds(const fs::path&, const ProgressFn& progress) {
    progress(7);
    return "wrong-sound-rom";
}
// Sleeps 200 ms so the job is still running when the LauncherJobs object goes out of scope.
// slow_finished then shows whether destruction waited for it.
std::string slow_disc(const fs::path&, const ProgressFn& progress) {
    progress(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    slow_finished = true;
    return "";
}

TEST(LauncherJobs, EachKindRunsItsCommandOnAWorkerAndEndsWithTheKey) {
    RecordedMessages messages;
    {
        // The command list gives the disc command first and the sounds command second, and
        // ImportKind selects between them.
        LauncherJobs jobs(messages, {fake_disc, fake_sounds});
        ASSERT_TRUE(jobs.start(ImportKind::disc, "/d/bad.chd"));
        jobs.wait();
        // wait() has returned, so the worker has posted everything and last_thread is settled.
        EXPECT_NE(messages.last_thread, std::this_thread::get_id());
        ASSERT_TRUE(jobs.start(ImportKind::sounds, "/d/kro10.u9"));
        // No wait follows. The closing brace destroys jobs, which must let the remaining jobs
        // finish before the messages are read.
        ASSERT_TRUE(jobs.start(ImportKind::disc, "/d/good.chd"));  // one after another on fresh workers
    }
    // The three jobs' messages appear in start order, none interleaved, and an "ended " with an
    // empty key marks the successful disc.
    EXPECT_EQ(messages.taken(), (std::vector<std::string>{"progress 0", "progress 50", "progress 100", "ended not-cd",
                                                          "progress 7", "ended wrong-sound-rom", "progress 0",
                                                          "progress 50", "progress 100", "ended "}));
}

TEST(LauncherJobs, ClosingWaitsForTheRunningJob) {
    RecordedMessages messages;
    slow_finished = false;
    {
        LauncherJobs jobs(messages, {slow_disc, fake_sounds});
        ASSERT_TRUE(jobs.start(ImportKind::disc, "/d/game.chd"));
    }
    EXPECT_TRUE(slow_finished);
    EXPECT_EQ(messages.taken(), (std::vector<std::string>{"progress 1", "ended "}));
}

TEST(LauncherProcess, EachModeStartsTheProgramWithItsSwitch) {
    const std::pair<ProcessMode, std::vector<std::string>> cases[] = {
        {ProcessMode::launcher, {}},
        {ProcessMode::play, {"--play"}},
        {ProcessMode::keys, {"--keys"}},
        {ProcessMode::calibrate, {"--calibrate"}},
    };
    // The plain launcher mode is started with no switch at all.
    for (const auto& [mode, arguments] : cases) EXPECT_EQ(process_arguments(mode), arguments) << int(mode);
}

}  // namespace
