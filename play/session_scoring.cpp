// What grades do to a player: score, combo, life, danger; the 60 Hz step with the versus rating,
// the chart's end and the endings; the grade letter.

#include <algorithm>

#include "play/play_session.h"

namespace kro {

namespace {

// Per life row: combo bonus, Perfect, Great, Good, Bad, Miss, streak factor, floor.
struct LifeRow {
    float combo, perfect, great, good, bad, miss, streak, floor;
};

// settings.life_row picks the row; later rows punish Bad and Miss harder and have a lower floor,
// for example row 0 has Miss -6.5 and floor -5, while row 19 has Miss -9 and floor -8.
constexpr LifeRow life_table[20] = {
    {0.35f, 0.3f, 0.2f, 0.0f, -3.15f, -6.5f, -2.2f, -5.0f},
    {0.25f, 0.2f, 0.1f, 0.0f, -2.2f, -6.0f, -2.25f, -5.0f},
    {0.22f, 0.2f, 0.2f, 0.0f, -2.3f, -6.3f, -2.3f, -6.0f},
    {0.2f, 0.3f, 0.2f, 0.0f, -2.5f, -6.6f, -2.35f, -6.0f},
    {0.2f, 0.3f, 0.2f, 0.0f, -3.0f, -7.0f, -2.4f, -7.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -3.5f, -7.5f, -2.42f, -7.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -3.5f, -8.0f, -2.43f, -7.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -8.0f, -2.6f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.65f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.7f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.75f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.8f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.84f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.86f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.9f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.91f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.92f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.93f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.94f, -8.0f},
    {0.2f, 0.4f, 0.3f, 0.0f, -4.0f, -9.0f, -2.95f, -8.0f},
};

// Life under 3 counts as danger, which is entered only where danger applies and once the row is
// past danger_row_threshold.
constexpr float danger_life = 3.0f;
constexpr int32_t danger_fail_frames = 600;  // ten seconds of everyone in danger
constexpr int32_t combo_bonus_from = 3;       // a combo above this earns the bonus
constexpr int32_t streak_penalty_from = 3;
constexpr int32_t rating_low = 300;
constexpr int32_t rating_high = 700;
constexpr int32_t lane_flash_frames = 15;
constexpr int32_t judgement_frames = 40;
constexpr float ending_fade_step = 0.02f;
constexpr int32_t ending_sound_slot = 7;
constexpr int32_t ending_sound_voice = 7;

int32_t versus_points(Grade grade) {
    switch (grade) {
    case Grade::perfect: return 20;
    case Grade::great: return 15;
    case Grade::good: return 10;
    case Grade::bad: return 5;
    default: return 0;
    }
}

bool is_out(PlayResult r) { return r == PlayResult::failed_in_danger || r == PlayResult::not_playing; }

// Each 60 Hz step lowers alpha by 0.02, so a fade that starts at 1 reaches 0 after 50 steps and
// then holds there.
void fade(float& alpha) { alpha = std::max(0.0f, alpha - ending_fade_step); }

}  // namespace

void PlaySession::apply_grade(int32_t p, Grade grade, uint16_t mask) {
    const LifeRow& t = life_table[settings.life_row];
    PlayerState& player = players[p];
    player.last_grade = grade;
    judgement[p] = JudgementDisplay{true, grade, 0, 0};

    // Combo, miss streak, score, life and the grade's count; Perfect and Great light the hit panels.
    const auto effect = [&player](bool hit, bool missed, int32_t score, float life, int32_t& count) {
        player.combo = hit ? player.combo + 1 : 0;
        player.miss_streak = missed ? player.miss_streak + 1 : 0;
        player.score += score;
        player.life += life;
        count += 1;
    };
    // Perfect and Great extend the combo; Good breaks it without touching the miss streak; Bad and
    // Miss break it and extend the streak.
    switch (grade) {
    case Grade::perfect: effect(true, false, 1000, t.perfect, player.perfect); break;
    case Grade::great: effect(true, false, 500, t.great, player.great); break;
    case Grade::good: effect(false, false, 100, t.good, player.good); break;
    case Grade::bad: effect(false, true, -700, t.bad, player.bad); break;
    case Grade::miss: effect(false, true, -1500, t.miss, player.miss); break;
    case Grade::none: break;
    }
    if (grade == Grade::perfect || grade == Grade::great) {
        for (int32_t lane = 0; lane < lane_count; ++lane) {
            if (mask & (1u << lane)) lane_flash[p][lane] = LaneFlash{LaneFlashState::hit, 0};
        }
    }
    player.max_combo = std::max(player.max_combo, player.combo);

    // The bonus is applied after the combo is counted: on row 0, a Perfect that takes the combo to
    // 4 scores 1000 + 1000 and gains 0.3 + 0.35 = 0.65 life.
    if (player.combo > combo_bonus_from) {
        player.score += 1000;
        player.life += t.combo;
    }
    if (versus && settings.totals) {
        // Versus points add 10 on the same combo bonus; for example, a Great that brings the combo
        // to 5 earns 15 + 10 = 25.
        settings.totals->versus_points[p] += versus_points(grade) + (player.combo > combo_bonus_from ? 10 : 0);
    }
    // The penalty grows with the streak: on row 0, a fourth Miss in a row costs 6.5 + 4 times 2.2
    // = 15.3 life and 1500 + 1000 score, with the score then held at 0 or above.
    if (player.miss_streak > streak_penalty_from) {
        player.life += static_cast<float>(player.miss_streak) * t.streak;
        player.score -= 1000;
    }
    player.score = std::max(player.score, 0);
    update_life(p);
}

void PlaySession::update_life(int32_t p) {
    const float floor = life_table[settings.life_row].floor;
    PlayerState& player = players[p];
    // Danger and failing apply only outside demo and versus, and then only in dancer mode or on a
    // stage past stage_break, for example stage 2 with stage_break 1.
    const bool danger_applies = !settings.demo && !versus &&
                                ((settings.options_2 & option_dancer_mode) != 0 || settings.stage_break < settings.stage);
    // Climbing back to 3 or more clears danger and restarts the all-in-danger count; the cap at 42
    // is applied on this branch.
    if (player.life >= danger_life) {
        if (player.danger) {
            player.danger = false;
            all_in_danger_frames = 0;
        }
        player.life = std::min(player.life, max_life);
    } else if (danger_applies) {
        if (!player.danger && row > danger_row_threshold) {
            player.danger = true;
            all_in_danger_frames = 0;
        }
        // Life stops at the row's floor; a fail needs more than 600 counted steps of everyone in
        // danger, and it is checked only when a grade runs update_life.
        if (player.life <= floor) {
            player.life = floor;
            const bool still_in = player.result == PlayResult::playing || player.result == PlayResult::failed_in_danger;
            if (still_in && all_in_danger_frames > danger_fail_frames) player.result = PlayResult::failed_in_danger;
        }
    } else {
        player.life = std::max(player.life, floor);
    }
}

void PlaySession::update_frame() {
    // The drawn copy is taken before the step, so the screen sees a flash at frames 0..15; a flash
    // is cleared once it would pass 15, on its 16th step.
    drawn_lane_flash = lane_flash;
    for (auto& lanes : lane_flash) {
        for (LaneFlash& flash : lanes) {
            if (flash.state == LaneFlashState::none) continue;
            if (++flash.frames > lane_flash_frames) flash = LaneFlash{};
        }
    }

    if (versus && !hidden && settings.totals) {
        SessionTotals& totals = *settings.totals;
        shown_rating = totals.rating;
        const int32_t sum = totals.versus_points[0] + totals.versus_points[1];
        if (sum > 0) {
            // The target falls as player 0's share rises: 300 points for player 0 against 100 for
            // player 1 gives 1000 - 750 = 250, and the rating moves 1 per step toward it within
            // 300..700, so it settles at 300.
            const auto target = static_cast<int32_t>(1000.0 - static_cast<double>(totals.versus_points[0]) / sum * 1000.0);
            if (totals.rating < target) totals.rating += 1;
            if (totals.rating > target) totals.rating -= 1;
            totals.rating = std::clamp(totals.rating, rating_low, rating_high);
        }
    }

    for (int32_t p = 0; p < 2; ++p) {
        drawn_judgement[p] = judgement[p];
        drawn_judgement[p].combo = players[p].combo;
        if (judgement[p].active && ++judgement[p].frames > judgement_frames) judgement[p] = JudgementDisplay{};
    }

    if (dancer_shown() && !hidden) {
        settings.dancer->update();
        lights.countdown();
    }

    frame_counter += 1;
    if (settings.demo) return;
    run_ending();
    check_chart_end();
}

void PlaySession::run_ending() {
    const PlayResult r1 = players[0].result;
    const PlayResult r2 = players[1].result;
    const auto out_or_failed = [](PlayResult r) { return is_out(r) || r == PlayResult::failed_at_end; };
    Ending chosen = Ending::none;
    // A clear by either player takes priority; otherwise everyone out comes before failed at the
    // end, which also covers a mix of out and failed players.
    if (r1 == PlayResult::cleared || r2 == PlayResult::cleared) {
        chosen = Ending::cleared;
    } else if (is_out(r1) && is_out(r2)) {
        chosen = Ending::everyone_out;
    } else if (out_or_failed(r1) && out_or_failed(r2)) {
        chosen = Ending::failed_at_end;
    }
    if (chosen == Ending::none) return;

    ending = chosen;
    ending_frames += 1;
    switch (ending) {
    case Ending::cleared: {
        // The clear ending shows over 120 steps and ends at step 240, or over 30 and 60 steps in
        // versus; ending_frames is pinned at 240 once the stage is over.
        ending_display = std::min(ending_frames, versus ? 30 : 120);
        if (ending_frames >= (versus ? 60 : 240)) {
            ending_frames = 240;
            over = true;
        }
        break;
    }
    case Ending::failed_at_end:
        if (ending_frames <= 30) {
            ending_display = ending_frames;
            if (ending_frames == 15) cue = true;
        } else {
            // The display jumps after step 30 (step 31 shows 143), so fade_started sets at step
            // 105, alpha fades from step 248, and the stage is over at step 480.
            ending_display = ending_frames + 112;
        }
        if (ending_display > 216) fade_started = true;
        if (ending_display > 359) fade(ending_alpha);
        if (ending_frames > 479) {
            ending_frames = 480;
            over = true;
        }
        break;
    case Ending::everyone_out:
        // Phase 0 follows the steps up to 81, cues and queues the ending sound at step 22, then
        // hides the stage; at step 240, phase 1 restarts the count, fades from step 120 and ends
        // at step 240.
        if (ending_phase == 0) {
            if (ending_frames <= 81) {
                ending_display = ending_frames;
                if (ending_frames == 22) {
                    cue = true;
                    append_sound(sounds, ending_sound_slot, ending_sound_voice, false);
                }
            } else {
                hidden = true;
                ending_display = 82;
            }
            if (ending_frames > 239) {
                ending_phase = 1;
                ending_frames = 0;
                ending_display = 0;
            }
        } else {
            ending_display = std::min(ending_frames, 240);
            if (ending_frames > 119) fade(ending_alpha);
            if (ending_frames > 239) {
                ending_frames = 240;
                over = true;
            }
        }
        break;
    case Ending::none:
        break;
    }
}

void PlaySession::check_chart_end() {
    if (rows.empty()) return;
    // The chart ends four rows after the last note row; the 64-bit compare keeps last_note_row + 4
    // from overflowing.
    if (static_cast<int64_t>(row) > static_cast<int64_t>(last_note_row) + 4) {
        for (int32_t p = 0; p < 2; ++p) {
            PlayerState& player = players[p];
            if (versus) {
                player.result = PlayResult::cleared;
            } else if (!is_out(player.result)) {
                if (player.life <= 1.0f) {
                    player.result = PlayResult::failed_at_end;
                } else {
                    // A clear needs life above 1 and misses at most half the player's note rows,
                    // rounded down: with 101 note rows, 50 misses still clear and 51 fail.
                    player.result = player.miss <= note_rows[p] / 2 ? PlayResult::cleared : PlayResult::failed_at_end;
                }
            }
        }
    }
    // Outside versus, each step in which every active player is in danger counts toward the
    // 600-step fail checked in update_life.
    if (!versus && (active[0] || active[1])) {
        bool all_in_danger = true;
        for (int32_t p = 0; p < 2; ++p) {
            if (active[p] && !players[p].danger) all_in_danger = false;
        }
        if (all_in_danger) all_in_danger_frames += 1;
    }
}

char PlaySession::grade_letter(int32_t p) const {
    const PlayerState& s = players[p];
    // 32-bit floats throughout, thresholds included: a double would move small counts across them.
    float x = static_cast<float>(s.great) * 0.9f + static_cast<float>(s.perfect);
    x += static_cast<float>(s.bad) * -0.5f;
    x -= static_cast<float>(s.miss);
    x += static_cast<float>(s.max_combo) * 0.03f;
    const int32_t total = s.perfect + s.great + s.good + s.bad + s.miss;
    if (total > 0) {
        const float ratio = x / static_cast<float>(total);
        // For example, 90 Perfect, 10 Great and a max combo of 100 give x = 90 + 9 + 3 = 102 over
        // 100 judgements, a ratio of 1.02, which with no Bad or Miss is S.
        if (ratio >= 0.98f) return s.bad == 0 && s.miss == 0 ? 'S' : 'A';
        if (ratio >= 0.9f) return 'A';
        if (ratio >= 0.8f) return 'B';
        if (ratio >= 0.7f) return 'C';
        if (ratio >= 0.6f) return 'D';
    }
    // With no judgements, or with a ratio under 0.6, the letter falls back to D for a cleared
    // stage and F otherwise.
    return s.result == PlayResult::cleared ? 'D' : 'F';
}

bool PlaySession::take_cue() {
    const bool was = cue;
    cue = false;
    return was;
}

bool PlaySession::stage_over() const {
    if (!settings.demo) return over;
    // A demo ends after 51 seconds of ticks (12240), or, when a coin state is set, once
    // coins_per_credit is 0 or coins is not 0.
    if (tick_count / 240 >= 51) return true;
    if (settings.coins == nullptr) return false;
    return settings.coins->coins_per_credit == 0 || settings.coins->coins != 0;
}

}  // namespace kro
