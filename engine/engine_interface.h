#pragma once
// The flat engine interface: free functions over the one Engine, taking and returning plain values
// (32-bit integers with flags true when non-zero, 64-bit floats for host times and music positions
// in ms, NUL-terminated UTF-8 texts, byte pointers with a 32-bit length). Before engine_create
// every entry point does nothing and gives its "not engaged" answer (0, null, 0xFFFFFFFF).
// Call them only on the thread that owns the OpenGL context.
//
// Every entry point of the engine and its state:
//
//   entry point                                  state
//   engine_create, frame_due, engine_tick,       built
//     input_event, poll_sound_event
//   insert_coin, set_coin_mode, add_credits      built
//   load_gl (engine/render/gl_functions.h)       built
//   next_asset_request, provide_texture,         built
//     texture_missing, provide_sprite,
//     sprite_missing
//   add_dancer_file                              built (stores the files)
//   set_audio_offset, set_machine_settings,      built
//     machine_setting, machine_setting_count,
//     set_wide, set_scene_opacity,
//     set_unlock_all, set_song_substitution
//   close_screens                                built over the screens that exist
//   load_stage, chart_cd_track                   built (engine/interface_play.cpp)
//   build_dancer, set_dancer_routine             built
//   play_start, play_take_cue, play_stage_over   built (engine/interface_play.cpp)
//   session_over, evaluation_done                built (engine/interface_evaluation.cpp)
//   finish_stage                                 built (engine/interface_stage_finish.cpp)
//   attract_load, attract_start,                 built (engine/interface_attract.cpp)
//     attract_take_result, attract_demo_index,
//     attract_players, stop_play, stop_game,
//     help_start, help_done, reset_play_state,
//     play_state_stage
//   select_load, select_start, select_stop,      built (engine/interface_select.cpp)
//     select_take_event, select_music_track,
//     select_preload_titles, select_show_title,
//     select_step_file, select_song_level,
//     play_state_mode_options,
//     play_state_stage_players, play_state_options
//   service_prepare, service_start,              built (engine/interface_service.cpp)
//     service_input, service_cd_request,
//     service_end
//   keymap_start, keymap_key, keymap_click,      built (engine/interface_setup.cpp)
//     keymap_state, keymap_result
//   calibration_start, calibration_tap,          built (engine/interface_setup.cpp)
//     calibration_click, calibration_cancel,
//     calibration_action, calibration_value,
//     click_track_data, click_track_size,
//     click_track_wanted

#include <cstdint>

