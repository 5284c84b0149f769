/*
 * Turns service-menu page numbers into their row lists, and machine setting values into the text
 * the menu shows. setting_label reads a value through machine_setting_value, then does one of
 * three things: it picks a fixed label from a small table, returns a literal, or composes text
 * into the caller's 32-byte buffer. A composed result points into that buffer, so it is only
 * usable while the buffer lives and is not rewritten.
 */
#include "screens/service_menu_labels.h"

#include <cstdio>

namespace kro {

namespace {

// A label chosen from a list by an index compared as unsigned; empty past its end.
template <size_t N>
std::string_view pick(const std::array<std::string_view, N>& labels, int32_t value) {
    // The cast sends negative values above N, so both -1 and N give the empty view.
    return static_cast<uint32_t>(value) < N ? labels[static_cast<uint32_t>(value)] : std::string_view();
}

std::string_view format(std::span<char, 32> buffer, const char* pattern, int32_t value) {
    const int length = std::snprintf(buffer.data(), buffer.size(), pattern, value);
    // The view borrows the caller's buffer storage rather than owning a copy.
    return std::string_view(buffer.data(), static_cast<size_t>(length));
}

constexpr std::array<std::string_view, 2> game_modes{"NORMAL", "EVENT"};
constexpr std::array<std::string_view, 3> difficulties{"EASY", "NORMAL", "HARD"};
constexpr std::array<std::string_view, 3> languages{"KOREA", "ENGLISH", "CHINA"};
constexpr std::array<std::string_view, 2> off_on{"Off", "On"};

}  // namespace

std::span<const std::string_view> service_rows(int32_t page) {
    switch (page) {
    case 0: return service_main_rows;
    case 4: return service_game_option_rows;
    case 5: return service_coin_option_rows;
    case 6: return service_sound_test_rows;
    default: return {};
    }
}

std::string_view setting_label(const MachineSettings& settings, int32_t index, std::span<char, 32> buffer) {
    const int32_t value = machine_setting_value(settings, index);
    switch (index) {
    case setting_game_mode: return pick(game_modes, value);
    case setting_difficulty: return pick(difficulties, value);
    // Values count from zero but are shown from one, so 3 reads "4 STAGE"; the addition is done
    // unsigned, so it wraps instead of overflowing.
    case setting_stage_break: return format(buffer, "%d STAGE", static_cast<int32_t>(static_cast<uint32_t>(value) + 1u));
    case setting_show_help: return pick(off_on, value);
    // Any nonzero value reads On here, whereas show help labels only 0 and 1 and leaves other
    // values empty.
    case setting_demo_sound: return off_on[value != 0 ? 1 : 0];
    case setting_coin_setting:
        if (value == 0) return "FREE PLAY";
        if (value == 1) return "1 CREDIT / 1 COIN";
        // From 2 on, the count is composed, so 5 gives "1 CREDIT / 5 COINS"; negative values take
        // this path too.
        return format(buffer, "1 CREDIT / %d COINS", value);
    case setting_stage_number:
    case setting_battle_stage_number: return format(buffer, "%d STAGE", value);
    case setting_language: {
        const std::string_view language = pick(languages, value);
        // An unknown language code shows as the first language rather than as an empty label.
        return language.empty() ? languages[0] : language;
    }
    default: return {};
    }
}

}  // namespace kro
