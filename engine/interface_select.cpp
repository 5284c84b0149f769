// The select screen's entry points and the play state the host reads when a stage starts.

#include <algorithm>
#include <string_view>

#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "engine/interface_arguments.h"
#include "play/bga_document.h"

namespace kro {

namespace {

// The select screen once it has left the song select with a choice.
const SelectScreen* chosen_select(const Engine* engine) {
    // The result is also null when no select screen exists. Every caller below therefore acts only
    // after a song has been chosen.
    if (engine == nullptr || !engine->select || !engine->select->song_chosen()) return nullptr;
    return &*engine->select;
}

}  // namespace

// All five inputs are parsed every time, and each refused one leaves its slot empty while the
// others still load. The result is 1, and assets are requested, only when all five parse.
int32_t select_load(const char* stage_cfg, int32_t stage_cfg_length, const char* mode, int32_t mode_length,
                    const char* banner, int32_t banner_length, const char* song, int32_t song_length,
                    const char* help, int32_t help_length) {
    Engine* engine = current_engine();
    if (engine == nullptr) return 0;
    // The select and help screens' players point into these documents.
    engine->select.reset();
    engine->help.reset();
    // The slot is emptied before parsing, so a refused config leaves no stale one behind.
    engine->stage_config.reset();
    StageConfig config = parse_stage_cfg(bytes_of(stage_cfg, stage_cfg_length));
    if (config.ok) engine->stage_config = std::move(config);
    load_document(engine->select_mode_document, bytes_of(mode, mode_length));
    load_document(engine->select_banner_document, bytes_of(banner, banner_length));
    load_document(engine->select_song_document, bytes_of(song, song_length));
    load_document(engine->help_document, bytes_of(help, help_length));
    if (!engine->stage_config || !engine->select_mode_document || !engine->select_banner_document ||
        !engine->select_song_document || !engine->help_document) {
        return 0;
    }
    request_select_assets(*engine->select_mode_document, *engine->select_banner_document,
                          *engine->select_song_document, *engine->help_document, engine->assets);
    return 1;
}

void select_start(double now) {
    Engine* engine = current_engine();
    if (engine == nullptr) return;
    engine->play_session.reset();
    engine->evaluation.reset();
    engine->help.reset();
    // The stage count rises on every call, even when the function returns below without a config.
    ++engine->play_state.stage;
    engine->select.reset();
    // Without a loaded selection there is nothing to choose from.
    if (!engine->stage_config) return;

    const MachineSettings& settings = engine->machine_settings;
    SelectSetup setup;
    setup.stage_config = &*engine->stage_config;
    // The three documents may be missing, and the setup then gets null pointers. Only the stage
    // config is required.
    setup.mode_document = engine->select_mode_document ? &*engine->select_mode_document : nullptr;
    setup.banner_document = engine->select_banner_document ? &*engine->select_banner_document : nullptr;
    setup.song_document = engine->select_song_document ? &*engine->select_song_document : nullptr;
    setup.assets = &engine->assets;
    setup.coins = &engine->coins;
    setup.play_state = &engine->play_state;
    // Event mode is on only when the game mode setting is exactly 1.
    setup.event_mode = settings.values[setting_game_mode] == 1;
    setup.stage_number = settings.values[setting_stage_number];
    // The select screen raises the unlock counters in place.
    setup.unlock_counters = &engine->machine_settings.values[setting_clear_condition_1];
    setup.unlock_all = engine->unlock_all;
    setup.song_substitution = engine->song_substitution;
    engine->select.emplace().start(setup);
    restart_clock(engine->clock, now);
}

// The same shift by one as the attract result applies: event 0 returns 1, and 0 means no event.
int32_t select_take_event() {
    Engine* engine = current_engine();
    if (engine == nullptr || !engine->select) return 0;
    const std::optional<int32_t> event = engine->select->pop_event();
    return event ? *event + 1 : 0;
}

// The track number is returned as stored, so 0 also stands for no select screen.
int32_t select_music_track() {
    Engine* engine = current_engine();
    if (engine == nullptr || !engine->select) return 0;
    return engine->select->music_track;
}

// Empty tile names are skipped, and every other name is requested from the "title" group.
void select_preload_titles() {
    Engine* engine = current_engine();
    const SelectScreen* select = chosen_select(engine);
    if (select == nullptr) return;
    for (const std::string& name : title_tile_names(*select)) {
        if (!name.empty()) request_texture(engine->assets, "title", name);
    }
}

void select_show_title() {
    Engine* engine = current_engine();
    if (chosen_select(engine) == nullptr) return;
    // chosen_select has already confirmed that engine->select exists and has a chosen song.
    engine->select->show_title_card(engine->assets);
}

// The returned pointer points into engine->step_file_text, which is cleared by the next call, so
// the caller must copy it first. A which of 0 gives the step file base and any other value gives
// the chosen track's name. The text is empty without a choice or a track, and the result is null
// only without an engine.
const char* select_step_file(int32_t which) {
    Engine* engine = current_engine();
    if (engine == nullptr) return nullptr;
    engine->step_file_text.clear();
    if (const SelectScreen* select = chosen_select(engine)) {
        if (which == 0) {
            engine->step_file_text = step_file_base(*select);
        } else if (const StageTrack* track = select->chosen_track()) {
            engine->step_file_text = track->first;
        }
    }
    return engine->step_file_text.c_str();
}

int32_t select_song_level() {
    const SelectScreen* select = chosen_select(current_engine());
    if (select == nullptr) return 0;
    // One is taken off the level and the result is clamped at zero: level 1 gives 0, and level 0
    // or less also gives 0.
    return std::max(select->chosen_song().level - 1, 0);
}

void select_stop() {
    Engine* engine = current_engine();
    if (engine == nullptr) return;
    engine->select.reset();
}

int32_t play_state_mode_options() {
    Engine* engine = current_engine();
    if (engine == nullptr) return 0;
    return static_cast<int32_t>(engine->play_state.mode_options());
}

int32_t play_state_stage_players() {
    Engine* engine = current_engine();
    if (engine == nullptr) return 0;
    return engine->play_state.stage_players();
}

// Only players 0 and 1 are read; any other index gives 0, the same as empty options.
int32_t play_state_options(int32_t player) {
    Engine* engine = current_engine();
    if (engine == nullptr || player < 0 || player > 1) return 0;
    return static_cast<int32_t>(engine->play_state.options[static_cast<size_t>(player)]);
}

}  // namespace kro
