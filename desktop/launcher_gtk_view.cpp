/*
 * Implements the launcher window with GTK 3. It holds one absolutely positioned widget per
 * LauncherControlSpec, styled by a screen-wide style sheet and indexed in widgets_ by control
 * value. connect routes each user signal to the Launcher model: the callbacks find the model
 * through the signal's data pointer and the view through object data on each widget. The model
 * pushes texts, choices, values and a LauncherLayout back through the set_* methods and place,
 * which do nothing once the destroy signal has set closed_. Background work reports through
 * post_progress and post_ended, whose messages deliver hands to the model on the main loop.
 */
#include "desktop/launcher_gtk_view.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/app_icon.h"
#include "desktop/launcher_texts.h"

namespace kro::desktop {
namespace {

using C = LauncherControl;

// Colours and fonts of every control. "Segoe UI" falls back to the system's sans font.
constexpr const char* style_sheet = R"css(
window.velostep-launcher, window.velostep-launcher fixed { background-color: #171528; }
window.velostep-launcher * { font-family: "Segoe UI", sans-serif; font-size: 10pt; }
window.velostep-launcher label { color: #ECE9F7; }
window.velostep-launcher label.heading { font-weight: bold; }
window.velostep-launcher label.small { font-size: 9pt; }
window.velostep-launcher label.muted { color: #A7A1C4; }
window.velostep-launcher label.error { color: #FF8A5C; }
window.velostep-launcher box.rule { background-color: #352F59; }
window.velostep-launcher button label, window.velostep-launcher combobox label { color: inherit; }
window.velostep-launcher combobox button { min-height: 0; padding-top: 2px; padding-bottom: 2px; }
)css";

// Cairo takes channels from 0 to 1, hence the division by 255. normal_text and background are the
// style sheet's label and window colours, so the drawn title blends with the CSS-painted window.
constexpr double normal_text[] = {236 / 255.0, 233 / 255.0, 247 / 255.0};
constexpr double accent_text[] = {255 / 255.0, 106 / 255.0, 31 / 255.0};
constexpr double background[] = {23 / 255.0, 21 / 255.0, 40 / 255.0};

// The title: "Velostep" in two colours, each run starting where the previous one ends.
gboolean draw_title(GtkWidget* widget, cairo_t* cr, gpointer) {
    // The drawing area has no CSS background of its own, so it paints the window colour first.
    cairo_set_source_rgb(cr, background[0], background[1], background[2]);
    cairo_paint(cr);
    PangoFontDescription* font = pango_font_description_from_string("Segoe UI, sans Bold 20");
    struct Run {
        const char* text;
        const double* colour;
    };
    const Run runs[] = {{"Velo", normal_text}, {"step", accent_text}, {"", normal_text}};
    int x = 0;
    for (const Run& run : runs) {
        PangoLayout* layout = gtk_widget_create_pango_layout(widget, run.text);
        pango_layout_set_font_description(layout, font);
        cairo_set_source_rgb(cr, run.colour[0], run.colour[1], run.colour[2]);
        // Each run starts at the summed pixel width of the runs before it. "Velo" is drawn at 0,
        // and "step" at the width "Velo" measured.
        cairo_move_to(cr, x, 0);
        pango_cairo_show_layout(cr, layout);
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, nullptr);
        x += width;
        g_object_unref(layout);
    }
    pango_font_description_free(font);
    // TRUE marks the draw as handled, so no other draw handler paints over the title.
    return TRUE;
}

// The program's icon at every size a window manager may show; the window keeps its own references.
void set_program_icon(GtkWidget* window) {
    GList* icons = nullptr;
    for (const int size : app_icon_sizes) {
        const std::vector<uint8_t> pixels = app_icon_pixels(size);
        GBytes* bytes = g_bytes_new(pixels.data(), pixels.size());
        // RGBA rows of size x 4 bytes with 8 bits per channel. The pixbuf takes its own reference
        // to the bytes, so the local one is dropped next.
        icons = g_list_append(icons, gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, size, size, size * 4));
        g_bytes_unref(bytes);
    }
    gtk_window_set_icon_list(GTK_WINDOW(window), icons);
    // The list's reference to each pixbuf is released here; the window has taken its own.
    g_list_free_full(icons, g_object_unref);
}

GtkWidget* make_label(const LauncherControlSpec& spec) {
    GtkWidget* label = gtk_label_new(nullptr);
    // Without this, an underscore in a translated text would turn into a mnemonic instead of being
    // shown.
    gtk_label_set_use_underline(GTK_LABEL(label), FALSE);
    // Word wrapping here must match the wrapping text_height measures with, or placed labels would
    // be cut off or padded.
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
    GtkStyleContext* style = gtk_widget_get_style_context(label);
    // These classes select the heading, small and muted rules of the style sheet.
    if (spec.font == LauncherFont::heading) gtk_style_context_add_class(style, "heading");
    if (spec.font == LauncherFont::small) gtk_style_context_add_class(style, "small");
    if (spec.muted) gtk_style_context_add_class(style, "muted");
    return label;
}

GtkWidget* make_control(const LauncherControlSpec& spec) {
    switch (spec.kind) {
        case LauncherKind::title: {
            GtkWidget* area = gtk_drawing_area_new();
            g_signal_connect(area, "draw", G_CALLBACK(draw_title), nullptr);
            return area;
        }
        case LauncherKind::rule: {
            GtkWidget* rule = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
            gtk_style_context_add_class(gtk_widget_get_style_context(rule), "rule");
            return rule;
        }
        case LauncherKind::text: return make_label(spec);
        case LauncherKind::button: {
            // Created with an empty label; set_text supplies the text later.
            GtkWidget* button = gtk_button_new_with_label("");
            gtk_button_set_use_underline(GTK_BUTTON(button), FALSE);
            return button;
        }
        case LauncherKind::drop_down: return gtk_combo_box_text_new();
        case LauncherKind::progress_bar: return gtk_progress_bar_new();
        case LauncherKind::trackbar: {
            // A 0 to 100 scale with arrow steps of 5 and page steps of 10. Zero round digits keep
            // the value whole, and the marks fall every 10, eleven in all.
            GtkWidget* scale = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 5);
            gtk_range_set_increments(GTK_RANGE(scale), 5, 10);
            gtk_range_set_round_digits(GTK_RANGE(scale), 0);
            gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
            for (int tick = 0; tick <= 100; tick += 10) gtk_scale_add_mark(GTK_SCALE(scale), tick, GTK_POS_BOTTOM, nullptr);
            return scale;
        }
        case LauncherKind::check_box: {
            GtkWidget* check = gtk_check_button_new_with_label("");
            gtk_button_set_use_underline(GTK_BUTTON(check), FALSE);
            return check;
        }
    }
    return nullptr;
}

// The data pointer of every handler is the Launcher given to connect.
Launcher* model_of(gpointer data) { return static_cast<Launcher*>(data); }

void on_choice(GtkComboBox* list, gpointer data) {
    const int index = gtk_combo_box_get_active(list);
    if (index < 0) return;  // emptied while the texts change
    // build_controls stored the view on each widget. The three lists share this handler and are
    // told apart by comparing widget pointers.
    auto* view = static_cast<GtkLauncherView*>(g_object_get_data(G_OBJECT(list), "velostep-view"));
    Launcher* launcher = model_of(data);
    if (GTK_WIDGET(list) == view->widget(C::language)) launcher->language_chosen(index);
    if (GTK_WIDGET(list) == view->widget(C::aspect)) launcher->aspect_chosen(index);
    if (GTK_WIDGET(list) == view->widget(C::display)) launcher->display_chosen(index);
}

void on_opacity(GtkRange* range, gpointer data) {
    // Rounding to the nearest integer turns a value such as 49.9999 into 50 instead of truncating
    // it to 49.
    model_of(data)->opacity_moved(static_cast<int>(std::lround(gtk_range_get_value(range))));
}

// A drag, key press or wheel step has ended: save once the range has applied its last value.
gboolean save_opacity_when_idle(gpointer data) {
    model_of(data)->opacity_released();
    return G_SOURCE_REMOVE;
}
gboolean on_opacity_done(GtkWidget*, GdkEvent*, gpointer data) {
    g_idle_add(save_opacity_when_idle, data);
    // FALSE lets the scale still handle the release or scroll itself, which is what moves it to
    // the final value.
    return FALSE;
}

void on_toggle(GtkToggleButton* check, gpointer data) {
    auto* view = static_cast<GtkLauncherView*>(g_object_get_data(G_OBJECT(check), "velostep-view"));
    const bool active = gtk_toggle_button_get_active(check);
    // Both check boxes share this handler; only the one that matches the widget reports its new
    // state.
    if (GTK_WIDGET(check) == view->widget(C::unlock_all)) model_of(data)->unlock_all_toggled(active);
    if (GTK_WIDGET(check) == view->widget(C::quorvex)) model_of(data)->quorvex_toggled(active);
}

void on_click(GtkButton* button, gpointer data) {
    auto* view = static_cast<GtkLauncherView*>(g_object_get_data(G_OBJECT(button), "velostep-view"));
    Launcher* launcher = model_of(data);
    GtkWidget* widget = GTK_WIDGET(button);
    if (widget == view->widget(C::choose_disc)) launcher->choose_disc();
    else if (widget == view->widget(C::choose_sounds)) launcher->choose_sounds();
    else if (widget == view->widget(C::launch)) launcher->launch();
    else if (widget == view->widget(C::map_controls)) launcher->map_controls();
    else if (widget == view->widget(C::calibrate)) launcher->calibrate();
}

// Enter outside a push button is the window's default command: Launch, when it is enabled.
gboolean on_key(GtkWidget* window, GdkEventKey* event, gpointer data) {
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter) {
        return FALSE;
    }
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    // A focused push button activates itself on Enter. Check boxes are GtkButtons too, so they are
    // excluded explicitly and Enter on them launches.
    if (focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) return FALSE;  // the button itself
    model_of(data)->launch();
    return TRUE;
}

void on_destroy(GtkWidget*, gpointer data) {
    *static_cast<bool*>(data) = true;
    if (gtk_main_level() > 0) gtk_main_quit();
}

}  // namespace

// One queued report from background work: ended picks job_ended with key, otherwise job_progress
// with percent.
struct GtkLauncherView::Message {
    GtkLauncherView* view;
    bool ended;
    int percent;
    std::string key;
};

GtkLauncherView::GtkLauncherView() {
    // The provider is added for the whole screen, which keeps its own reference, so the local one
    // is dropped. The rules apply only under the velostep-launcher class given to the window
    // below.
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, style_sheet, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), "Velostep");
    set_program_icon(window_);
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window_), 500, 640);
    gtk_style_context_add_class(gtk_widget_get_style_context(window_), "velostep-launcher");
    // The handler gets the address of closed_, not the view.
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), &closed_);
    fixed_ = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window_), fixed_);
    gtk_widget_show(fixed_);
    build_controls();
}

