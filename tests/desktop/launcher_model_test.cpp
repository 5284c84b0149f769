// The launcher's rules with a stand-in window and host: texts, usable controls, saved settings,
// import messages and process starts.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "desktop/launcher_model.h"

namespace {

using namespace kro::desktop;
using C = LauncherControl;

// Records what the model shows. Like a real toolkit, setting a list's selection or a check box
// fires the control's change handler back into the model.
class FakeView : public LauncherView {
public:
    // Points at the model so the echoing setters below can call back into it. The fixture sets it
    // before start().
    Launcher* launcher = nullptr;
    std::map<C, std::string> texts;
    // The two texts shown in each two-entry list.
    std::map<C, std::pair<std::string, std::string>> items;
    std::map<C, int> values;
    std::map<C, bool> enabled;
    std::map<C, bool> visible;
    bool error_colour = false;
    int placed = 0;
    LauncherLayout last_layout;
    std::optional<std::filesystem::path> dialog_answer;
    int dialogs = 0;
    // Shared with FakeHost, so the order of save, hide, start and destroy can be checked across
    // both objects. It must be set before hide or destroy is called.
    std::vector<std::string>* log = nullptr;

    void set_text(C control, std::string_view text) override { texts[control] = text; }
    void set_choices(C list, std::string_view first, std::string_view second, int selected) override {
        items[list] = {std::string(first), std::string(second)};
        values[list] = selected;
        // Echoing the selection back means every refill of a list re-enters the model. The tests
        // count on these echoes saving nothing.
        if (launcher && list == C::language) launcher->language_chosen(selected);
        if (launcher && list == C::aspect) launcher->aspect_chosen(selected);
        if (launcher && list == C::display) launcher->display_chosen(selected);
    }
    void set_value(C control, int value) override {
        values[control] = value;
        if (launcher && control == C::opacity) launcher->opacity_moved(value);
        if (launcher && control == C::unlock_all) launcher->unlock_all_toggled(value != 0);
        if (launcher && control == C::quorvex) launcher->quorvex_toggled(value != 0);
    }
    void set_enabled(C control, bool on) override { enabled[control] = on; }
    void set_visible(C control, bool on) override { visible[control] = on; }
    void set_error_colour(bool error) override { error_colour = error; }
    // Eight pixels per byte, 16-pixel lines: longer texts take more lines.
    int text_height(C control, int width) override {
        // Fits width / 8 bytes per line, at least 1, and rounds the line count up with a minimum
        // of one line. For example, width 400 gives 50 bytes per line, so a 120-byte text takes 3
        // lines, or 48 pixels. Sizes are in bytes, so accented UTF-8 letters count twice.
        const int per_line = std::max(1, width / 8);
        return 16 * std::max<int>(1, (static_cast<int>(texts[control].size()) + per_line - 1) / per_line);
    }
    void place(const LauncherLayout& layout) override {
        ++placed;
        last_layout = layout;
    }
    // Returns the preset answer, and an empty optional stands for a cancelled dialog. dialogs
    // counts how many times a dialog was opened.
    std::optional<std::filesystem::path> choose_file(ImportKind) override {
        ++dialogs;
        return dialog_answer;
    }
    void hide() override { log->push_back("hide"); }
    void destroy() override { log->push_back("destroy"); }
};

class FakeHost : public LauncherHost {
public:
    std::vector<Settings> saved;
    LibraryStatus status;
    // When false, start_job still records the job but reports that no worker could be started.
    bool thread_available = true;
    std::vector<std::pair<ImportKind, std::filesystem::path>> jobs;
    std::vector<std::string>* log = nullptr;

