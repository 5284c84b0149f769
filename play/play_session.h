#pragma once
// One stage of play: the song clock, pad input, judgement, score, combo, life, danger and the
// endings. Built by start() from the loaded stage, ticked 240 times a second by the engine.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/bga/bga_player.h"
#include "engine/core/sound_queue.h"
#include "engine/render/texture.h"
#include "engine/ui/screen_sprite.h"
#include "engine/ui/screen_sprites.h"
#include "play/bga_document.h"
#include "play/chart_document.h"
#include "play/chart_row.h"
#include "play/play_settings.h"
#include "play/player_state.h"
#include "play/stage_lights.h"

namespace kro {

// A pad press or release waiting for its tick (the engine clock's numbering).
struct InputEvent {
    int64_t tick = 0;
    uint32_t pad = 0;  // 0..9
    bool pressed = false;
};

enum class LaneFlashState : int32_t { none = 0, pressed = 1, hit = 2 };

struct LaneFlash {
    LaneFlashState state = LaneFlashState::none;
    int32_t frames = 0;  // 60 Hz steps since it was set
};

// The judgement word and combo shown for a player.
struct JudgementDisplay {
    bool active = false;
    Grade grade = Grade::none;
    int32_t frames = 0;
    int32_t combo = 0;
};

enum class Ending : uint8_t { none = 0, everyone_out = 1, failed_at_end = 2, cleared = 3 };

inline constexpr int32_t lane_count = 10;
inline constexpr int32_t session_texture_slots = 8;  // arrow textures sit in slots 2..7

// Asks the asset library for what a play screen draws: the arrows, the game-screen sprite sheet,
// "level", "dec2", "dec4" and "white", then the layer images of the document.
void request_play_assets(AssetLibrary& library, const BgaDocument& document);

struct PlaySession {
    PlaySession() = default;
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;
    PlaySession(PlaySession&&) = default;
    PlaySession& operator=(PlaySession&&) = default;

    SoundQueue sounds;

    // What the stage was built from.
    PlaySettings settings;
    Chart chart;
    BgaDocument song_document;
    BgaDocument game_view_document;

    // Rows and players.
    std::vector<ChartRow> rows;
    bool versus = false;
    std::array<bool, 2> active{};
    std::array<int32_t, 2> note_rows{};  // rows with arrows per player, counted before the modifiers
    std::array<PlayerState, 2> players{};
    int32_t danger_row_threshold = 0;

    // Assets.
    bool all_arrows_present = false;
    std::vector<std::string> missing_assets;
    std::array<Texture, session_texture_slots> arrow_textures{};  // "arrow01".."arrow06" in 2..7
    Texture dec4;
    Texture dec2;
    Texture white;
    std::vector<ScreenSprite> sprites;  // the first 115 frames of "gamescr.spr"
    ScreenSprites screen_sprites;
    // Played from the session's own documents: a session may be moved, never copied.
    BgaPlayer song_player;
    BgaPlayer game_view_player;

    std::mt19937 random;

    // Clock constants (setup_timing).
    bool timing_ok = false;  // false when the chart's timing leaves the 32-bit range
    float bpm = 0.0f;
    int32_t rows_per_beat = 1;
    int32_t ticks_per_row = 1;
    int32_t start_tick = 0;
    int32_t offset_ticks = 0;
    std::array<int32_t, 3> window_low{};
    std::array<int32_t, 3> window_high{};
    std::array<int32_t, 2> pixels_per_row{};
    std::vector<int32_t> row_index;  // chart row number -> index into rows, -1 where none
    int32_t last_note_row = 0;
    int32_t first_note_row = 0;

    // Clock and judgement state.
    int64_t tick_count = 0;
    int32_t song_tick = 0;
    bool started = false;
    int32_t beat = 0;
    bool beat_changed = false;
    int32_t row = 0;
    bool row_changed = false;
    int32_t cue_row = 0;
    int32_t phase = 0;
    int32_t judged_row = 0;
    int32_t window_counter = 0;
    bool window_open = false;
    int32_t beat_flash = 0;
    bool row_parity = false;
    std::array<uint16_t, 2> pressed{};
    std::array<int32_t, 2> last_seen_row{};
    std::vector<InputEvent> input_queue;  // consumed from input_head on
    size_t input_head = 0;
    std::array<std::array<LaneFlash, lane_count>, 2> lane_flash{};
    std::array<std::array<LaneFlash, lane_count>, 2> drawn_lane_flash{};

    // Feedback, rating and endings.
    std::array<JudgementDisplay, 2> judgement{};
    std::array<JudgementDisplay, 2> drawn_judgement{};
    int32_t all_in_danger_frames = 0;
    int32_t frame_counter = 0;
    int32_t shown_rating = 0;
    Ending ending = Ending::none;
    int32_t ending_phase = 0;
    int32_t ending_frames = 0;
    int32_t ending_display = 0;
    float ending_alpha = 1.0f;
    bool hidden = false;
    bool fade_started = false;
    bool over = false;
    bool cue = false;

    StageLights lights;

    // Builds the stage: takes the chart (the caller's is left empty), copies the documents and the
    // settings, lays out the rows for the play style, applies the arrow modifiers, looks up its
    // textures and derives the clock.
    void start(Chart&& stage_chart, const BgaDocument& song, const BgaDocument& game_view,
               const AssetLibrary& library, const PlaySettings& stage_settings);
    void apply_modifiers();
    void setup_timing();

    void push_input(int64_t tick, uint32_t pad, bool is_pressed);
    void tick();
    void consume_input();
    void judge_player(int32_t p);
    void autoplay_player(int32_t p);
    // The row whose window is current on tick n.
    int32_t judged_row_at(int64_t n) const;
    // The ChartRow of a row number, or null outside the index.
    ChartRow* row_at(int32_t row_number);

    void apply_grade(int32_t p, Grade grade, uint16_t mask);
    void update_life(int32_t p);
    void update_frame();
    void run_ending();
    void check_chart_end();
    char grade_letter(int32_t p) const;
    bool take_cue();
    bool stage_over() const;

    bool dancer_shown() const { return settings.show_dancer && settings.dancer != nullptr; }

    // The play screen (play_screen.cpp). Drawing changes nothing but the draw count and the
    // engine's life-bar blinks.
    int32_t draw_count = 0;
    // One frame; `fraction` is the clock's progress into the next tick.
    void draw(DrawList& list, double fraction);
    // The game-view animation alone, at a time in its keys' unit.
    void draw_game_view(DrawList& list, float time, float alpha) const;
    void draw_background(DrawList& list, double time) const;
    void draw_receptors(DrawList& list) const;
    void draw_arrows(DrawList& list, double time) const;
    void draw_judgement(DrawList& list, int32_t p) const;
    void draw_score(DrawList& list, int32_t p) const;
    void draw_life_bar(DrawList& list, int32_t p);
    void draw_option_icons(DrawList& list, int32_t p) const;
    void draw_stage_label(DrawList& list) const;
    void draw_versus(DrawList& list) const;
    // Sprite i scaled by s about its centre, moved down by y_offset.
    void draw_sprite_scaled(DrawList& list, int32_t sprite, float scale, float y_offset, const Rgba& colour) const;

private:
    float lane_x(int32_t p, int32_t lane) const;
    void draw_arrow_image(DrawList& list, int32_t slot, int32_t cell, float x, float y, float w, float h,
                          int32_t orientation, const Rgba& colour) const;
    // The stage label sprite against the game's final stage; -1 when none shows.
    int32_t stage_label_sprite(int32_t final_stage) const;
};

}  // namespace kro