GtkLauncherView::~GtkLauncherView() {
    // After a destroy signal the window is already gone and must not be destroyed twice.
    if (!closed_) gtk_widget_destroy(window_);
}

void GtkLauncherView::build_controls() {
    for (const LauncherControlSpec& spec : launcher_controls()) {
        GtkWidget* widget = make_control(spec);
        g_object_set_data(G_OBJECT(widget), "velostep-view", this);
        // Every control starts at the origin with a 10 x 10 request; place moves and sizes it once
        // a layout exists.
        gtk_fixed_put(GTK_FIXED(fixed_), widget, 0, 0);
        gtk_widget_set_size_request(widget, 10, 10);
        gtk_widget_show(widget);
        // Each spec fills the widgets_ slot of its own control value, which widget() reads back.
        widgets_[static_cast<int>(spec.control)] = widget;
    }
    GtkWidget* launch = widget(C::launch);
    // Launch becomes the window's default widget.
    gtk_widget_set_can_default(launch, TRUE);
    gtk_window_set_default(GTK_WINDOW(window_), launch);
}

void GtkLauncherView::connect(Launcher& launcher) {
    launcher_ = &launcher;
    for (C list : {C::aspect, C::language, C::display}) {
        g_signal_connect(widget(list), "changed", G_CALLBACK(on_choice), &launcher);
    }
    GtkWidget* opacity = widget(C::opacity);
    g_signal_connect(opacity, "value-changed", G_CALLBACK(on_opacity), &launcher);
    // Release, key and scroll events mark the end of an adjustment, after which the value is
    // saved.
    g_signal_connect(opacity, "button-release-event", G_CALLBACK(on_opacity_done), &launcher);
    g_signal_connect(opacity, "key-release-event", G_CALLBACK(on_opacity_done), &launcher);
    g_signal_connect(opacity, "scroll-event", G_CALLBACK(on_opacity_done), &launcher);
    for (C check : {C::unlock_all, C::quorvex}) {
        g_signal_connect(widget(check), "toggled", G_CALLBACK(on_toggle), &launcher);
    }
    for (C button : {C::choose_disc, C::choose_sounds, C::launch, C::map_controls, C::calibrate}) {
        g_signal_connect(widget(button), "clicked", G_CALLBACK(on_click), &launcher);
    }
    // A window handler sees key presses before the focused widget. on_key therefore returns FALSE
    // for push buttons so they still receive their Enter.
    g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key), &launcher);
}

