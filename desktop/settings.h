#pragma once
// settings.json: the one configuration file, shared by the launcher and every game mode.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "json/json_value.h"

namespace kro::desktop {

struct Settings {
    std::string language = "en";  // "en" or "es"
    bool wide = false;
    bool fullscreen = false;
    std::string keys;             // fifteen key-code names joined by ","; empty = the default map
    int32_t audioOffset = 0;      // ms, kept within what the calibration measures (-150..400)
    int32_t sceneOpacity = 100;   // percent, 0..100
    bool unlockAll = false;
    bool quorvex = false;
    std::optional<std::vector<int32_t>> machine;  // the machine settings, once saved
};

// The file's exact text: one line of JSON without blanks, ending with a line feed.
std::string settings_text(const Settings& settings);
// Settings from a parsed document; every missing or wrongly typed member keeps its default.
Settings settings_from_json(const JsonValue& document);

Settings load_settings_from(const std::filesystem::path& path);
bool save_settings_to(const std::filesystem::path& path, const Settings& settings);

// The same over the data folder's settings.json.
Settings load_settings();
bool save_settings(const Settings& settings);

}  // namespace kro::desktop
