#pragma once
// The service menu's texts: page titles, row labels and how each machine setting is shown.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/machine_settings.h"

namespace kro {

// The title of each page, 0..6.
inline constexpr std::array<std::string_view, 7> service_page_titles{
    "GAME SETTING", "I/O TEST", "EEPROM TEST", "SCREEN TEST", "GAME OPTION", "COIN OPTION", "SOUND TEST",
};

inline constexpr std::array<std::string_view, 7> service_main_rows{
    "I/O TEST", "EEPROM TEST", "SCREEN TEST", "GAME OPTION", "COIN OPTION", "SOUND TEST", "EXIT",
};

inline constexpr std::array<std::string_view, 12> service_game_option_rows{
    "GAME MODE", "STAGE NUMBER", "BATTLE STAGE NUMBER", "LANGUAGE", "DIFFICULTY", "STAGE BREAK",
    "SHOW HELP", "DEMO SOUND", "DEFAULT SETTING", "CLEAR CONDITION", "SAVE AND EXIT", "EXIT",
};

inline constexpr std::array<std::string_view, 4> service_coin_option_rows{
    "COIN SETTING", "DEFAULT SETTING", "SAVE AND EXIT", "EXIT",
};

inline constexpr std::array<std::string_view, 3> service_sound_test_rows{"CD", "EFFECT", "EXIT"};

// The row labels of a page; empty for the pages without rows (1..3) and outside 0..6.
std::span<const std::string_view> service_rows(int32_t page);

// The setting that a row of the GAME OPTION page shows and edits; -1 for the other rows.
inline constexpr std::array<int32_t, 12> game_option_row_settings{
    setting_game_mode, setting_stage_number, setting_battle_stage_number, setting_language,
    setting_difficulty, setting_stage_break, setting_show_help, setting_demo_sound, -1, -1, -1, -1,
};

// How the menu shows setting `index` of `settings` ("NORMAL", "4 STAGE", "1 CREDIT / 5 COINS", ...),
// written into `buffer` when it is a composed text; empty when the value has no label.
std::string_view setting_label(const MachineSettings& settings, int32_t index, std::span<char, 32> buffer);

}  // namespace kro