    bool save_settings(const Settings& settings) override {
        saved.push_back(settings);
        log->push_back("save");
        return true;
    }
    LibraryStatus library_status() override { return status; }
    bool start_job(ImportKind kind, const std::filesystem::path& path) override {
        jobs.emplace_back(kind, path);
        return thread_available;
    }
    // Logs the mode as its integer, which the mode tests expect to be 1, 2 and 3.
    void start_process(ProcessMode mode) override { log->push_back("start " + std::to_string(static_cast<int>(mode))); }
};

class LauncherModel : public ::testing::Test {
protected:
    // Wires both fakes to the shared log and sets the library status, naming the source "My
    // Disc.chd" only when a game is present. It then builds the Launcher at 96 dpi. view.launcher
    // is set before start() so the list and box echoes during filling reach the model.
    void start(Settings settings = {}, bool game = false, bool sounds = false) {
        view.log = host.log = &log;
        host.status = {game, sounds, game ? "My Disc.chd" : ""};
        launcher.emplace(view, host, std::move(settings), 96);
        view.launcher = &*launcher;
        launcher->start();
    }
    void start_disc_job() {
        // The preset path is what the dialog returns, and choose_disc then hands it to
        // host.start_job.
        view.dialog_answer = "/discs/My Disc.chd";
        launcher->choose_disc();
    }
    // The usable state of the job and mode buttons.
    std::vector<bool> usable() {
        // Order: choose disc, choose sounds, launch, map controls, calibrate.
        return {view.enabled[C::choose_disc], view.enabled[C::choose_sounds], view.enabled[C::launch],
                view.enabled[C::map_controls], view.enabled[C::calibrate]};
    }

