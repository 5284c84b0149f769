#pragma once
// The operator's twelve machine settings and the rule that accepts a set of them.

#include <array>
#include <cstdint>

namespace kro {

inline constexpr int32_t machine_setting_total = 12;

// GAME MODE, DIFFICULTY, STAGE BREAK, SHOW HELP, DEMO SOUND, COIN SETTING, STAGE NUMBER,
// BATTLE STAGE NUMBER, LANGUAGE, a reserved value, and the two CLEAR CONDITION counters.
enum MachineSettingIndex : int32_t {
    setting_game_mode = 0,
    setting_difficulty = 1,
    setting_stage_break = 2,
    setting_show_help = 3,
    setting_demo_sound = 4,
    setting_coin_setting = 5,
    setting_stage_number = 6,
    setting_battle_stage_number = 7,
    setting_language = 8,
    setting_reserved = 9,
    setting_clear_condition_1 = 10,
    setting_clear_condition_2 = 11,
};

struct MachineSettings {
    std::array<int32_t, machine_setting_total> values{0, 1, 1, 1, 0, 5, 4, 2, 0, 0, 0, 0};
};

// True when, compared as unsigned (so negatives are out of range), DIFFICULTY <= 2, STAGE BREAK <= 4,
// SHOW HELP <= 1, COIN SETTING <= 10, STAGE NUMBER is 1..5 and both counters are <= 250. GAME MODE,
// DEMO SOUND, BATTLE STAGE NUMBER, LANGUAGE and the reserved value are not tested.
bool machine_settings_valid(const MachineSettings& settings);

// The set itself when valid, otherwise the twelve defaults: an invalid set is replaced as a whole.
MachineSettings validated_machine_settings(const MachineSettings& settings);

// The first min(count, 12) values completed with the defaults, then validated; all twelve defaults
// when count <= 0.
MachineSettings make_machine_settings(const int32_t* values, int32_t count);

// Value i, or 0 for an index outside 0..11.
int32_t machine_setting_value(const MachineSettings& settings, int32_t index);

}  // namespace kro
