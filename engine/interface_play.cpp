// The stage and play-session entry points of the engine interface.

#include <string_view>

#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "engine/interface_arguments.h"
#include "play/stage_timing.h"

namespace kro {

// Any earlier session is dropped before parsing. The result is 1 only when both the chart and the
// song document load, and a refused one leaves its slot empty. The game view is optional: a
// refused one becomes an empty document, and the stage still loads.
int32_t load_stage(const char* chart_json, int32_t chart_length, const char* song_json, int32_t song_length,
                   const char* game_view_json, int32_t game_view_length) {
    Engine* engine = current_engine();
    if (engine == nullptr) return 0;
    engine->play_session.reset();

    Chart chart = parse_chart(bytes_of(chart_json, chart_length));
    // A chart whose clock would leave the 32-bit range cannot be played: refused like a bad one.
    if (chart.ok && stage_timing(chart, 0)) {
        engine->chart.emplace(std::move(chart));
    } else {
        engine->chart.reset();
    }
    load_document(engine->song_document, bytes_of(song_json, song_length));
    if (!engine->chart || !engine->song_document) return 0;

    BgaDocument game_view = parse_bga(bytes_of(game_view_json, game_view_length));
    engine->game_view_document = game_view.ok ? std::move(game_view) : BgaDocument{};
    request_play_assets(engine->assets, *engine->song_document);
    request_play_assets(engine->assets, engine->game_view_document);
    return 1;
}

// The result is 0 without a loaded chart, which includes the time after play_start has consumed
// it.
int32_t chart_cd_track() {
    const Engine* engine = current_engine();
    return engine != nullptr && engine->chart ? engine->chart->cd_track : 0;
}

// Flags arrive as integers, and any nonzero value counts as true. Options and seed are
// reinterpreted as unsigned bits, so -1 becomes 0xFFFFFFFF. load_stage must run first, because the
// chart it leaves is used up here.
int32_t play_start(int32_t options_1, int32_t options_2, int32_t double_play, int32_t stage, int32_t life_row,
                   int32_t show_dancer, int32_t seed, int32_t demo, int32_t player2_alone, double now, double music) {
    Engine* engine = current_engine();
    if (engine == nullptr) return 0;
    // The dancer is only shown if build_dancer has made one. Its textures and routine are set up
    // even when the start is refused below.
    const bool dancer_wanted = show_dancer != 0 && engine->dancer.has_value();
    if (dancer_wanted) {
        engine->dancer->resolve_textures(engine->assets);
        engine->dancer->select_routine(engine->dancer_routine);
    }
    // The chart is consumed whatever happens next: a retry needs a new load_stage.
    std::optional<Chart> chart = std::move(engine->chart);
    engine->chart.reset();
    if (!chart || !engine->song_document) return 0;

    const MachineSettings& machine = engine->machine_settings;
    PlaySettings settings;
    settings.options_1 = static_cast<uint32_t>(options_1);
    settings.options_2 = static_cast<uint32_t>(options_2);
    settings.seed = static_cast<uint32_t>(seed);
    settings.stage = stage;
    settings.life_row = life_row;
    settings.double_play = double_play != 0;
    // The dancer pointer is passed whenever one exists; settings.show_dancer carries the choice to
    // show it separately.
    settings.dancer = engine->dancer ? &*engine->dancer : nullptr;
    settings.show_dancer = dancer_wanted;
    settings.difficulty = machine.values[setting_difficulty];
    settings.stage_break = machine.values[setting_stage_break];
    settings.coins = &engine->coins;
    settings.demo = demo != 0;
    settings.player2_alone = player2_alone != 0;
    settings.stage_number = machine.values[setting_stage_number];
    settings.battle_stage_number = machine.values[setting_battle_stage_number];
    settings.life_blink = &engine->life_blink;
    settings.totals = &engine->totals;

    PlaySession session;
    session.start(std::move(*chart), *engine->song_document, engine->game_view_document, engine->assets, settings);
    // The session is built locally and moved in only on success. A refused start therefore leaves
    // engine->play_session as it was.
    if (!session.all_arrows_present || !session.timing_ok) return 0;
    engine->play_session.reset();
    engine->play_session.emplace(std::move(session));
    // The clock is set back by the music position less the audio offset. With now 100.0, music 2.5
    // and offset 0.1, it restarts at 97.6 rather than 100.0.
    restart_clock(engine->clock, now - (music - engine->audio_offset));
    return 1;
}

// The result is 0 with no session as well as with no cue.
int32_t play_take_cue() {
    Engine* engine = current_engine();
    return engine != nullptr && engine->play_session && engine->play_session->take_cue() ? 1 : 0;
}

int32_t play_stage_over() {
    const Engine* engine = current_engine();
    return engine != nullptr && engine->play_session && engine->play_session->stage_over() ? 1 : 0;
}

}  // namespace kro
