#include "desktop/launcher_window.h"

#include <gtk/gtk.h>

#include <cmath>
#include <cstdio>

#include "desktop/launcher_gtk_view.h"
#include "desktop/launcher_jobs.h"
#include "desktop/launcher_model.h"
#include "desktop/settings.h"

namespace kro::desktop {
namespace {

class DesktopLauncherHost final : public LauncherHost {
public:
    explicit DesktopLauncherHost(LauncherJobs& jobs) : jobs_(jobs) {}
    bool save_settings(const Settings& settings) override { return desktop::save_settings(settings); }
    LibraryStatus library_status() override { return desktop::library_status(); }
    bool start_job(ImportKind kind, const std::filesystem::path& path) override { return jobs_.start(kind, path); }
    void start_process(ProcessMode mode) override { desktop::start_process(mode); }

private:
    LauncherJobs& jobs_;
};

// The screen's pixels per logical inch, as fonts are scaled; 96 when the display does not say.
int screen_dpi() {
    const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    return resolution > 0 ? static_cast<int>(std::lround(resolution)) : 96;
}

}  // namespace

bool run_launcher(int, char**) {
    Settings settings = load_settings();
    // Numbers in settings.json and every text stay independent of the user's locale.
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fputs("velostep: the launcher window cannot be opened (no display).\n", stderr);
        return true;
    }
    GtkLauncherView view;
    {
        LauncherJobs jobs(view);
        DesktopLauncherHost host(jobs);
        Launcher launcher(view, host, std::move(settings), screen_dpi());
        view.connect(launcher);
        launcher.start();
        view.show_centred();
        gtk_main();
        // Closed during an import: the job finishes writing the library before the process ends.
        jobs.wait();
        // Every message the worker posted goes back to the view, which frees it.
        while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    }
    return false;
}

}  // namespace kro::desktop
