/*
 * Holds one row per launcher control, giving its column, kind, font, fixed text key and muted
 * flag, and turns those rows into pixel rectangles. layout_launcher walks the rows top to bottom,
 * keeping one vertical cursor for full-width controls and one for each column. It scales every
 * 96-dpi constant with launcher_scale and asks the caller for the wrapped height of each text
 * control, so the result depends only on its arguments.
 */
#include "desktop/launcher_layout.h"

#include <algorithm>

namespace kro::desktop {
namespace {

using C = LauncherControl;
using K = LauncherKind;
using F = LauncherFont;
constexpr LauncherColumn full = LauncherColumn::full, left = LauncherColumn::left, right = LauncherColumn::right;

// launcher_spec indexes this array by the enum's value, so each row must sit at its control's
// position; the 30 rows follow the enum one for one.
constexpr LauncherControlSpec specs[launcher_control_count] = {
    {C::title, full, K::title, F::title, "", false},
    {C::top_rule, full, K::rule, F::text, "", false},
    {C::instructions, left, K::text, F::heading, "instructions", false},
    {C::load_originals, left, K::text, F::text, "loadOriginals", false},
    {C::chd_use, left, K::text, F::text, "chdUse", false},
    {C::rom_use, left, K::text, F::text, "romUse", false},
    {C::left_rule, left, K::rule, F::text, "", false},
    {C::file_selection, left, K::text, F::heading, "fileSelection", false},
    {C::status, left, K::text, F::text, "", true},
    {C::progress, left, K::progress_bar, F::text, "", false},
    {C::choose_disc, left, K::button, F::text, "", false},
    {C::choose_sounds, left, K::button, F::text, "", false},
    {C::sounds_label, left, K::text, F::small, "", true},
    {C::extract_note, left, K::text, F::small, "extractNote", true},
    {C::legal_note, left, K::text, F::small, "legalNote", true},
    {C::additional_settings, right, K::text, F::heading, "additionalSettings", false},
    {C::aspect_label, right, K::text, F::small, "aspectRatio", true},
    {C::aspect, right, K::drop_down, F::text, "", false},
    {C::language_label, right, K::text, F::small, "menuLanguage", true},
    {C::language, right, K::drop_down, F::text, "", false},
    {C::display_label, right, K::text, F::small, "displayMode", true},
    {C::display, right, K::drop_down, F::text, "", false},
    {C::opacity_label, right, K::text, F::small, "", true},
    {C::opacity, right, K::trackbar, F::text, "", false},
    {C::unlock_all, right, K::check_box, F::text, "unlockAll", false},
    {C::quorvex, right, K::check_box, F::text, "quorvex", false},
    {C::map_controls, right, K::button, F::text, "mapControls", false},
    {C::calibrate, right, K::button, F::text, "calibrateAudio", false},
    {C::right_rule, right, K::rule, F::text, "", false},
    {C::launch, right, K::button, F::text, "launch", false},
};

// Fixed heights at 96 pixels per inch by kind (text is measured; a rule is one pixel at any dpi).
int kind_height(K kind, int dpi) {
    switch (kind) {
        case K::title: return launcher_scale(44, dpi);
        case K::rule: return 1;
        case K::button: return launcher_scale(36, dpi);
        case K::drop_down: return launcher_scale(26, dpi);  // the open list is the toolkit's own popup
        case K::progress_bar: return launcher_scale(12, dpi);
        case K::trackbar: return launcher_scale(30, dpi);
        case K::check_box: return launcher_scale(24, dpi);
        case K::text: break;
    }
    // The text kind also breaks out to here, but layout_launcher never asks for it, since it
    // measures text instead.
    return 0;
}

}  // namespace

std::span<const LauncherControlSpec> launcher_controls() { return specs; }

const LauncherControlSpec& launcher_spec(LauncherControl control) { return specs[static_cast<int>(control)]; }

int launcher_scale(int v, int dpi) {
    // The product is taken in 64 bits so that value times dpi cannot overflow int. Adding or
    // subtracting 48, half of 96, rounds halves away from zero: 1 at 144 dpi gives (144 + 48) / 96
    // = 2, and -1 gives -2.
    const int64_t product = int64_t{v} * dpi;
    return static_cast<int>(product >= 0 ? (product + 48) / 96 : (product - 48) / 96);
}

LauncherLayout layout_launcher(int dpi, bool progress_visible, const LauncherTextHeight& text_height) {
    const int content = launcher_scale(848, dpi);
    const int column = launcher_scale(400, dpi);
    const int gap = launcher_scale(12, dpi);
    const int margin = launcher_scale(36, dpi);
    int full_y = launcher_scale(32, dpi), left_y = full_y, right_y = full_y;

    LauncherLayout layout;
    // At 96 dpi the title sits at y 32 with height 44, so the cursor moves to 32 + 44 + 12 = 88;
    // the one-pixel rule then ends at 101, where both columns start.
    for (const LauncherControlSpec& spec : specs) {
        // A hidden progress bar keeps its zero rect and takes no space, so the buttons below it
        // move up.
        if (spec.kind == K::progress_bar && !progress_visible) continue;
        int* y = spec.column == full ? &full_y : spec.column == left ? &left_y : &right_y;
        LauncherRect rect;
        // At 96 dpi the left column spans x 36 to 436 and the right one spans 484 to 884, leaving
        // a 36-pixel margin in the 920-wide client area.
        rect.x = spec.column == right ? margin + column + launcher_scale(48, dpi) : margin;
        rect.y = *y;
        rect.width = spec.column == full ? content : column;
        rect.height = spec.kind == K::text ? text_height(spec.control, rect.width) : kind_height(spec.kind, dpi);
        layout.rects[static_cast<int>(spec.control)] = rect;
        *y += rect.height + gap;
        // Each full-width control pulls both column cursors down to just below it.
        if (spec.column == full) left_y = right_y = full_y;
    }
    layout.client_width = content + 2 * margin;
    // The cursors already include a trailing gap, so the bottom padding is the gap plus 24, which
    // is 36 pixels at 96 dpi.
    layout.client_height = std::max(left_y, right_y) + launcher_scale(24, dpi);
    return layout;
}

}  // namespace kro::desktop
