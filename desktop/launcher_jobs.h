#pragma once
// The launcher's import jobs: one worker thread per job, which runs an import command and talks
// to the window only through two posted messages.

#include <filesystem>
#include <string>
#include <thread>

#include "desktop/import_commands.h"
#include "desktop/launcher_model.h"

namespace kro::desktop {

// Called on the worker thread: an implementation only hands the message to the window thread.
class JobMessages {
public:
    virtual ~JobMessages() = default;
    virtual void post_progress(int percent) = 0;
    virtual void post_ended(std::string key) = 0;  // "" on success
};

struct ImportCommands {
    std::string (*disc)(const std::filesystem::path& image, const ProgressFn& progress) = extract_disc;
    std::string (*sounds)(const std::filesystem::path& rom, const ProgressFn& progress) = import_sounds;
};

class LauncherJobs {
public:
    explicit LauncherJobs(JobMessages& messages, ImportCommands commands = {});
    // Waits for a running job: the import finishes and leaves a whole library, never half of one.
    ~LauncherJobs();
    LauncherJobs(const LauncherJobs&) = delete;
    LauncherJobs& operator=(const LauncherJobs&) = delete;

    // Starts the job on a new worker. The caller starts one job at a time. False when no thread
    // could be made.
    bool start(ImportKind kind, const std::filesystem::path& path);
    // Returns once the current job, if any, has ended (its end message is posted).
    void wait();

private:
    JobMessages& messages_;
    ImportCommands commands_;
    std::thread worker_;
};

}  // namespace kro::desktop