void GtkLauncherView::show_centred() {
    GtkRequisition size{};
    // The natural size is used because the window is not shown yet.
    gtk_widget_get_preferred_size(window_, nullptr, &size);
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // Without a primary monitor the first one is used. With no monitor at all, the window is shown
    // where the window manager puts it.
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (monitor) {
        GdkRectangle area{};
        gdk_monitor_get_workarea(monitor, &area);
        const int x = area.x + (area.width - size.width) / 2;
        // x is centred, y is kept from rising above the work area. For an area of 1920 x 1040 at
        // 0,0 and a 500 x 640 window, the position is 710, 200.
        const int y = std::max(area.y, area.y + (area.height - size.height) / 2);
        gtk_window_move(GTK_WINDOW(window_), x, y);
    }
    gtk_widget_show(window_);
}

void GtkLauncherView::set_text(LauncherControl control, std::string_view text) {
    if (closed_) return;
    // A copy is kept because text_height measures it and choose_file uses button texts as dialog
    // titles.
    std::string& stored = texts_[static_cast<int>(control)];
    stored.assign(text);
    GtkWidget* w = widget(control);
    // Check boxes are GtkButtons, so their texts are set here too.
    if (GTK_IS_LABEL(w)) gtk_label_set_text(GTK_LABEL(w), stored.c_str());
    else if (GTK_IS_BUTTON(w)) gtk_button_set_label(GTK_BUTTON(w), stored.c_str());
}

