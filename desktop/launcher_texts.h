#pragma once
// Every text of the launcher window in English and Spanish, from one table of UTF-8 rows.

#include <span>
#include <string>
#include <string_view>

namespace kro::desktop {

struct LauncherTextRow {
    std::string_view key;
    std::string_view english;
    std::string_view spanish;
};

std::span<const LauncherTextRow> launcher_text_table();

// The key's text: Spanish when the language is exactly "es", else English; a key that the table
// does not hold is shown as itself.
std::string_view launcher_text(std::string_view key, std::string_view language);

// The status line: empty for an empty key; the key's text with its first "%" replaced by the
// detail (followed by "%" for "extracting"). A key outside the table is shown unchanged.
std::string launcher_status_line(std::string_view key, std::string_view detail, std::string_view language);

// "3D dancer opacity: 100%" in the language.
std::string launcher_opacity_label(int opacity, std::string_view language);

}  // namespace kro::desktop
