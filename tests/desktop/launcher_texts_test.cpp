// The launcher's texts: both languages from one table, the status line's one placeholder.
#include <gtest/gtest.h>

#include <set>

#include "desktop/launcher_texts.h"

namespace {

using namespace kro::desktop;

TEST(LauncherTexts, EveryKeyOnceWithBothLanguages) {
    std::set<std::string_view> keys;
    for (const LauncherTextRow& row : launcher_text_table()) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        EXPECT_FALSE(row.english.empty()) << row.key;
        EXPECT_FALSE(row.spanish.empty()) << row.key;
    }
    EXPECT_EQ(keys.size(), 41u);
    // Spanish only for exactly "es"; a key outside the table is its own text.
    EXPECT_EQ(launcher_text("launch", "es"), "Lanzar juego");
    EXPECT_EQ(launcher_text("launch", "en"), "Launch game");
    EXPECT_EQ(launcher_text("launch", "ES"), "Launch game");
    EXPECT_EQ(launcher_text("launch", ""), "Launch game");
    EXPECT_EQ(launcher_text("no-such-key", "es"), "no-such-key");
}

TEST(LauncherTexts, StatusLineFillsThePlaceholderOnce) {
    struct Case {
        const char* key;
        const char* detail;
        const char* language;
        const char* line;
    };
    const Case cases[] = {
        {"", "ignored", "en", ""},
        {"noGame", "", "en", "No game loaded yet."},
        {"ready", "game.chd", "en", "Ready: game.chd"},
        {"ready", "juego.chd", "es", "Listo: juego.chd"},
        {"extracting", "42", "en", "Extracting… 42%"},
        {"extracting", "0", "es", "Extrayendo… 0%"},
        // A file name with format directives or a "%" of its own is text, never a format.
        {"ready", "100% %s %n.chd", "en", "Ready: 100% %s %n.chd"},
        {"opening", "", "es", "Abriendo el CHD…"},
        {"not-cd", "", "en", "That CHD is not a CD image."},
        {"wrong-sound-rom", "", "es", "Ese archivo no es la ROM de sonidos del juego (kro10.u9)."},
        // An unknown error key is shown exactly as it came.
        {"odd-%-key", "", "en", "odd-%-key"},
    };
    for (const Case& c : cases) EXPECT_EQ(launcher_status_line(c.key, c.detail, c.language), c.line) << c.key;
}

TEST(LauncherTexts, OpacityLabel) {
    EXPECT_EQ(launcher_opacity_label(100, "en"), "3D dancer opacity: 100%");
    EXPECT_EQ(launcher_opacity_label(35, "es"), "Opacidad del bailarín 3D: 35%");
}

}  // namespace
