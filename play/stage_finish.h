#pragma once
// Closing a finished stage: one result record per player, the session totals of versus play, and
// whether the game goes on.

#include <array>
#include <cstdint>

#include "engine/core/machine_settings.h"
#include "play/play_state.h"
#include "play/player_state.h"
#include "play/session_totals.h"
#include "play/stage_result.h"

namespace kro {

// What the finished session hands over, per player.
struct FinishedStage {
    std::array<bool, 2> taking_part{};
    std::array<PlayerState, 2> players{};
    std::array<char, 2> grade_letters{'F', 'F'};
    bool versus = false;
};

struct StageFinish {
    bool evaluation = false;    // an evaluation screen starts
    bool session_over = true;   // the game ends after this stage
    bool evaluation_game_over = false;
    bool evaluation_hidden = false;  // versus play before its last battle stage: already finished
    std::array<StageResult, 2> results{};
};

// Builds the records, keeps the versus sums in the totals, records the last stage's grade rank
// and decides with is_last_stage. No evaluation when nobody taking part cleared the stage.
StageFinish finish_stage_results(const FinishedStage& stage, const MachineSettings& settings, PlayState& state,
                                 SessionTotals& totals);

}  // namespace kro
