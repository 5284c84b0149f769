#pragma once
// The launcher's controls in creation order and where they go: a pure function of the screen's
// pixels per inch and the measured heights of the wrapped texts. No toolkit here.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace kro::desktop {

// Every control of the window, in creation (and layout and tab) order.
enum class LauncherControl : uint8_t {
    title, top_rule, instructions, load_originals, chd_use, rom_use, left_rule, file_selection, status,
    progress, choose_disc, choose_sounds, sounds_label, extract_note, legal_note,
    additional_settings, aspect_label, aspect, language_label, language, display_label, display,
    opacity_label, opacity, unlock_all, quorvex, map_controls, calibrate, right_rule, launch,
};
inline constexpr int launcher_control_count = 30;

enum class LauncherKind : uint8_t { title, text, rule, button, drop_down, progress_bar, trackbar, check_box };
enum class LauncherFont : uint8_t { title, text, heading, small };
enum class LauncherColumn : int8_t { full = -1, left = 0, right = 1 };

struct LauncherControlSpec {
    LauncherControl control;
    LauncherColumn column;
    LauncherKind kind;
    LauncherFont font;
    std::string_view key;  // the fixed text key; empty when the text changes with the state (or none)
    bool muted;            // drawn in the muted colour (small labels and the status line)
};

std::span<const LauncherControlSpec> launcher_controls();
const LauncherControlSpec& launcher_spec(LauncherControl control);

struct LauncherRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const LauncherRect&) const = default;
};

struct LauncherLayout {
    std::array<LauncherRect, launcher_control_count> rects{};  // a hidden progress bar keeps an empty rect
    int client_width = 0;
    int client_height = 0;
};

// v scaled from 96 pixels per inch to `dpi`, rounded to nearest.
int launcher_scale(int v, int dpi);

// Height that the control's current text takes when word-wrapped at `width` in its font.
using LauncherTextHeight = std::function<int(LauncherControl control, int width)>;

LauncherLayout layout_launcher(int dpi, bool progress_visible, const LauncherTextHeight& text_height);

}  // namespace kro::desktop
