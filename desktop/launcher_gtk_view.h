#pragma once
// The launcher window in GTK 3: fixed-position controls at the model's layout, colours and fonts
// from one style sheet, user actions forwarded to the model, job messages posted to the window
// thread's main loop.

#include <array>
#include <string>

#include "desktop/launcher_jobs.h"
#include "desktop/launcher_model.h"

typedef struct _GtkWidget GtkWidget;

namespace kro::desktop {

class GtkLauncherView final : public LauncherView, public JobMessages {
public:
    GtkLauncherView();  // the window and every control, not shown yet
    ~GtkLauncherView() override;
    GtkLauncherView(const GtkLauncherView&) = delete;
    GtkLauncherView& operator=(const GtkLauncherView&) = delete;

    void connect(Launcher& launcher);  // user actions and job messages go to the model from now on
    void show_centred();
    bool closed() const { return closed_; }
    GtkWidget* widget(LauncherControl control) const { return widgets_[static_cast<int>(control)]; }

    // LauncherView
    void set_text(LauncherControl control, std::string_view text) override;
    void set_choices(LauncherControl list, std::string_view first, std::string_view second, int selected) override;
    void set_value(LauncherControl control, int value) override;
    void set_enabled(LauncherControl control, bool enabled) override;
    void set_visible(LauncherControl control, bool visible) override;
    void set_error_colour(bool error) override;
    int text_height(LauncherControl control, int width) override;
    void place(const LauncherLayout& layout) override;
    std::optional<std::filesystem::path> choose_file(ImportKind kind) override;
    void hide() override;
    void destroy() override;

    // JobMessages: called on the worker thread, delivered on the window thread in order.
    void post_progress(int percent) override;
    void post_ended(std::string key) override;

private:
    struct Message;
    static int deliver(void* message);
    void build_controls();
    void connect_signals();

    GtkWidget* window_ = nullptr;
    GtkWidget* fixed_ = nullptr;
    std::array<GtkWidget*, launcher_control_count> widgets_{};
    std::array<std::string, launcher_control_count> texts_{};
    LauncherLayout placed_;  // where each control is now
    Launcher* launcher_ = nullptr;
    bool closed_ = false;
};

}  // namespace kro::desktop
