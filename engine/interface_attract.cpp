// The attract sequence's and the help screen's entry points, and the game state the host resets
// and reads around them.

#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "engine/interface_arguments.h"

namespace kro {

namespace {

// A screen whose document is missing is built from an empty one and draws no animation.
const BgaDocument& document_or_empty(const std::optional<BgaDocument>& slot) {
    // A function-local static lives for the rest of the program, so the reference handed to a
    // sequence's start stays valid however long that sequence keeps it.
    static const BgaDocument empty;
    return slot ? *slot : empty;
}

}  // namespace

// Both slots are always reloaded, and a refused document leaves its slot empty. The result is 1
// only when both documents parse. If either is refused, no asset at all is requested and the
// sequence's earlier players are already gone.
int32_t attract_load(const char* logo, int32_t logo_length, const char* title, int32_t title_length) {
    Engine* engine = current_engine();
    if (engine == nullptr) return 0;
    // The sequence's players point into the documents about to be replaced.
    engine->attract.reset();
    load_document(engine->attract_logo_document, bytes_of(logo, logo_length));
    load_document(engine->attract_title_document, bytes_of(title, title_length));
    if (!engine->attract_logo_document || !engine->attract_title_document) return 0;
    request_play_assets(engine->assets, *engine->attract_logo_document);
    request_play_assets(engine->assets, *engine->attract_title_document);
    // Besides the two documents' own assets, three named textures are requested for the sequence.
    for (const char* name : {"intro", "white", "hfont1"}) request_texture(engine->assets, "", name);
    return 1;
}

// Any play session and evaluation are dropped first, so the attract sequence is the only screen
// started here. A missing document does not stop the start: the shared empty document stands in
// for it.
void attract_start(double now) {
    Engine* engine = current_engine();
    if (engine == nullptr) return;
    engine->play_session.reset();
    engine->evaluation.reset();
    engine->attract.reset();
    engine->attract.emplace().start(document_or_empty(engine->attract_logo_document),
                                    document_or_empty(engine->attract_title_document), engine->assets,
                                    &engine->coins, engine->machine_settings);
    restart_clock(engine->clock, now);
}

// Result codes are shifted up by one so that 0 can mean no result. A code of 0 from the sequence
// returns 1, and a code of 2 returns 3.
int32_t attract_take_result() {
    Engine* engine = current_engine();
    if (engine == nullptr || !engine->attract) return 0;
    const std::optional<int32_t> code = engine->attract->take_result();
    return code ? *code + 1 : 0;
}

// Both this and attract_players answer 0 when no sequence exists, the same as a real value of 0.
int32_t attract_demo_index() {
    const Engine* engine = current_engine();
    return engine != nullptr && engine->attract ? engine->attract->demo_index : 0;
}

int32_t attract_players() {
    const Engine* engine = current_engine();
    return engine != nullptr && engine->attract ? engine->attract->players() : 0;
}

// attract->reset() is the sequence's own reset, so the object stays engaged, unlike
// attract.reset() in attract_start. Only the play session ends here: the evaluation, select and
// help screens are left as they are.
void stop_play(double now) {
    Engine* engine = current_engine();
    if (engine == nullptr) return;
    engine->play_session.reset();
    if (engine->attract) engine->attract->reset();
    restart_clock(engine->clock, now);
}

// Ends a whole game: the session, evaluation, select and help screens are destroyed, and the
// attract sequence survives but is reset.
void stop_game(double now) {
    Engine* engine = current_engine();
    if (engine == nullptr) return;
    engine->play_session.reset();
    engine->evaluation.reset();
    engine->select.reset();
    engine->help.reset();
    if (engine->attract) engine->attract->reset();
    restart_clock(engine->clock, now);
}

// The help screen takes its player count from play_state, which reset_play_state sets.
void help_start(double now) {
    Engine* engine = current_engine();
    if (engine == nullptr) return;
    engine->play_session.reset();
    engine->evaluation.reset();
    engine->help.reset();
    engine->help.emplace().start(document_or_empty(engine->help_document), engine->assets, &engine->coins,
                                 engine->play_state.players);
    restart_clock(engine->clock, now);
}

// The result is 1 only while a help screen exists and has reached help_done_state.
int32_t help_done() {
    const Engine* engine = current_engine();
    return engine != nullptr && engine->help && engine->help->state == help_done_state ? 1 : 0;
}

// The whole play state is replaced, so the stage count that select_start raises and every chosen
// option are discarded along with the old player count.
void reset_play_state(int32_t players) {
    Engine* engine = current_engine();
    if (engine == nullptr) return;
    engine->play_state = PlayState{};
    engine->play_state.players = players;
}

int32_t play_state_stage() {
    const Engine* engine = current_engine();
    return engine != nullptr ? engine->play_state.stage : 0;
}

}  // namespace kro
