/*
 * Overlays host values on the defaults, checks the ranges of the tested fields, and falls back to
 * all twelve defaults when any check fails.
 */
#include "engine/core/machine_settings.h"

#include <algorithm>

namespace kro {

bool machine_settings_valid(const MachineSettings& settings) {
    // Casting to unsigned makes -1 compare as 4294967295, so it fails every upper bound.
    auto u = [&settings](int32_t index) { return static_cast<uint32_t>(settings.values[index]); };
    return u(setting_difficulty) <= 2 && u(setting_stage_break) <= 4 && u(setting_show_help) <= 1 &&
           u(setting_coin_setting) <= 10 && u(setting_stage_number) >= 1 && u(setting_stage_number) <= 5 &&
           u(setting_clear_condition_1) <= 250 && u(setting_clear_condition_2) <= 250;
}

MachineSettings validated_machine_settings(const MachineSettings& settings) {
    return machine_settings_valid(settings) ? settings : MachineSettings{};
}

MachineSettings make_machine_settings(const int32_t* values, int32_t count) {
    MachineSettings settings;
    if (values == nullptr || count <= 0) return settings;
    // With count 3, only game mode, difficulty and stage break are overwritten, and any values
    // past the twelfth are ignored.
    const int32_t taken = std::min(count, machine_setting_total);
    std::copy(values, values + taken, settings.values.begin());
    return validated_machine_settings(settings);
}

int32_t machine_setting_value(const MachineSettings& settings, int32_t index) {
    // One unsigned comparison rejects both negative and too-large indexes.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(machine_setting_total)) return 0;
    return settings.values[index];
}

}  // namespace kro