    std::vector<std::string> log;
    FakeView view;
    FakeHost host;
    std::optional<Launcher> launcher;
};

TEST_F(LauncherModel, WithoutAGameOnlyTheDiscAndSetupButtonsWork) {
    start();
    EXPECT_EQ(view.texts[C::status], "No game loaded yet.");
    EXPECT_EQ(view.texts[C::choose_disc], "Choose CHD file");
    EXPECT_EQ(view.texts[C::choose_sounds], "Add sound effects (kro10.u9)");
    EXPECT_EQ(view.texts[C::sounds_label], "No sound effects (optional).");
    // Without a game, only the disc button, map controls and calibrate are enabled.
    EXPECT_EQ(usable(), (std::vector<bool>{true, false, false, true, true}));
    EXPECT_FALSE(view.visible[C::progress]);
    EXPECT_TRUE(host.saved.empty());  // filling the controls saves nothing

    // A disabled button's action does nothing even when it arrives (Enter is the default command).
    launcher->launch();
    view.dialog_answer = "/x/kro10.u9";
    launcher->choose_sounds();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(view.dialogs, 0);
}

TEST_F(LauncherModel, WithAGameEverythingWorksAndTheSourceIsShownAsText) {
    Settings settings;
    host.status.source = "100%.chd";
    start(settings, true, true);
    // A present game shows "Ready: " followed by the source name from the library status.
    EXPECT_EQ(view.texts[C::status], "Ready: My Disc.chd");
    EXPECT_EQ(view.texts[C::choose_disc], "Change CHD file");
    EXPECT_EQ(view.texts[C::choose_sounds], "Change kro10.u9 file");
    EXPECT_EQ(view.texts[C::sounds_label], "Sound effects ready.");
    EXPECT_EQ(usable(), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_FALSE(view.error_colour);
}

TEST_F(LauncherModel, LanguageSwitchRetextsEverythingSavesOnceAndLaysOutAgain) {
    Settings settings;
    settings.sceneOpacity = 40;
    start(settings);
    // The English legal note's rect is kept, because the fake text_height makes the longer Spanish
    // text taller.
    const LauncherRect legal_in_english = view.last_layout.rects[static_cast<int>(C::legal_note)];
    const int layouts = view.placed;

    // Index 1 is Spanish. The switch saves once, with language "es", and keeps the opacity of 40.
    launcher->language_chosen(1);
    ASSERT_EQ(host.saved.size(), 1u);  // the lists and boxes refilled by the switch save nothing more
    EXPECT_EQ(host.saved[0].language, "es");
    EXPECT_EQ(host.saved[0].sceneOpacity, 40);
    EXPECT_GT(view.placed, layouts);
    EXPECT_GT(view.last_layout.rects[static_cast<int>(C::legal_note)].height, legal_in_english.height);  // longer

    const std::map<C, std::string> spanish = {
        {C::instructions, "Instrucciones"},       {C::file_selection, "Selección de archivos"},
        {C::status, "Todavía no hay juego cargado."}, {C::choose_disc, "Elegir archivo CHD"},
        {C::choose_sounds, "Agregar efectos de sonido (kro10.u9)"}, {C::sounds_label, "Sin efectos de sonido (opcional)."},
        {C::aspect_label, "Relación de aspecto"}, {C::opacity_label, "Opacidad del bailarín 3D: 40%"},
        {C::unlock_all, "Desbloquear canciones ocultas"}, {C::quorvex, "Quorvex (reemplaza a Brennak)"},
        {C::map_controls, "Mapear controles"},    {C::calibrate, "Calibrar audio"},
        {C::launch, "Lanzar juego"},              {C::legal_note, "Los archivos utilizados para este motor, deben ser obtenidos a través de un backup legal de tu propia copia del juego."},
    };
    for (const auto& [control, text] : spanish) EXPECT_EQ(view.texts[control], text) << static_cast<int>(control);
    EXPECT_EQ(view.items[C::language], (std::pair<std::string, std::string>{"Inglés", "Español"}));
    EXPECT_EQ(view.items[C::display], (std::pair<std::string, std::string>{"Ventana", "Pantalla completa"}));
    // The refilled language list selects the Spanish entry again.
    EXPECT_EQ(view.values[C::language], 1);

    // Index 0 saves the language code "en" and turns the texts back to English.
    launcher->language_chosen(0);
    EXPECT_EQ(host.saved.back().language, "en");
    EXPECT_EQ(view.texts[C::launch], "Launch game");
}

TEST_F(LauncherModel, EachControlSavesWhatItShows) {
    Settings settings;
    settings.keys = "kept";
    settings.audioOffset = 12;
    start(settings);
    // Each step has a name for failure messages, an action on the model, and a check on the
    // settings it saved.
    struct Step {
        const char* what;
        void (*act)(Launcher&);
        bool (*check)(const Settings&);
    };
    // The steps build on each other. "fullscreen" expects wide still set from the step before, and
    // "4:3" expects quorvex still true.
    const Step steps[] = {
        {"wide", [](Launcher& l) { l.aspect_chosen(1); }, [](const Settings& s) { return s.wide; }},
        {"fullscreen", [](Launcher& l) { l.display_chosen(1); }, [](const Settings& s) { return s.fullscreen && s.wide; }},
        {"unlock", [](Launcher& l) { l.unlock_all_toggled(true); }, [](const Settings& s) { return s.unlockAll; }},
        {"quorvex", [](Launcher& l) { l.quorvex_toggled(true); }, [](const Settings& s) { return s.quorvex; }},
        {"windowed", [](Launcher& l) { l.display_chosen(0); }, [](const Settings& s) { return !s.fullscreen; }},
        {"4:3", [](Launcher& l) { l.aspect_chosen(0); }, [](const Settings& s) { return !s.wide && s.quorvex; }},
    };
    for (const Step& step : steps) {
        const size_t before = host.saved.size();
        step.act(*launcher);
        ASSERT_EQ(host.saved.size(), before + 1) << step.what;
        EXPECT_TRUE(step.check(host.saved.back())) << step.what;
        // What the launcher does not edit goes back as it was loaded.
        EXPECT_EQ(host.saved.back().keys, "kept");
        EXPECT_EQ(host.saved.back().audioOffset, 12);
        EXPECT_EQ(host.saved.back().language, "en");
    }
}

TEST_F(LauncherModel, SliderLabelFollowsTheDragAndSavesWhenItEnds) {
    start();
    EXPECT_EQ(view.texts[C::opacity_label], "3D dancer opacity: 100%");
    // Moving the slider only re-texts the label, and nothing is saved during the drag.
    for (int value : {95, 80, 65}) launcher->opacity_moved(value);
    EXPECT_EQ(view.texts[C::opacity_label], "3D dancer opacity: 65%");
    EXPECT_TRUE(host.saved.empty());
    // Release saves the last moved value, 65.
    launcher->opacity_released();
    ASSERT_EQ(host.saved.size(), 1u);
    EXPECT_EQ(host.saved[0].sceneOpacity, 65);
}

TEST_F(LauncherModel, ImportShowsProgressThenTheLibraryState) {
    start();
    start_disc_job();
    ASSERT_EQ(host.jobs.size(), 1u);
    EXPECT_EQ(host.jobs[0].first, ImportKind::disc);
    EXPECT_EQ(host.jobs[0].second, "/discs/My Disc.chd");
    // A started job shows the opening text and the bar at 0. The layout is run again, so the bar
    // gets a non-zero width.
    EXPECT_EQ(view.texts[C::status], "Opening the CHD…");
    EXPECT_TRUE(view.visible[C::progress]);
    EXPECT_EQ(view.values[C::progress], 0);
    EXPECT_NE(view.last_layout.rects[static_cast<int>(C::progress)].width, 0);

    // A progress message updates both the status percentage and the bar value.
    launcher->job_progress(42);
    EXPECT_EQ(view.texts[C::status], "Extracting… 42%");
    EXPECT_EQ(view.values[C::progress], 42);

    // The status is changed before job_ended because the model reads the library state again when
    // a job ends. The empty key means success.
    host.status = {true, false, "My Disc.chd"};
    launcher->job_ended("");
    EXPECT_EQ(view.texts[C::status], "Ready: My Disc.chd");
    EXPECT_FALSE(view.visible[C::progress]);
    EXPECT_EQ(view.last_layout.rects[static_cast<int>(C::progress)].width, 0);
    EXPECT_EQ(usable(), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_FALSE(launcher->busy());
}

TEST_F(LauncherModel, NothingStartsWhileAJobRuns) {
    // A game is loaded, so all five buttons would be enabled were no job running.
    start({}, true);
    start_disc_job();
    EXPECT_EQ(usable(), (std::vector<bool>{false, false, false, false, false}));
    const int dialogs = view.dialogs;
    launcher->choose_disc();
    launcher->choose_sounds();
    launcher->launch();
    launcher->map_controls();
    launcher->calibrate();
    EXPECT_EQ(view.dialogs, dialogs);
    EXPECT_EQ(host.jobs.size(), 1u);
    EXPECT_TRUE(log.empty());  // no save, no hide, no process

    // Options stay editable and keep the job's look.
    launcher->language_chosen(1);
    EXPECT_EQ(view.texts[C::status], "Abriendo el CHD…");
    EXPECT_EQ(usable(), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_TRUE(view.visible[C::progress]);
}

TEST_F(LauncherModel, EveryImportErrorKeyShowsItsTextInTheErrorColour) {
    struct Case {
        const char* key;
        const char* english;
        const char* spanish;
    };
    // A key with no known text is shown as the raw key in both languages.
    const Case cases[] = {
        {"no-space", "There is not enough space on this disk.", "No hay espacio suficiente en este disco."},
        {"not-chd", "That file could not be opened as a CHD.", "No pude abrir ese archivo como CHD."},
        {"not-cd", "That CHD is not a CD image.", "Ese CHD no es de un CD."},
        {"wrong-disc", "That CHD is not this game's disc.", "Ese CHD no es el disco de este juego."},
        {"damaged", "The game's files are damaged on that CHD.", "Los archivos del juego vienen dañados en ese CHD."},
        {"read-failed", "Part of that CHD could not be read.", "No pude leer una parte de ese CHD."},
        {"wrong-sound-rom", "That file is not the game's sound ROM (kro10.u9).",
         "Ese archivo no es la ROM de sonidos del juego (kro10.u9)."},
        {"key-from-a-newer-import", "key-from-a-newer-import", "key-from-a-newer-import"},
    };
    start();
    // Each round runs a whole job ending in that key. The library has no game, so choose_disc
    // returns to its "Choose" text.
    for (const Case& c : cases) {
        start_disc_job();
        launcher->job_progress(10);
        launcher->job_ended(c.key);
        EXPECT_EQ(view.texts[C::status], c.english);
        EXPECT_TRUE(view.error_colour) << c.key;
        EXPECT_FALSE(launcher->busy());
        EXPECT_EQ(view.texts[C::choose_disc], "Choose CHD file");  // the library state was read again
        // The language switch shows the same failure in Spanish.
        launcher->language_chosen(1);
        EXPECT_EQ(view.texts[C::status], c.spanish);
        EXPECT_TRUE(view.error_colour) << c.key;
        // Switching back to English lets the next round check the English text.
        launcher->language_chosen(0);
    }
    // The next job clears the error colour.
    start_disc_job();
    // Starting a job turns the error colour off.
    EXPECT_FALSE(view.error_colour);
}

TEST_F(LauncherModel, WrongSoundRomKeepsTheSoundsAsTheyWere) {
    start({}, true, true);
    // An upper-case file name still starts a sounds job.
    view.dialog_answer = "/x/KRO10.U9";
    launcher->choose_sounds();
    ASSERT_EQ(host.jobs.size(), 1u);
    EXPECT_EQ(host.jobs[0].first, ImportKind::sounds);
    EXPECT_EQ(view.texts[C::status], "Reading the sound effects…");
    launcher->job_progress(50);
    EXPECT_EQ(view.texts[C::status], "Extracting… 50%");  // both jobs report the same way
    launcher->job_ended("wrong-sound-rom");
    EXPECT_EQ(view.texts[C::status], "That file is not the game's sound ROM (kro10.u9).");
    // The sounds label reads the library state again, and that state still reports sounds present.
    EXPECT_EQ(view.texts[C::sounds_label], "Sound effects ready.");
}

TEST_F(LauncherModel, CancelledDialogAndMissingWorkerLeaveTheLauncherUsable) {
    start();
    // An empty answer acts as a cancelled dialog: no job is started and the status is untouched.
    view.dialog_answer.reset();
    launcher->choose_disc();
    EXPECT_EQ(view.dialogs, 1);
    EXPECT_TRUE(host.jobs.empty());
    EXPECT_EQ(view.texts[C::status], "No game loaded yet.");

    // The host refuses the worker, so the model does not become busy and the buttons return to the
    // no-game state.
    host.thread_available = false;
    start_disc_job();
    EXPECT_FALSE(launcher->busy());
    EXPECT_EQ(usable(), (std::vector<bool>{true, false, false, true, true}));
    EXPECT_FALSE(view.visible[C::progress]);
    EXPECT_EQ(view.texts[C::status], "No game loaded yet.");
}

TEST_F(LauncherModel, StartingAModeSavesHidesStartsThenCloses) {
    struct Case {
        void (*act)(Launcher&);
        const char* start;
    };
    const Case cases[] = {
        {[](Launcher& l) { l.launch(); }, "start 1"},
        {[](Launcher& l) { l.map_controls(); }, "start 2"},
        {[](Launcher& l) { l.calibrate(); }, "start 3"},
    };
    // Each case builds a new Launcher in place of the previous one, with a cleared log.
    for (const Case& c : cases) {
        log.clear();
        Settings settings;
        settings.quorvex = true;
        start(settings, true);
        // The drag is never released, yet its value must still reach the save.
        launcher->opacity_moved(30);  // a drag still under way is saved too
        c.act(*launcher);
        // The settings are saved before the window hides, and the process starts before the window
        // is destroyed.
        EXPECT_EQ(log, (std::vector<std::string>{"save", "hide", c.start, "destroy"}));
        EXPECT_EQ(host.saved.back().sceneOpacity, 30);
        EXPECT_TRUE(host.saved.back().quorvex);
    }
}

TEST_F(LauncherModel, LateJobMessagesAreIgnored) {
    start();
    // No job was started, so both messages are dropped: the status is unchanged and there is no
    // error colour.
    launcher->job_progress(30);
    launcher->job_ended("not-chd");
    EXPECT_EQ(view.texts[C::status], "No game loaded yet.");
    EXPECT_FALSE(view.error_colour);
}

}  // namespace
