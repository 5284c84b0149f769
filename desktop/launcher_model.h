#pragma once
// The launcher's state and rules, independent of any toolkit: what each control shows, which
// controls are usable, what each one saves, and the import job's messages. A view shows it; a
// host does the files, jobs and processes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/asset_index.h"
#include "desktop/launcher_layout.h"
#include "desktop/launcher_process.h"
#include "desktop/settings.h"

namespace kro::desktop {

enum class ImportKind : uint8_t { disc = 0, sounds = 1 };

// The window as the model sees it. The model never reads a control back: it keeps every value.
class LauncherView {
public:
    virtual ~LauncherView() = default;
    virtual void set_text(LauncherControl control, std::string_view text) = 0;
    // Empties the drop-down list, adds the two items and selects one.
    virtual void set_choices(LauncherControl list, std::string_view first, std::string_view second, int selected) = 0;
    virtual void set_value(LauncherControl control, int value) = 0;  // trackbar position, check state 0/1, progress
    virtual void set_enabled(LauncherControl control, bool enabled) = 0;
    virtual void set_visible(LauncherControl control, bool visible) = 0;
    virtual void set_error_colour(bool error) = 0;  // the status line's colour
    virtual int text_height(LauncherControl control, int width) = 0;
    virtual void place(const LauncherLayout& layout) = 0;
    // The open-file dialog; nothing when the user cancels.
    virtual std::optional<std::filesystem::path> choose_file(ImportKind kind) = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;  // ends the launcher
};

// Files, the import worker and process starts.
class LauncherHost {
public:
    virtual ~LauncherHost() = default;
    virtual bool save_settings(const Settings& settings) = 0;
    virtual LibraryStatus library_status() = 0;
    // Runs the import on its worker; it reports through job_progress and job_ended. False when
    // the worker could not be started.
    virtual bool start_job(ImportKind kind, const std::filesystem::path& path) = 0;
    virtual void start_process(ProcessMode mode) = 0;
};

// The state behind the window. Every handler runs on the window thread.
class Launcher {
public:
    Launcher(LauncherView& view, LauncherHost& host, Settings settings, int dpi);

    // Fills every control, reads the library state and lays the window out.
    void start();

    // User actions. Changes that the model itself pushes into the controls come back through the
    // toolkit's change signals: they are ignored while the model is updating the view.
    void language_chosen(int index);
    void aspect_chosen(int index);
    void display_chosen(int index);
    void opacity_moved(int value);  // every step of a drag: the label follows
    void opacity_released();        // the drag (or key press) ended: the settings are saved
    void unlock_all_toggled(bool checked);
    void quorvex_toggled(bool checked);
    void choose_disc();
    void choose_sounds();
    void launch();  // the Launch button and the window's default command (Enter)
    void map_controls();
    void calibrate();

    // The import worker's two messages.
    void job_progress(int percent);
    void job_ended(std::string_view key);

    bool busy() const { return busy_; }
    const Settings& settings() const { return settings_; }

private:
    class Updating;

    std::string_view text(std::string_view key) const;
    void apply_texts();
    void update_opacity_label();
    void update_buttons();
    void update_status();
    void refresh_library_state();
    void layout();
    void save();
    void choose_file(ImportKind kind);
    void start_mode(ProcessMode mode);

    LauncherView& view_;
    LauncherHost& host_;
    Settings settings_;
    int dpi_;
    bool game_present_ = false;
    bool sounds_present_ = false;
    std::string source_;
    bool busy_ = false;
    std::string status_key_;
    std::string status_detail_;
    bool error_ = false;
    int updating_ = 0;  // depth of the model's own view updates
};

}  // namespace kro::desktop
