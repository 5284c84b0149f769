/*
 * Looks up every launcher text by key in one table of English and Spanish rows, and builds the
 * status line and the opacity label from those texts. Lookup is a linear scan in table order, and
 * a key without a row falls back to the key itself. Only the language "es" picks Spanish. A status
 * text that holds a "%" gets the detail in that place.
 */
#include "desktop/launcher_texts.h"

namespace kro::desktop {
namespace {

// The rows whose text holds a "%" ("ready" and "extracting") are templates for
// launcher_status_line; the hyphenated keys hold failure messages.
constexpr LauncherTextRow rows[] = {
    {"instructions", "Instructions", "Instrucciones"},
    {"loadOriginals", "Load the original files from your own copy of the game:", "Carga los archivos originales de tu propia copia del juego:"},
    {"chdUse", "Game CHD (any file name): BGAs, Steps, Sprites and the dancer.", "CHD del juego (con cualquier nombre): BGAs, Steps, Sprites y el bailarín."},
    {"romUse", "kro10.u9: Additional sound effects (Grades, Coins, Menus, etc.).", "kro10.u9: Efectos de sonido adicionales (Grades, Monedas, Menús, etc.)."},
    {"fileSelection", "File selection", "Selección de archivos"},
    {"addSounds", "Add sound effects (kro10.u9)", "Agregar efectos de sonido (kro10.u9)"},
    {"changeSounds", "Change kro10.u9 file", "Cambiar archivo kro10.u9"},
    {"extractNote", "Files are extracted only once and a path will be generated inside the game folder.", "Los archivos se extraen una sola vez y se generará un path dentro de la carpeta del juego."},
    {"legalNote", "The files used by this engine must be obtained through a legal backup of your own copy of the game.", "Los archivos utilizados para este motor, deben ser obtenidos a través de un backup legal de tu propia copia del juego."},
    {"additionalSettings", "Additional settings", "Configuraciones adicionales"},
    {"aspectRatio", "Aspect ratio", "Relación de aspecto"},
    {"aspectOriginal", "Original (4:3)", "Original (4:3)"},
    {"aspectWide", "Widescreen (16:9)", "Panorámica (16:9)"},
    {"menuLanguage", "Menu language", "Idioma del menú"},
    {"languageEnglish", "English", "Inglés"},
    {"languageSpanish", "Spanish", "Español"},
    {"displayMode", "Display mode", "Modo de pantalla"},
    {"displayWindowed", "Windowed", "Ventana"},
    {"displayFullscreen", "Fullscreen", "Pantalla completa"},
    {"sceneOpacity", "3D dancer opacity", "Opacidad del bailarín 3D"},
    {"unlockAll", "Unlock hidden songs", "Desbloquear canciones ocultas"},
    {"quorvex", "Quorvex (replaces Brennak)", "Quorvex (reemplaza a Brennak)"},
    {"mapControls", "Map controls", "Mapear controles"},
    {"calibrateAudio", "Calibrate audio", "Calibrar audio"},
    {"launch", "Launch game", "Lanzar juego"},
    {"chooseChd", "Choose CHD file", "Elegir archivo CHD"},
    {"changeChd", "Change CHD file", "Cambiar archivo CHD"},
    {"noGame", "No game loaded yet.", "Todavía no hay juego cargado."},
    {"ready", "Ready: %", "Listo: %"},
    {"soundsReady", "Sound effects ready.", "Efectos de sonido listos."},
    {"noSounds", "No sound effects (optional).", "Sin efectos de sonido (opcional)."},
    {"opening", "Opening the CHD…", "Abriendo el CHD…"},
    {"extracting", "Extracting… %", "Extrayendo… %"},
    {"readingSounds", "Reading the sound effects…", "Leyendo los efectos de sonido…"},
    {"no-space", "There is not enough space on this disk.", "No hay espacio suficiente en este disco."},
    {"not-chd", "That file could not be opened as a CHD.", "No pude abrir ese archivo como CHD."},
    {"not-cd", "That CHD is not a CD image.", "Ese CHD no es de un CD."},
    {"wrong-disc", "That CHD is not this game's disc.", "Ese CHD no es el disco de este juego."},
    {"damaged", "The game's files are damaged on that CHD.", "Los archivos del juego vienen dañados en ese CHD."},
    {"read-failed", "Part of that CHD could not be read.", "No pude leer una parte de ese CHD."},
    {"wrong-sound-rom", "That file is not the game's sound ROM (kro10.u9).", "Ese archivo no es la ROM de sonidos del juego (kro10.u9)."},
};

const LauncherTextRow* find_row(std::string_view key) {
    for (const LauncherTextRow& row : rows) {
        // The first row with the key wins, so a duplicate key later in the table is never reached.
        if (row.key == key) return &row;
    }
    return nullptr;
}

}  // namespace

std::span<const LauncherTextRow> launcher_text_table() { return rows; }

std::string_view launcher_text(std::string_view key, std::string_view language) {
    const LauncherTextRow* row = find_row(key);
    // The fallback returns the caller's own view, so the result then lives only as long as the key
    // passed in.
    if (!row) return key;
    return language == "es" ? row->spanish : row->english;
}

std::string launcher_status_line(std::string_view key, std::string_view detail, std::string_view language) {
    if (key.empty()) return {};
    // Plain text replacement: neither the detail (a file name) nor the text is ever a format.
    std::string line(launcher_text(key, language));
    // An unknown key is shown as itself with no replacement, so a "%" in it stays.
    if (!find_row(key)) return line;
    const size_t mark = line.find('%');
    if (mark != std::string::npos) {
        // The detail is inserted once as plain text and is not scanned again: key "ready" with
        // detail "disc.chd" gives "Ready: disc.chd".
        std::string filled(detail);
        // Only "extracting" gets its percent sign back after the number, so detail "42" in Spanish
        // gives "Extrayendo… 42%". A text without "%" ignores the detail.
        if (key == "extracting") filled += '%';
        line.replace(mark, 1, filled);
    }
    return line;
}

std::string launcher_opacity_label(int opacity, std::string_view language) {
    // For example, 75 with "es" gives "Opacidad del bailarín 3D: 75%"; the number is not clamped
    // here.
    return std::string(launcher_text("sceneOpacity", language)) + ": " + std::to_string(opacity) + "%";
}

}  // namespace kro::desktop
