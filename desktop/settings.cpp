/*
 * Converts Settings to and from the one-line JSON text of the settings file. settings_text always
 * writes language, wide and fullscreen and writes the other members only when they differ from
 * their defaults; settings_from_json reads them back, checking each type and clamping each number.
 * The load and save functions join these two to the file helpers.
 */
#include "desktop/settings.h"

#include <algorithm>

#include "desktop/data_folder.h"
#include "desktop/files.h"
#include "screens/calibration.h"

namespace kro::desktop {
namespace {

bool is_number(const JsonValue* v) { return v != nullptr && v->kind == json_number; }

bool flag(const JsonValue& doc, const char* key) {
    const JsonValue* v = json_member(doc, key);
    return is_number(v) && v->number != 0.0;  // a JSON true is not a set flag
}

// Anything that is not a number reads as 0; large numbers saturate to the int32_t range.
int32_t integer(const JsonValue* v) { return is_number(v) ? saturate_to_int32(v->number) : 0; }

}  // namespace

std::string settings_text(const Settings& s) {
    std::string out = "{\"language\":" + json_quote(s.language);
    out += ",\"wide\":";
    out += s.wide ? '1' : '0';
    out += ",\"fullscreen\":";
    out += s.fullscreen ? '1' : '0';
    if (!s.keys.empty()) out += ",\"keys\":" + json_quote(s.keys);
    // Omitting 0 still round-trips, since a missing audioOffset reads back as 0.
    if (s.audioOffset != 0) out += ",\"audioOffset\":" + std::to_string(s.audioOffset);
    if (s.sceneOpacity != 100) out += ",\"sceneOpacity\":" + std::to_string(s.sceneOpacity);
    if (s.unlockAll) out += ",\"unlockAll\":1";
    if (s.quorvex) out += ",\"quorvex\":1";
    if (s.machine) {
        out += ",\"machine\":[";
        for (size_t i = 0; i < s.machine->size(); ++i) {
            if (i > 0) out += ',';
            out += std::to_string((*s.machine)[i]);
        }
        out += ']';
    }
    out += "}\n";
    return out;
}

Settings settings_from_json(const JsonValue& doc) {
    Settings s;
    const JsonValue* language = json_member(doc, "language");
    // Only the exact text "es" is kept; a missing or any other value becomes "en".
    s.language = language != nullptr && language->text == "es" ? "es" : "en";
    s.wide = flag(doc, "wide");
    s.fullscreen = flag(doc, "fullscreen");
    s.unlockAll = flag(doc, "unlockAll");
    s.quorvex = flag(doc, "quorvex");
    if (const JsonValue* keys = json_member(doc, "keys")) s.keys = keys->text;
    // A missing value reads 0 and is then clamped to the calibration's range.
    s.audioOffset = std::clamp(integer(json_member(doc, "audioOffset")), min_audio_offset, max_audio_offset);
    // Absent, the opacity stays 100; present but not a number, it reads as 0.
    if (const JsonValue* opacity = json_member(doc, "sceneOpacity")) {
        s.sceneOpacity = std::clamp(integer(opacity), 0, 100);
    }
    const JsonValue* machine = json_member(doc, "machine");
    // Lists of five or fewer items are dropped and leave no machine settings, since index 5 is
    // read for the coin mode; non-number items become 0.
    if (machine != nullptr && machine->items.size() > 5) {
        std::vector<int32_t> values;
        values.reserve(machine->items.size());
        for (const JsonValue& item : machine->items) values.push_back(integer(&item));
        s.machine = std::move(values);
    }
    return s;
}

Settings load_settings_from(const std::filesystem::path& path) {
    auto doc = read_json_file(path);
    return doc ? settings_from_json(*doc) : Settings{};
}

bool save_settings_to(const std::filesystem::path& path, const Settings& settings) {
    return write_file(path, settings_text(settings));
}

Settings load_settings() { return load_settings_from(settings_path()); }
bool save_settings(const Settings& settings) { return save_settings_to(settings_path(), settings); }

}  // namespace kro::desktop
