/*
 * Turns a finished stage into one StageResult per player and decides whether the game goes on.
 * Players not taking part keep a default record, with played false and grade F. If nobody taking
 * part cleared, the game ends with no evaluation and the totals untouched. In versus play the
 * stage counts are added to the game sums and the versus points to points_total, and the record
 * then shows those sums instead of the stage's own figures. The grade rank then goes into the
 * state, and is_last_stage decides, which can also set the extra-stage flag.
 */
#include "play/stage_finish.h"

#include <cstddef>

#include "play/stage_end.h"

namespace kro {
namespace {

// The five grade counts and the maximum combo, from a stage's player or a game's sums.
template <typename Counts>
void copy_counts(StageResult& result, const Counts& counts) {
    result.perfect = counts.perfect;
    result.great = counts.great;
    result.good = counts.good;
    result.bad = counts.bad;
    result.miss = counts.miss;
    result.max_combo = counts.max_combo;
}

}  // namespace

StageFinish finish_stage_results(const FinishedStage& stage, const MachineSettings& settings, PlayState& state,
                                 SessionTotals& totals) {
    StageFinish finish;
    // A player not taking part keeps rank 0, which is_last_stage ignores because that player's bit
    // is missing from played_mask.
    std::array<int32_t, 2> ranks{};
    int32_t played_mask = 0;
    bool anyone_cleared = false;
    for (size_t p = 0; p < 2; ++p) {
        if (!stage.taking_part[p]) continue;
        const PlayerState& player = stage.players[p];
        StageResult& result = finish.results[p];
        result.played = true;
        copy_counts(result, player);
        result.score = player.score;
        result.grade_letter = stage.grade_letters[p];
        ranks[p] = grade_rank(result.grade_letter);
        played_mask |= 1 << p;
        anyone_cleared = anyone_cleared || player.result == PlayResult::cleared;
    }
    if (!anyone_cleared) {
        finish.session_over = true;
        return finish;
    }

    if (stage.versus) {
        for (size_t p = 0; p < 2; ++p) {
            if (!stage.taking_part[p]) continue;
            const PlayerState& player = stage.players[p];
            PlayerSums& sums = totals.sums[p];
            sums.perfect += player.perfect;
            sums.great += player.great;
            sums.good += player.good;
            sums.bad += player.bad;
            sums.miss += player.miss;
            sums.max_combo += player.max_combo;
            totals.points_total[p] += totals.versus_points[p];
            StageResult& result = finish.results[p];
            copy_counts(result, sums);
            result.score = totals.points_total[p];
        }
    }

    // Player 2's rank is recorded when player 2 took part, otherwise player 1's.
    state.grade_rank = stage.taking_part[1] ? ranks[1] : ranks[0];
    const int32_t battle_stages = settings.values[setting_battle_stage_number];
    const bool last = is_last_stage(settings.values[setting_game_mode], settings.values[setting_stage_number], state,
                                    ranks[0], ranks[1], played_mask, battle_stages);
    // Cleared after is_last_stage, so an extra stage it granted is dropped when the game ends
    // anyway.
    if (last) state.extra_stage = 0;
    finish.session_over = last;
    finish.evaluation = true;
    // Versus play before its last battle stage always continues, with the evaluation hidden.
    // Otherwise evaluation_game_over follows session_over.
    if (stage.versus && state.stage < battle_stages) {
        finish.session_over = false;
        finish.evaluation_hidden = true;
    } else {
        finish.evaluation_game_over = finish.session_over;
    }
    return finish;
}

}  // namespace kro
