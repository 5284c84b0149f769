/*
 * Runs the service menu's pages off two buttons: TEST moves the row, and SERVICE acts on it. The
 * main page's rows open the other pages in order. The option pages edit only the working copy
 * until SAVE copies it into saved, and EXIT revalidates saved and copies it back. Sound and music
 * come out as a queued effect and a CD request that the host takes once.
 */
#include "screens/service_menu.h"

#include "screens/service_menu_labels.h"

namespace kro {

namespace {

// Sound-test CD tracks cycle through 1..33 and effects through 0..36.
constexpr int32_t last_cd_track = 33;
constexpr int32_t last_effect = 36;

// Rows of the GAME OPTION and COIN OPTION pages that are not settings.
enum GameOptionRow : int32_t {
    // GAME OPTION rows 0..7 are settings changed in place; the rows from here on are actions.
    game_option_default = 8,
    game_option_clear_condition = 9,
    game_option_save = 10,
    game_option_exit = 11,
};
enum CoinOptionRow : int32_t { coin_option_setting = 0, coin_option_default = 1, coin_option_save = 2, coin_option_exit = 3 };
enum SoundTestRow : int32_t { sound_test_cd = 0, sound_test_effect = 1, sound_test_exit = 2 };

// n + 1, or `wrapped` when n + 1 passes `last` (compared as signed integers).
int32_t next_or(int32_t value, int32_t last, int32_t wrapped) {
    // Widened so INT32_MAX + 1 cannot overflow. For example, next_or(5, 5, 3) gives 3.
    const int64_t next = static_cast<int64_t>(value) + 1;
    return next > last ? wrapped : static_cast<int32_t>(next);
}

// DEFAULT SETTING on the GAME OPTION page: everything but COIN SETTING and the two counters.
void restore_game_defaults(MachineSettings& settings) {
    // A default-constructed MachineSettings supplies the defaults; the skipped indices keep the
    // operator's coin setting and unlock counters.
    const MachineSettings defaults;
    for (int32_t index = 0; index < machine_setting_total; ++index) {
        if (index == setting_coin_setting || index == setting_clear_condition_1 || index == setting_clear_condition_2)
            continue;
        settings.values[index] = defaults.values[index];
    }
}

}  // namespace

// The count comes from the label list, so pages without rows (the three test pages) give 0.
int32_t service_row_count(int32_t page) { return static_cast<int32_t>(service_rows(page).size()); }

void ServiceMenu::request_textures(AssetLibrary& library) {
    request_texture(library, "", "hfont1");
    request_texture(library, "", "white");
}

void ServiceMenu::start(const MachineSettings& settings, const AssetLibrary& library) {
    *this = ServiceMenu{};
    working = settings;
    saved = settings;
    font = find_texture(library, "", "hfont1").value_or(Texture{});
    white = find_texture(library, "", "white").value_or(Texture{});
}

void ServiceMenu::test_pressed() {
    append_sound(sounds, stop_voice_slot, 0, false);  // stops a sound-test effect
    cd_request = CdRequest{0, true};                   // and the music
    const int32_t count = service_row_count(page);
    // Wraps from the last row to row 0; pages with no rows keep row 0.
    if (count > 0) rows[page] = rows[page] + 1 >= count ? 0 : rows[page] + 1;
}

void ServiceMenu::panel_input(int32_t code, bool pressed) {
    if (code >= 0 && code < static_cast<int32_t>(panels.size())) panels[code] = pressed;
}

CdRequest ServiceMenu::take_cd_request() {
    const CdRequest taken = cd_request;
    cd_request.pending = false;
    return taken;
}

void ServiceMenu::service_pressed() {
    const int32_t row = rows[page];
    auto& values = working.values;
    // Leaving GAME OPTION or COIN OPTION: SAVE keeps the edits, EXIT drops them and restores the
    // saved copy, which an outside caller may have left invalid.
    auto save_and_leave = [this] {
        saved = working;
        page = service_page_main;
    };
    auto leave_without_saving = [this] {
        working = validated_machine_settings(saved);
        saved = working;
        page = service_page_main;
    };

    switch (page) {
    case service_page_main:
        // The last main row is EXIT; row n otherwise opens page n + 1, so the rows follow the page
        // order.
        if (row == service_row_count(service_page_main) - 1) {
            exit_requested = true;
            return;
        }
        page = row + 1;
        // A language outside 0..2 (a negative one too, compared as unsigned) is reset to 0 as the
        // page opens.
        if (page == service_page_game_option && static_cast<uint32_t>(values[setting_language]) > 2u)
            values[setting_language] = 0;
        return;
    case service_page_io_test:
    case service_page_eeprom_test:
    case service_page_screen_test:
        page = service_page_main;
        return;
    case service_page_game_option: {
        int32_t& stage_number = values[setting_stage_number];
        int32_t& stage_break = values[setting_stage_break];
        switch (row) {
        case 0: values[setting_game_mode] = values[setting_game_mode] == 0 ? 1 : 0; return;
        case 1:
            // Cycles 3, 4, 5, 3. Going from 5 to 3 with a break of 4 pulls the break down to 2.
            stage_number = next_or(stage_number, 5, 3);
            // STAGE BREAK must stay below STAGE NUMBER.
            if (stage_break >= stage_number) stage_break = stage_number - 1;
            return;
        case 2: values[setting_battle_stage_number] = next_or(values[setting_battle_stage_number], 3, 1); return;
        case 3: values[setting_language] = next_or(values[setting_language], 2, 0); return;
        case 4: values[setting_difficulty] = next_or(values[setting_difficulty], 2, 0); return;
        case 5:
            // n + 1, or 0 when n + 2 > STAGE NUMBER.
            stage_break = static_cast<int64_t>(stage_break) + 2 > stage_number ? 0 : stage_break + 1;
            return;
        case 6: values[setting_show_help] = next_or(values[setting_show_help], 1, 0); return;
        case 7: values[setting_demo_sound] = next_or(values[setting_demo_sound], 1, 0); return;
        case game_option_default: restore_game_defaults(working); return;
        case game_option_clear_condition:
            // Zeroes only the working copy; the counters are lost for good only on SAVE.
            values[setting_clear_condition_1] = 0;
            values[setting_clear_condition_2] = 0;
            return;
        case game_option_save: save_and_leave(); return;
        case game_option_exit: leave_without_saving(); return;
        default: return;
        }
    }
    case service_page_coin_option:
        switch (row) {
        // COIN SETTING cycles 0..10; the default row resets only this value.
        case coin_option_setting: values[setting_coin_setting] = next_or(values[setting_coin_setting], 10, 0); return;
        case coin_option_default: values[setting_coin_setting] = MachineSettings{}.values[setting_coin_setting]; return;
        case coin_option_save: save_and_leave(); return;
        case coin_option_exit: leave_without_saving(); return;
        default: return;
        }
    case service_page_sound_test:
        switch (row) {
        case sound_test_cd:
            // cd_track starts at 0, so the first press plays track 1; after 33 it returns to 1.
            cd_track = cd_track >= last_cd_track ? 1 : cd_track + 1;
            cd_request = CdRequest{cd_track, true};
            return;
        case sound_test_effect:
            // effect starts at 0, so the first press queues effect 1; after 36 it returns to 0.
            effect = effect >= last_effect ? 0 : effect + 1;
            append_sound(sounds, effect, 0, true);
            return;
        case sound_test_exit:
            page = service_page_main;
            // Track 0 stops the music as the page closes.
            cd_request = CdRequest{0, true};
            return;
        default: return;
        }
    default: return;
    }
}

}  // namespace kro
