#include "desktop/launcher_jobs.h"

#include <system_error>

namespace kro::desktop {
namespace {

void run_job(JobMessages& messages, ImportCommands commands, ImportKind kind, std::filesystem::path path) {
    const ProgressFn progress = [&messages](int percent) { messages.post_progress(percent); };
    std::string key = kind == ImportKind::sounds ? commands.sounds(path, progress) : commands.disc(path, progress);
    messages.post_ended(std::move(key));
}

}  // namespace

LauncherJobs::LauncherJobs(JobMessages& messages, ImportCommands commands)
    : messages_(messages), commands_(commands) {}

LauncherJobs::~LauncherJobs() { wait(); }

bool LauncherJobs::start(ImportKind kind, const std::filesystem::path& path) {
    wait();  // the previous worker has posted its end already; let it finish returning
    try {
        worker_ = std::thread(run_job, std::ref(messages_), commands_, kind, path);
    } catch (const std::system_error&) {
        return false;  // the system has no thread to give
    }
    return true;
}

void LauncherJobs::wait() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace kro::desktop