void GtkLauncherView::set_choices(LauncherControl list, std::string_view first, std::string_view second, int selected) {
    if (closed_) return;
    GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(widget(list));
    // Emptying the list makes its active index -1, which on_choice ignores; setting selected
    // afterwards reports the chosen index.
    gtk_combo_box_text_remove_all(combo);
    gtk_combo_box_text_append_text(combo, std::string(first).c_str());
    gtk_combo_box_text_append_text(combo, std::string(second).c_str());
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), selected);
}

void GtkLauncherView::set_value(LauncherControl control, int value) {
    if (closed_) return;
    GtkWidget* w = widget(control);
    // Values are percentages: 40 becomes a fraction of 0.4 on a progress bar, and the scale takes
    // the value as is. Any non-zero value checks a box.
    if (GTK_IS_PROGRESS_BAR(w)) gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(w), value / 100.0);
    else if (GTK_IS_RANGE(w)) gtk_range_set_value(GTK_RANGE(w), value);
    else if (GTK_IS_TOGGLE_BUTTON(w)) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), value != 0);
}

void GtkLauncherView::set_enabled(LauncherControl control, bool enabled) {
    if (!closed_) gtk_widget_set_sensitive(widget(control), enabled);
}

void GtkLauncherView::set_visible(LauncherControl control, bool visible) {
    if (!closed_) gtk_widget_set_visible(widget(control), visible);
}

void GtkLauncherView::set_error_colour(bool error) {
    if (closed_) return;
    GtkStyleContext* style = gtk_widget_get_style_context(widget(C::status));
    // Only the status label changes colour, through the style sheet's error rule.
    if (error) gtk_style_context_add_class(style, "error");
    else gtk_style_context_remove_class(style, "error");
}

int GtkLauncherView::text_height(LauncherControl control, int width) {
    if (closed_) return 0;
    // The label's own font, wrapped the way the label wraps; at most 511 characters count.
    const std::string& text = texts_[static_cast<int>(control)];
    // g_utf8_substring counts characters, not bytes, so a multibyte character is never cut; its
    // new string is freed below.
    gchar* shown = g_utf8_substring(text.c_str(), 0, std::min<glong>(g_utf8_strlen(text.c_str(), -1), 511));
    PangoLayout* layout = gtk_widget_create_pango_layout(widget(control), shown);
    // Pango widths are in Pango units. A 300-pixel width becomes 300 x PANGO_SCALE.
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    int height = 0;
    pango_layout_get_pixel_size(layout, nullptr, &height);
    g_object_unref(layout);
    g_free(shown);
    return height;
}

