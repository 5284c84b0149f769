/*
 * Keeps every value the launcher window shows and decides what each control says, which controls
 * are enabled and when the settings are saved. It pushes all of this through LauncherView and
 * reaches files, jobs and processes through LauncherHost. Handlers change fields, then rebuild the
 * texts, buttons, status line and layout from those fields. Writers to the view hold an Updating
 * guard, and user handlers return at once while it is held, so signals raised by the model's own
 * writes are not taken as user actions.
 */
#include "desktop/launcher_model.h"

#include <algorithm>

#include "desktop/launcher_texts.h"

namespace kro::desktop {

// Marks the model's own work: change signals that the view raises meanwhile are not the user's.
class Launcher::Updating {
public:
    // This is a counter, not a flag: a guard made inside another one leaves the depth above zero
    // when it ends, so the outer update stays protected.
    explicit Updating(Launcher& launcher) : launcher_(launcher) { ++launcher_.updating_; }
    ~Updating() { --launcher_.updating_; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    Launcher& launcher_;
};

Launcher::Launcher(LauncherView& view, LauncherHost& host, Settings settings, int dpi)
    : view_(view), host_(host), settings_(std::move(settings)), dpi_(dpi) {}

void Launcher::start() {
    Updating updating(*this);
    apply_texts();
    refresh_library_state();
}

std::string_view Launcher::text(std::string_view key) const { return launcher_text(key, settings_.language); }

void Launcher::apply_texts() {
    for (const LauncherControlSpec& spec : launcher_controls()) {
        if (!spec.key.empty()) view_.set_text(spec.control, text(spec.key));
    }
    // Index 1 is the second item, so each drop-down shows the saved choice; any language other
    // than "es" selects English.
    view_.set_choices(LauncherControl::aspect, text("aspectOriginal"), text("aspectWide"), settings_.wide ? 1 : 0);
    view_.set_choices(LauncherControl::language, text("languageEnglish"), text("languageSpanish"),
                      settings_.language == "es" ? 1 : 0);
    view_.set_choices(LauncherControl::display, text("displayWindowed"), text("displayFullscreen"),
                      settings_.fullscreen ? 1 : 0);
    view_.set_value(LauncherControl::opacity, settings_.sceneOpacity);
    view_.set_value(LauncherControl::unlock_all, settings_.unlockAll ? 1 : 0);
    view_.set_value(LauncherControl::quorvex, settings_.quorvex ? 1 : 0);
    update_opacity_label();
    update_buttons();
    update_status();
}

void Launcher::update_opacity_label() {
    view_.set_text(LauncherControl::opacity_label, launcher_opacity_label(settings_.sceneOpacity, settings_.language));
}

void Launcher::update_buttons() {
    using C = LauncherControl;
    view_.set_text(C::choose_disc, text(game_present_ ? "changeChd" : "chooseChd"));
    view_.set_text(C::choose_sounds, text(sounds_present_ ? "changeSounds" : "addSounds"));
    view_.set_text(C::launch, text("launch"));
    view_.set_text(C::map_controls, text("mapControls"));
    view_.set_text(C::calibrate, text("calibrateAudio"));
    view_.set_text(C::sounds_label, text(sounds_present_ ? "soundsReady" : "noSounds"));
    // While an import runs, every action button is off. Sounds and Launch also need an extracted
    // game, and the progress bar shows only while busy.
    view_.set_enabled(C::choose_disc, !busy_);
    view_.set_enabled(C::map_controls, !busy_);
    view_.set_enabled(C::calibrate, !busy_);
    view_.set_enabled(C::choose_sounds, !busy_ && game_present_);
    view_.set_enabled(C::launch, !busy_ && game_present_);
    view_.set_visible(C::progress, busy_);
}

void Launcher::update_status() {
    view_.set_text(LauncherControl::status, launcher_status_line(status_key_, status_detail_, settings_.language));
    view_.set_error_colour(error_);
}

void Launcher::refresh_library_state() {
    const LibraryStatus status = host_.library_status();
    game_present_ = status.extracted;
    sounds_present_ = status.sounds_imported;
    source_ = status.source;
    status_key_ = status.extracted ? "ready" : "noGame";
    // With a game, the detail is the source, which fills the "%" of the ready text; without one,
    // the detail is empty.
    status_detail_ = status.extracted ? source_ : "";
    error_ = false;
    update_status();
    update_buttons();
    // Laid out last because the new status and button texts can wrap to different heights.
    layout();
}

void Launcher::layout() {
    // busy_ decides whether the progress bar gets a row; layout_launcher calls the lambda during
    // the call to measure each text control at its column width.
    view_.place(layout_launcher(dpi_, busy_, [this](LauncherControl control, int width) {
        return view_.text_height(control, width);
    }));
}

void Launcher::save() {
    host_.save_settings(settings_);  // a failed save changes nothing on screen
}

void Launcher::language_chosen(int index) {
    if (updating_) return;
    Updating updating(*this);
    // Any index other than 1 means English. The texts are then reapplied and the window laid out
    // again, because wrapped heights change with the language.
    settings_.language = index == 1 ? "es" : "en";
    save();
    apply_texts();
    layout();
}

void Launcher::aspect_chosen(int index) {
    if (updating_) return;
    settings_.wide = index == 1;
    save();
}

void Launcher::display_chosen(int index) {
    if (updating_) return;
    settings_.fullscreen = index == 1;
    save();
}

void Launcher::opacity_moved(int value) {
    if (updating_) return;
    Updating updating(*this);
    // Only the label follows each step; the settings are saved once, in opacity_released.
    settings_.sceneOpacity = std::clamp(value, 0, 100);
    update_opacity_label();
}

void Launcher::opacity_released() {
    if (updating_) return;
    save();
}

void Launcher::unlock_all_toggled(bool checked) {
    if (updating_) return;
    settings_.unlockAll = checked;
    save();
}

void Launcher::quorvex_toggled(bool checked) {
    if (updating_) return;
    settings_.quorvex = checked;
    save();
}

void Launcher::choose_disc() { choose_file(ImportKind::disc); }

void Launcher::choose_sounds() {
    if (!game_present_) return;  // the sounds are cut by the table the disc import wrote
    choose_file(ImportKind::sounds);
}

void Launcher::choose_file(ImportKind kind) {
    if (updating_ || busy_) return;  // one job at a time
    Updating updating(*this);
    const std::optional<std::filesystem::path> path = view_.choose_file(kind);
    // A cancelled dialog leaves every field untouched.
    if (!path) return;
    busy_ = true;
    view_.set_value(LauncherControl::progress, 0);
    status_key_ = kind == ImportKind::disc ? "opening" : "readingSounds";
    status_detail_.clear();
    error_ = false;
    update_status();
    update_buttons();
    // Laid out again because busy_ now gives the progress bar a row.
    layout();
    if (!host_.start_job(kind, *path)) {
        // No worker: back to idle with the library as it is, so the user can try again.
        busy_ = false;
        // This also hides the progress bar again and restores the library's status line.
        refresh_library_state();
    }
}

void Launcher::launch() {
    if (!game_present_) return;  // the Launch button is disabled without a game
    start_mode(ProcessMode::play);
}

void Launcher::map_controls() { start_mode(ProcessMode::keys); }

void Launcher::calibrate() { start_mode(ProcessMode::calibrate); }

void Launcher::start_mode(ProcessMode mode) {
    if (updating_ || busy_) return;  // never leave while an import is writing the library
    Updating updating(*this);
    // The settings are saved before the other process starts, so the settings file holds the
    // current choices; the window is hidden first and destroyed only after the start call returns.
    save();
    view_.hide();
    host_.start_process(mode);
    view_.destroy();
}

void Launcher::job_progress(int percent) {
    // Messages that arrive while no job is marked busy are dropped.
    if (!busy_) return;
    Updating updating(*this);
    percent = std::clamp(percent, 0, 100);
    view_.set_value(LauncherControl::progress, percent);
    status_key_ = "extracting";
    // The detail is the number alone, and the status line adds the sign: 42 becomes "Extracting…
    // 42%".
    status_detail_ = std::to_string(percent);
    error_ = false;
    update_status();
    layout();
}

void Launcher::job_ended(std::string_view key) {
    if (!busy_) return;
    Updating updating(*this);
    busy_ = false;
    refresh_library_state();
    // An empty key means success, so the line from refresh_library_state stands. Any other key,
    // such as "no-space", replaces that line with the error's text in the error colour.
    if (!key.empty()) {
        status_key_ = key;
        status_detail_.clear();
        error_ = true;
        update_status();
        layout();
    }
}

}  // namespace kro::desktop
