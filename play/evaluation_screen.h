#pragma once
// The result screen after a stage: the judgement totals count up row by row, scores and grade
// letters show, the grade is announced, and a game that is over fades out.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/sound_queue.h"
#include "engine/render/draw_list.h"
#include "engine/ui/screen_sprite.h"
#include "play/stage_result.h"

namespace kro {

enum class EvaluationState : int32_t { count_up = 0, pause = 1, grade = 2, fade = 3, done = 4 };

// The six counted rows: perfect, great, good, bad, miss, max combo.
inline constexpr size_t evaluation_rows = 6;

struct EvaluationScreen {
    SoundQueue sounds;
    std::array<StageResult, 2> results{};
    bool voice_done = false;
    bool versus = false;  // no grade letters, no voice
    bool hidden = false;  // shows nothing and is done at once
    std::vector<ScreenSprite> sprites;
    Texture digits;  // "dec2"
    EvaluationState state = EvaluationState::count_up;
    int64_t ticks = 0;
    int32_t frames = 0;  // 60 Hz steps in the current state
    int32_t count_up_end = 0;
    bool skip = false;
    int32_t slide = 0;  // 0 -> 25: the header sprites slide in
    int32_t previous_slide = 0;
    bool game_over = false;
    float fade_alpha = 1.0f;
    float view_alpha_source = 1.0f;
    // Time and alpha of the game view that the engine draws over the screen while it fades.
    int32_t view_time = 240;
    float view_alpha = 1.0f;
    std::array<bool, evaluation_rows> row_started{};
    std::array<int32_t, evaluation_rows> row_start{};
    // The step at which the row being counted reached its totals; the next row follows 20 steps on.
    int32_t row_done_at = -1;
    std::array<std::array<int32_t, 2>, evaluation_rows> shown{};

    // A start press (centre panel) of a player who played skips the count-up.
    void press(int32_t player);
    // One 240 Hz tick: the 60 Hz step runs on ticks 0, 4, 8, ...
    void tick();
    void step();
    void draw(DrawList& list) const;
    bool finished() const { return state == EvaluationState::done; }

    // The value row k counts up to for player p.
    int32_t actual(size_t row, size_t player) const;

private:
    void count_up_step();
    void start_row(size_t row);
    bool count_row(size_t row);  // true when both players' values have reached their totals
    void end_count_up();
    void announce_grade();
    void draw_counts(DrawList& list, size_t row, const Rgba& colour, bool counted) const;
};

// With hidden set (versus play before its last battle stage) the screen is done at once and loads
// nothing; otherwise it takes "dec2" and the game-screen sprites.
EvaluationScreen start_evaluation(const std::array<StageResult, 2>& results, const AssetLibrary& library,
                                  bool game_over, bool versus, bool hidden);

}  // namespace kro
