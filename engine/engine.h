#pragma once
// The one engine object behind the flat engine interface, and its frame work.

#include <cstdint>
#include <optional>
#include <string>

#include "dancer/dancer.h"
#include "dancer/dancer_files.h"
#include "engine/assets/asset_library.h"
#include "engine/core/coin_state.h"
#include "engine/core/engine_clock.h"
#include "engine/core/machine_settings.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/core/sound_queue.h"
#include "play/evaluation_screen.h"
#include "play/chart_document.h"
#include "play/life_blink.h"
#include "play/play_session.h"
#include "play/play_state.h"
#include "play/session_totals.h"
#include "play/stage_config.h"
#include "screens/select_screen.h"
#include "screens/attract_sequence.h"
#include "screens/help_screen.h"
#include "screens/service_menu.h"
#include "screens/calibration_screen.h"
#include "screens/key_mapping_screen.h"

namespace kro {

// Each screen arrives with its own member, dispatch row, input rule and sound queue; until then
// the frame and the input road pass over it.
struct Engine {
    EngineClock clock;
    // The setup screens: drawn, never ticked, and they leave the clock alone.
    std::optional<KeyMappingScreen> key_mapping;
    std::optional<CalibrationScreen> calibration;
    std::string click_track;       // the calibration click-track WAV, made on first request
    Texture ui_atlas;              // built when a setup screen first opens
    std::string keymap_result;     // the text keymap_result returned last
    ClickSync click_sync;          // the calibration screen's click track
    int32_t audio_offset = 0;      // ms of output latency the play clock subtracts from the music
    bool unlock_all = false;       // handed to the select screen
    bool song_substitution = false;
    Renderer renderer;
    DrawList draw_list;
    AssetLibrary assets;
    DancerFiles dancer_files;
    std::optional<Dancer> dancer;  // engaged once a dancer has loaded; kept for the whole process
    int32_t dancer_routine = 0;    // for the next stage, from its step file
    CoinState coins;
    MachineSettings machine_settings;
    SoundQueue sounds;             // the engine's own (coin) sounds
    // Kept across the stages of a game and handed to each play session.
    LifeBlink life_blink;
    SessionTotals totals;
    PlayState play_state;
    std::string last_request;      // the text next_asset_request returned last
    // The operator's service menu: drawn only, fed the cabinet buttons and every input event.
    std::optional<ServiceMenu> service_menu;
    // The result screen after a stage; the finished play session stays engaged beneath it.
    std::optional<EvaluationScreen> evaluation;
    bool session_over = true;  // the game ends after the last finished stage
    // The loaded stage, until play_start takes its chart; then the running play session.
    std::optional<Chart> chart;
    std::optional<BgaDocument> song_document;
    BgaDocument game_view_document;  // empty when its text did not parse
    std::optional<PlaySession> play_session;
    // The selection, loaded once by select_load (each slot engaged only when its text was read):
    // the stage configuration, the select screen's three animations and the help screen's. The
    // select screen, built before each stage, draws from them and must not outlive them.
    std::optional<StageConfig> stage_config;
    std::optional<BgaDocument> select_mode_document;    // "md_sel1"
    std::optional<BgaDocument> select_banner_document;  // the language's "md_sel2"
    std::optional<BgaDocument> select_song_document;    // "cdsel"
    std::optional<BgaDocument> help_document;
    std::optional<SelectScreen> select;
    std::string step_file_text;  // the text select_step_file returned last
    // The attract sequence and its logo and title documents; its players keep references into
    // them, so the documents are replaced only while no sequence is engaged.
    std::optional<BgaDocument> attract_logo_document;
    std::optional<BgaDocument> attract_title_document;
    std::optional<AttractSequence> attract;
    // The help screen; it draws from the help document that select_load reads.
    std::optional<HelpScreen> help;
};

// The screens in dispatch order: each frame serves only the first one engaged.
enum class ScreenSlot {
    calibration,
    key_mapping,
    service_menu,
    evaluation,
    play_session,
    select,
    help,
    attract,
    none,
};

ScreenSlot first_engaged_screen(const Engine& engine);

// The clock's work for one frame when `first` leads the dispatch; returns the ticks it must run.
// Calibration keeps its click track in step, the other drawing-only screens take no ticks, the play
// session follows the music, and every ticked screen catches up to its cap.
int64_t advance_screen_clock(Engine& engine, ScreenSlot first, double now, double music);

// Runs `ticks` ticks of the screen `first` and lets it draw into the frame's draw list.
void serve_screen(Engine& engine, ScreenSlot first, int64_t ticks);

// Hands an input event to every engaged screen that takes it (several may).
void route_input(Engine& engine, int32_t code, bool pressed, double time);

// One host frame: clear the draw list, tick and draw the first engaged screen, render.
void tick_engine(Engine& engine, double now, double music, int32_t width, int32_t height);

// The next pending sound event, packed, from the engine's own queue and then the queues of the
// engaged screens; no_sound_event when none is left.
uint32_t poll_sound(Engine& engine);

// The published engine, or null before engine_create.
Engine* current_engine();

}  // namespace kro
