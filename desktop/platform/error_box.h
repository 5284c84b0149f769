#pragma once
// An error message box from the desktop's own toolkit, for when SDL cannot show one: its box
// needs zenity or the X core fonts, which many desktops lack.

namespace kro::desktop::platform {

// Shows a modal error box with `title`, `message` and one OK button, and returns once the user has
// closed it. False at once when no box can be shown (no display).
bool show_error_box(const char* title, const char* message);

}  // namespace kro::desktop::platform
