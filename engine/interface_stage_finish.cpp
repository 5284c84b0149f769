// Closing a finished stage into its evaluation.

#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "play/stage_finish.h"

namespace kro {

int32_t finish_stage(double now) {
    Engine* engine = current_engine();
    if (engine == nullptr || !engine->play_session) return 0;
    const PlaySession& session = *engine->play_session;
    FinishedStage stage;
    for (int32_t p = 0; p < 2; ++p) {
        stage.taking_part[p] = session.active[p];
        stage.players[p] = session.players[p];
        stage.grade_letters[p] = session.grade_letter(p);
    }
    stage.versus = session.versus;

    const StageFinish finish = finish_stage_results(stage, engine->machine_settings, engine->play_state, engine->totals);
    engine->session_over = finish.session_over;
    if (!finish.evaluation) return 0;
    // The session stays engaged beneath the evaluation: its game view is drawn while that fades.
    engine->evaluation.reset();
    engine->evaluation = start_evaluation(finish.results, engine->assets, finish.evaluation_game_over, stage.versus,
                                          finish.evaluation_hidden);
    restart_clock(engine->clock, now);
    return 1;
}

}  // namespace kro