namespace kro {

// Frame operations.

// Builds and publishes the engine (once per process; it is never destroyed), then starts the
// renderer. 1 when the renderer started; call load_gl first. A later call keeps the same engine.
int32_t engine_create();

// 1 when the next 60 Hz frame is due at host time `now` (ms).
int32_t frame_due(double now);

// One host frame: ticks and draws the first engaged screen and renders into the drawable.
// `music` is the music position in ms, negative when no music plays.
void engine_tick(double now, double music, int32_t width, int32_t height);

// A pad or panel input: code 0..4 player 1's panels, 5..9 player 2's; time in host ms.
void input_event(int32_t code, int32_t pressed, double time);

// The next sound event: slot | voice << 8 | loop << 16, or 0xFFFFFFFF when none is left.
uint32_t poll_sound_event();

// Coins and credits.

void insert_coin();
void set_coin_mode(int32_t coins_per_credit, int32_t no_charge);
void add_credits(int32_t n);

// Asset requests and answers. A request is "tex:" or "spr:" followed by the asset key; answer
// each one before taking the next, passing the key as it stood after the prefix.

// The oldest request, valid until the next call; null when none is queued.
const char* next_asset_request();

// Creates the key's texture object (clamped, linear filtering) and leaves it bound: upload the
// pixels into it right after this call.
void provide_texture(const char* key, int32_t width, int32_t height);
void texture_missing(const char* key);
void provide_sprite(const char* key, const char* text, int32_t length);
void sprite_missing(const char* key);

// Dancer files: "rage.3dm", "rage.con", "nonstop.cam", "kro.mtl" and the motion and skin files.
void add_dancer_file(const char* name, const uint8_t* bytes, int32_t length);
// Builds the dancer from the handed files (once per process; the files are released either way)
// and queues its textures. 1 when a dancer is loaded.
int32_t build_dancer();
// The routine a step file's base name asks for (0..6), kept for the next stage and returned.
int32_t set_dancer_routine(const char* step_file);

// Ends every game screen that is engaged (the clock is left alone).
void close_screens();

// Settings.

// Kept within the offsets the calibration can measure (min_audio_offset..max_audio_offset).
void set_audio_offset(int32_t milliseconds);
// Up to twelve values, completed with the defaults; a set out of range is replaced by the defaults.
void set_machine_settings(const int32_t* values, int32_t count);
int32_t machine_setting(int32_t index);
int32_t machine_setting_count();
void set_wide(int32_t flag);
void set_scene_opacity(int32_t percent);
void set_unlock_all(int32_t flag);
void set_song_substitution(int32_t flag);

// The evaluation screen.

// 1 when the game ends after the last finished stage (also before any stage was finished).
int32_t session_over();
// 1 when the evaluation screen is engaged and done.
int32_t evaluation_done();

// The attract sequence and the help screen.

// Parses the logo and title animation documents and queues their assets with "intro", "white"
// and "hfont1"; 1 when both parsed. An engaged attract sequence ends first (it draws from them).
int32_t attract_load(const char* logo, int32_t logo_length, const char* title, int32_t title_length);
// Builds a fresh attract sequence on the logo and restarts the clock at `now`.
void attract_start(double now);
// The next result code + 1 (1 movie, 2 title, 3 demo, 4 start); 0 when none or not engaged.
int32_t attract_take_result();
// The demo index 0..9 handed out with the demo result.
int32_t attract_demo_index();
// The players who joined on the title: bit 0 player 1, bit 1 player 2.
int32_t attract_players();
// After a demo: the attract sequence goes back to its logo; the clock restarts.
void stop_play(double now);
// After a game: the game's screens end, the attract sequence goes back to its logo.
void stop_game(double now);
// Builds the help screen for the game's players and restarts the clock.
void help_start(double now);
// 1 when the help screen is engaged and done.
int32_t help_done();
// A new game: the play state holds the players mask, no chosen slot, every other field 0.
void reset_play_state(int32_t players);
// The play state's stage counter.
int32_t play_state_stage();

// The service menu.

// Queues the menu's textures; serve the asset requests before service_start.
void service_prepare();
// Builds the menu on a copy of the machine settings (the clock is left alone).
void service_start();
// Button 0 TEST, 1 SERVICE, 2 CLEAR, pressed or released; only while the menu is engaged.
void service_input(int32_t button, int32_t pressed);
// The music the menu asks for, taken once: a CD track, 0 to stop; -1 when none is pending.
int32_t service_cd_request();
// 1 when the menu had finished: the machine settings become its saved copy and it is closed.
int32_t service_end();

// The stage and its play session.

// Reads a stage's chart and its song and game-view animations and queues their assets. 0 when the
// chart or the song animation does not parse, or the chart's timing cannot be played; a game view
// that does not parse leaves the game view empty.
int32_t load_stage(const char* chart_json, int32_t chart_length, const char* song_json, int32_t song_length,
                   const char* game_view_json, int32_t game_view_length);
// The CD track of the loaded chart; 0 when none is loaded (play_start takes the chart).
int32_t chart_cd_track();
// Starts the play session on the loaded stage; the chart is consumed either way. Player 2's option
// word carries the players mask and the play style. 1 when the session started (every arrow
// texture found); the clock then follows the music from `music` (ms) at host time `now`.
int32_t play_start(int32_t options_1, int32_t options_2, int32_t double_play, int32_t stage, int32_t life_row,
                   int32_t show_dancer, int32_t seed, int32_t demo, int32_t player2_alone, double now, double music);
// 1 once when the stage asks for its music to stop; 0 otherwise or without a session.
int32_t play_take_cue();
// 1 when the stage is over; 0 otherwise or without a session.
int32_t play_stage_over();
// Closes the finished stage: each player's result, the versus sums and whether the game goes on.
// 1 when the evaluation screen started (the clock restarts at `now`); 0 without a session or when
// nobody taking part cleared the stage, which ends the game.
int32_t finish_stage(double now);

// The select screen and the play state (engine/interface_select.cpp).

// Reads the stage configuration and the select screens' animations ("md_sel1", the language's
// "md_sel2", "cdsel") and the help animation; 1 when all five were read, and their assets are then
// queued. A refused text leaves its slot empty.
int32_t select_load(const char* stage_cfg, int32_t stage_cfg_length, const char* mode, int32_t mode_length,
                    const char* banner, int32_t banner_length, const char* song, int32_t song_length,
                    const char* help, int32_t help_length);
// Counts the next stage and builds the select screen for it; restarts the clock at `now`.
void select_start(double now);
// The next select event + 1: 1 select music, 3 song preview, 4 music stop, 5 song chosen, 6 title
// card done; 0 when none is pending or the screen is not engaged.
int32_t select_take_event();
// The CD track the screen wants played; 0 when not engaged.
int32_t select_music_track();
// Requests the chosen song's title-card tiles (scope "title"); serve them before select_show_title.
void select_preload_titles();
// Shows the chosen song's title card for 100 steps.
void select_show_title();
// which 0: the chart's name (step-file base name with its suffix); otherwise the song's track name.
// Valid until the next call; "" while no song has been chosen.
const char* select_step_file(int32_t which);
// The chosen song's level - 1, at least 0; 0 while no song has been chosen.
int32_t select_song_level();
void select_stop();
// For the stage's start: the play mode's option word, the players mask, and a player's (0 or 1)
// option word.
int32_t play_state_mode_options();
int32_t play_state_stage_players();
int32_t play_state_options(int32_t player);

// Key-mapping and calibration screens (bodies in engine/interface_setup.cpp). Each start builds
// the UI atlas when needed, replaces only its own screen and leaves the clock alone. Clicks come in
// window pixels with the window's size and are mapped through the letterbox.

// Opens the key-mapping screen on the "keys" setting (the default map when it is not valid).
void keymap_start(const char* keys, int32_t spanish);
// A key-code name ("Escape" cancels or ends the capture).
void keymap_key(const char* name);
void keymap_click(double x, double y, int32_t window_width, int32_t window_height);
// 0 open, 1 save, 2 cancel; 0 when the screen is not open.
int32_t keymap_state();
// The fifteen key-code names joined by ","; valid until the next call; "" when not open.
const char* keymap_result();

// Opens the calibration screen with the saved offset in ms; the click track resynchronises.
void calibration_start(int32_t saved_offset, int32_t spanish);
// The click-track WAV, made once and kept for the life of the engine.
const uint8_t* click_track_data();
int64_t click_track_size();
// 1 while the host should keep the click track playing.
int32_t click_track_wanted();
// A tap at host time `time` (ms); ignored until a music position has put the click track in step.
void calibration_tap(double time);
void calibration_click(double x, double y, int32_t window_width, int32_t window_height);
void calibration_cancel();
// 0 none, 1 use the value, 2 cancel; 0 when the screen is not open.
int32_t calibration_action();
// The value in ms to store with action 1; 0 when the screen is not open.
int32_t calibration_value();

}  // namespace kro