void GtkLauncherView::place(const LauncherLayout& layout) {
    if (closed_) return;
    // Moving a control re-negotiates the whole window: only what changed moves (progress
    // messages lay the window out up to a hundred times per import).
    for (const LauncherControlSpec& spec : launcher_controls()) {
        const int index = static_cast<int>(spec.control);
        const LauncherRect& r = layout.rects[index];
        if (r.width == 0 || r == placed_.rects[index]) continue;  // a hidden progress bar keeps its place
        gtk_fixed_move(GTK_FIXED(fixed_), widgets_[index], r.x, r.y);
        gtk_widget_set_size_request(widgets_[index], r.width, r.height);
        placed_.rects[index] = r;
    }
    if (layout.client_width != placed_.client_width || layout.client_height != placed_.client_height) {
        // Both the container and the window are resized, since the window cannot be resized by the
        // user and must follow the layout's client size.
        gtk_widget_set_size_request(fixed_, layout.client_width, layout.client_height);
        gtk_window_resize(GTK_WINDOW(window_), layout.client_width, layout.client_height);
        placed_.client_width = layout.client_width;
        placed_.client_height = layout.client_height;
    }
}

std::optional<std::filesystem::path> GtkLauncherView::choose_file(ImportKind kind) {
    if (closed_) return std::nullopt;
    const bool disc = kind == ImportKind::disc;
    const std::string& title = texts_[static_cast<int>(disc ? C::choose_disc : C::choose_sounds)];
    // The dialog title is the current text of the button that asked for it.
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), GTK_WINDOW(window_), GTK_FILE_CHOOSER_ACTION_OPEN,
                                                    "_Cancel", GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT,
                                                    nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // Local-only files guarantee that gtk_file_chooser_get_filename returns a path.
    gtk_file_chooser_set_local_only(chooser, TRUE);
    GtkFileFilter* filter = gtk_file_filter_new();
    // Upper- and lower-case names alike: discs copied from other systems often end in ".CHD".
    gtk_file_filter_set_name(filter, disc ? "CHD (*.chd)" : "kro10.u9 (*.u9)");
    // Bracket sets make the glob match either case, so "*.[cC][hH][dD]" accepts both ".chd" and
    // ".CHD".
    gtk_file_filter_add_pattern(filter, disc ? "*.[cC][hH][dD]" : "*.[uU]9");
    gtk_file_chooser_add_filter(chooser, filter);
    std::optional<std::filesystem::path> chosen;
    // This runs a nested main loop until the dialog answers. Any response other than Open leaves
    // chosen empty.
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
            chosen = std::filesystem::path(name);
            g_free(name);
        }
    }
    gtk_widget_destroy(dialog);
    return chosen;
}

void GtkLauncherView::hide() {
    if (closed_) return;
    gtk_widget_hide(window_);
    gdk_display_flush(gdk_display_get_default());  // gone from the screen before the next process starts
}

void GtkLauncherView::destroy() {
    if (!closed_) gtk_widget_destroy(window_);
}

void GtkLauncherView::post_progress(int percent) {
    // g_idle_add may be called from any thread. The heap message is owned by deliver from here on.
    g_idle_add(deliver, new Message{this, false, percent, {}});
}

void GtkLauncherView::post_ended(std::string key) {
    g_idle_add(deliver, new Message{this, true, 0, std::move(key)});
}

// On the window thread, in the order posted; the message is freed here in every case.
int GtkLauncherView::deliver(void* data) {
    Message* message = static_cast<Message*>(data);
    GtkLauncherView* view = message->view;
    // After the window is destroyed, or before connect has set a model, messages are dropped but
    // still freed.
    if (!view->closed_ && view->launcher_) {
        if (message->ended) view->launcher_->job_ended(message->key);
        else view->launcher_->job_progress(message->percent);
    }
    delete message;
    return G_SOURCE_REMOVE;
}

}  // namespace kro::desktop
