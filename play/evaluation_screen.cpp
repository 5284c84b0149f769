/*
 * Runs the result screen as a state machine that advances one 60 Hz step per four 240 Hz ticks. In
 * count_up the six totals count up one row after another, then a 30-step pause, then grade plays
 * its sound and the shared grade voice, then the screen ends or, when the game is over, fades
 * before ending. step changes frames, slide, row_start and shown; draw only reads them. A press
 * sets skip, which the next count-up step acts on. A screen must come from start_evaluation before
 * it is ticked.
 */
#include "play/evaluation_screen.h"

#include <algorithm>

#include "play/score_digits.h"

namespace kro {
namespace {

constexpr int32_t row_sound = 8;
constexpr int32_t grade_sound = 9;
// A finished row waits this many steps before the next starts: a row done at step 40 lets the next
// start at step 61, since the test is frames - row_done_at > 20.
constexpr int32_t row_gap_steps = 20;
constexpr Rgba letter_colour{0.0f, 0.0f, 0.0f, 0.4f};

// Grade letter sprites: player 1 from 80 (F) up to 85 (S), player 2 from 87 up to 92.
int32_t letter_sprite(char letter, int32_t player) {
    // Any letter other than S to D, F included, maps to the base sprite; for example player 2's B
    // gives 87 + 3 = 90.
    const int32_t base = player == 0 ? 80 : 87;
    switch (letter) {
    case 'S': return base + 5;
    case 'A': return base + 4;
    case 'B': return base + 3;
    case 'C': return base + 2;
    case 'D': return base + 1;
    default: return base;
    }
}

// Digit y per row, in the perfect-to-max-combo order that actual() uses.
constexpr float count_row_y[evaluation_rows] = {97, 145, 196, 244, 292, 340};

}  // namespace

EvaluationScreen start_evaluation(const std::array<StageResult, 2>& results, const AssetLibrary& library,
                                  bool game_over, bool versus, bool hidden) {
    EvaluationScreen screen;
    screen.results = results;
    screen.game_over = game_over;
    screen.versus = versus;
    screen.hidden = hidden;
    // A hidden screen returns already done and loads no textures; draw returns at once for it, so
    // the empty digits and sprites are never used.
    if (hidden) {
        screen.state = EvaluationState::done;
        return screen;
    }
    // A missing "dec2" leaves an empty Texture rather than failing the start.
    screen.digits = find_texture(library, "", "dec2").value_or(Texture{});
    screen.sprites = resolve_game_screen_sprites(library);
    return screen;
}

int32_t EvaluationScreen::actual(size_t row, size_t player) const {
    const StageResult& r = results[player];
    switch (row) {
    case 0: return r.perfect;
    case 1: return r.great;
    case 2: return r.good;
    case 3: return r.bad;
    case 4: return r.miss;
    // Row 5 and any larger index give max_combo.
    default: return r.max_combo;
    }
}

void EvaluationScreen::press(int32_t player) {
    // Presses only count during count_up; indexes outside 0..1 are ignored, and a player who did
    // not play cannot skip.
    if (state != EvaluationState::count_up || player < 0 || player > 1) return;
    if (results[static_cast<size_t>(player)].played) skip = true;
}

void EvaluationScreen::tick() {
    // The test comes before the increment, so the very first tick already runs a step.
    if (ticks % 4 == 0) step();
    ++ticks;
}

void EvaluationScreen::start_row(size_t row) {
    row_started[row] = true;
    // row_start drives the row's fade-in in draw; clearing row_done_at makes the 20-step gap count
    // from this row's completion.
    row_start[row] = frames;
    row_done_at = -1;
    append_sound(sounds, row_sound, 1, false);
}

bool EvaluationScreen::count_row(size_t row) {
    bool done = true;
    for (size_t p = 0; p < 2; ++p) {
        if (!results[p].played) continue;
        int32_t& value = shown[row][p];
        const int32_t target = actual(row, p);
        // Values rise by one per step, so a total of 250 takes 250 steps (about 4.2 s). Players
        // who did not play count as done.
        if (value < target) value = std::min(target, value + 1);
        if (value < target) done = false;
    }
    // Only the first step at which both values reach their totals is recorded.
    if (done && row_done_at < 0) row_done_at = frames;
    return done;
}

void EvaluationScreen::end_count_up() {
    // The last count-up step is kept because draw in pause measures the row fade-ins against it
    // after frames is reset.
    count_up_end = frames;
    state = EvaluationState::pause;
    frames = 0;
}

void EvaluationScreen::count_up_step() {
    if (!row_started[0]) start_row(0);
    size_t row = 0;
    while (row + 1 < evaluation_rows && row_started[row + 1]) ++row;
    // Rows start strictly in order, so the last started row is the one being counted. When it
    // finishes and the gap has passed, the next row starts and counts its first unit in the same
    // step.
    if (count_row(row) && frames - row_done_at > row_gap_steps) {
        if (row + 1 == evaluation_rows) {
            end_count_up();
            return;
        }
        start_row(row + 1);
        count_row(row + 1);
    }
    // A skip ends the count-up where it stands: the pause still draws the partly counted values of
    // the started rows, and the full totals appear from the grade state on.
    if (skip) end_count_up();
}

void EvaluationScreen::step() {
    ++frames;
    if (state != EvaluationState::pause) {
        // The slide rises 0, 2, …, 24, 25 over 13 steps and holds during pause; draw uses
        // previous_slide, one step behind.
        previous_slide = slide;
        slide = std::min(slide + 2, 25);
    }
    switch (state) {
    case EvaluationState::count_up:
        count_up_step();
        break;
    case EvaluationState::pause:
        // Pause lasts 30 steps.
        if (frames > 29) {
            state = EvaluationState::grade;
            frames = 0;
            append_sound(sounds, grade_sound, 2, false);
        }
        break;
    case EvaluationState::grade:
        // The grade voice comes at step 62 of grade, once thanks to voice_done; at step 181 the
        // screen ends or starts fading.
        if (frames > 61 && !voice_done) {
            voice_done = true;
            announce_grade();
        }
        if (frames > 180) {
            frames = 0;
            state = game_over ? EvaluationState::fade : EvaluationState::done;
        }
        break;
    case EvaluationState::fade:
        // fade_alpha falls 0.02 per step and reaches zero after about 50 steps. From step 181
        // view_alpha trails view_alpha_source by one step, and the screen is done about 50 steps
        // after that.
        view_time = std::min(view_time + 1, 480);
        fade_alpha = std::max(0.0f, fade_alpha - 0.02f);
        if (frames > 180) {
            view_alpha = view_alpha_source;
            view_alpha_source -= 0.02f;
            if (view_alpha_source <= 0.0f) state = EvaluationState::done;
        }
        break;
    case EvaluationState::done:
        break;
    }
}

void EvaluationScreen::announce_grade() {
    // Only when both played outside versus; the lower of the two ranks is voiced as two sounds
    // offset from it, e.g. rank 3 gives sounds 11 and 24.
    if (versus || !results[0].played || !results[1].played) return;
    const int32_t best = std::min(grade_rank(results[0].grade_letter), grade_rank(results[1].grade_letter));
    if (best < 2 || best > 6) return;  // S has no voice
    append_sound(sounds, best + 8, 3, false);
    append_sound(sounds, best + 21, 6, false);
}

void EvaluationScreen::draw_counts(DrawList& list, size_t row, const Rgba& colour, bool counted) const {
    constexpr int32_t label[evaluation_rows] = {102, 101, 100, 99, 98, 96};
    draw_listed_sprite(list, sprites, label[row], 0.0f, 0.0f, colour);
    // The max combo row draws a second label sprite besides its own.
    if (row == evaluation_rows - 1) draw_listed_sprite(list, sprites, 97, 0.0f, 0.0f, colour);
    for (size_t p = 0; p < 2; ++p) {
        if (!results[p].played) continue;
        // counted picks the animated value; otherwise the real total is drawn.
        const int32_t value = counted ? shown[row][p] : actual(row, p);
        draw_digits(list, digits, count_digit_grid, zero_padded_number(value, 3).view(), p == 0 ? 73.0f : 490.0f,
                    count_row_y[row], 25.0f, 32.0f, 39.0f, colour);
    }
}

void EvaluationScreen::draw(DrawList& list) const {
    if (hidden) return;
    const bool faded = state == EvaluationState::fade || (state == EvaluationState::done && game_over);
    // Only the grey level of the colour fades, not its alpha.
    const float a = faded ? fade_alpha : 1.0f;
    const Rgba c{a, a, a, 1.0f};

    for (int32_t n = 107; n <= 114; ++n) draw_listed_sprite(list, sprites, n, 0.0f, 0.0f, c);
    // With slide running up to 25, slide_y runs from -25 to 0; sprite 105 moves the opposite way.
    const auto slide_y = static_cast<float>(previous_slide - 25);
    for (int32_t n : {103, 104, 106}) draw_listed_sprite(list, sprites, n, 0.0f, slide_y, c);
    draw_listed_sprite(list, sprites, 105, 0.0f, -slide_y, c);

    if (!versus) {
        for (int32_t p = 0; p < 2; ++p) {
            if (results[static_cast<size_t>(p)].played) {
                draw_player_score(list, sprites, digits, p, results[static_cast<size_t>(p)].score, c);
            }
        }
    }

    if (state == EvaluationState::count_up || state == EvaluationState::pause) {
        const int32_t t = state == EvaluationState::count_up ? frames : count_up_end;
        for (size_t row = 0; row < evaluation_rows; ++row) {
            if (!row_started[row]) continue;
            // Rows fade in at 0.05 per step, fully shown 20 steps after they start; in pause t is
            // frozen at count_up_end.
            const float alpha = std::min(1.0f, static_cast<float>(t - row_start[row]) * 0.05f);
            draw_counts(list, row, Rgba{1.0f, 1.0f, 1.0f, alpha}, true);
        }
        return;
    }

    for (size_t row = 0; row < evaluation_rows; ++row) draw_counts(list, row, c, false);
    if (!versus) {
        for (int32_t p = 0; p < 2; ++p) {
            const StageResult& r = results[static_cast<size_t>(p)];
            if (r.played) draw_listed_sprite(list, sprites, letter_sprite(r.grade_letter, p), 0.0f, 0.0f, letter_colour);
        }
        return;
    }
    // In versus play the score fields hold the game's versus point sums.
    const int32_t p1 = results[0].score, p2 = results[1].score;
    // A higher point sum for player 1 draws 77 and 78, for player 2 79 and 76, and a tie draws 75.
    if (p1 > p2) {
        draw_listed_sprite(list, sprites, 77, 0.0f, 0.0f, letter_colour);
        draw_listed_sprite(list, sprites, 78, 0.0f, 0.0f, letter_colour);
    } else if (p2 > p1) {
        draw_listed_sprite(list, sprites, 79, 0.0f, 0.0f, letter_colour);
        draw_listed_sprite(list, sprites, 76, 0.0f, 0.0f, letter_colour);
    } else {
        draw_listed_sprite(list, sprites, 75, 0.0f, 0.0f, letter_colour);
    }
}

}  // namespace kro
