// Building a play session: rows for the play style, arrow modifiers, textures and the clock.

#include <algorithm>
#include <limits>

#include "play/arrow_modifiers.h"
#include "play/play_session.h"
#include "play/stage_timing.h"

namespace kro {

namespace {

// Slots 2..7 of arrow_textures take these six names in order, since start() stores name i at
// first_arrow_slot + i.
constexpr const char* arrow_names[6] = {"arrow01", "arrow02", "arrow03", "arrow04", "arrow05", "arrow06"};
constexpr int32_t first_arrow_slot = 2;
constexpr uint32_t turn_select_bits = 0x7F00;

// A word asks for the turn of its pad only when the turn is its one bit among 0x7F00.
bool asks_for_turn(uint32_t options) { return (options & turn_select_bits) == option_turn; }

// Gives back the found texture when it is loaded. Otherwise it adds the name to `missing` when a
// list is given, and returns whatever was found, even unloaded, or a default Texture when nothing
// was found.
Texture texture_or_missing(const AssetLibrary& library, const char* name, std::vector<std::string>* missing) {
    const std::optional<Texture> found = find_texture(library, "", name);
    if (found && texture_loaded(*found)) return *found;
    if (missing) missing->emplace_back(name);
    return found.value_or(Texture{});
}

}  // namespace

// Requests the same textures, sprite sheet and BGA assets that start() later looks up by name.
void request_play_assets(AssetLibrary& library, const BgaDocument& document) {
    for (const char* name : arrow_names) request_texture(library, "", name);
    request_sprite(library, "", "gamescr.spr");
    for (const char* name : {"level", "dec2", "dec4", "white"}) request_texture(library, "", name);
    request_bga_assets(document, library);
}

void PlaySession::start(Chart&& stage_chart, const BgaDocument& song, const BgaDocument& game_view,
                        const AssetLibrary& library, const PlaySettings& stage_settings) {
    chart = std::move(stage_chart);
    // The caller's moved-from chart is reset to an empty Chart, so it holds no leftover steps.
    stage_chart = Chart{};
    song_document = song;
    game_view_document = game_view;
    settings = stage_settings;

    // Room for many frames' presses: the queue is emptied in place, so ticks do not allocate.
    input_queue.clear();
    input_queue.reserve(64);
    // apply_modifiers builds its own generator from this same seed, so equal seeds give the same
    // arrow shuffle whatever `random` is used for.
    random.seed(settings.seed);
    const int32_t stage_as_passed = settings.stage;
    // Stage is held to 1..5, life_row to 0..19 and stage_break to 0..4.
    settings.stage = std::clamp(settings.stage, 1, 5);
    settings.life_row = std::clamp(settings.life_row, 0, 19);
    settings.stage_break = std::clamp(settings.stage_break, 0, 4);
    versus = (settings.options_2 & option_versus) != 0;

    // Game totals are reset only when the passed stage is below 2. Versus points go back to 50
    // each on every stage. shown_rating copies the rating, which is 500 just after a reset.
    if (settings.totals) {
        if (stage_as_passed < 2) settings.totals->start_game();
        settings.totals->versus_points = {start_versus_points, start_versus_points};
        shown_rating = settings.totals->rating;
    }

    rows.clear();
    rows.reserve(chart.steps.size());
    note_rows = {0, 0};
    active = {false, false};
    // Double play packs both pads into player 1's mask, left in bits 0..4 and right shifted by 5.
    // For example, left 0b00011 and right 0b00001 give 35. Player 2 alone gets the left pad in
    // slot 1, and versus gives both players the left pad.
    for (const ChartStep& step : chart.steps) {
        ChartRow r;
        r.row = step.row;
        r.time_s = step.time_s;
        if (settings.double_play) {
            r.mask = {static_cast<uint16_t>(step.left | step.right << 5), 0};
        } else if (settings.player2_alone) {
            r.mask = {0, step.left};
        } else if (versus) {
            r.mask = {step.left, step.left};
        } else {
            r.mask = {step.left, step.right};
        }
        // note_rows counts a player's rows with any arrow, before modifiers. A player with none
        // stays inactive and is marked not_playing further down.
        for (int p = 0; p < 2; ++p) {
            if (r.mask[p] == 0) continue;
            note_rows[p] += 1;
            active[p] = true;
        }
        rows.push_back(r);
    }

    // Must run after the loop: apply_modifiers reads `active` to decide whether the copy modes
    // apply.
    apply_modifiers();

    missing_assets.clear();
    all_arrows_present = true;
    // all_arrows_present turns false if any of the six arrow textures is unloaded, and each
    // missing name is listed.
    for (int i = 0; i < 6; ++i) {
        const Texture texture = texture_or_missing(library, arrow_names[i], &missing_assets);
        arrow_textures[first_arrow_slot + i] = texture;
        if (!texture_loaded(texture)) all_arrows_present = false;
    }
    song_player = build_bga(song_document, library, missing_assets);
    game_view_player = build_bga(game_view_document, library, missing_assets);
    screen_sprites = build_screen_sprites(library);
    dec4 = texture_or_missing(library, "dec4", &missing_assets);
    dec2 = texture_or_missing(library, "dec2", &missing_assets);
    // No list is passed, so a missing "white" texture is not reported.
    white = texture_or_missing(library, "white", nullptr);
    sprites = resolve_game_screen_sprites(library);
    if (find_sprite(library, "", "gamescr.spr") == nullptr) missing_assets.emplace_back("gamescr.spr");

    for (int p = 0; p < 2; ++p) {
        if (!active[p]) players[p].result = PlayResult::not_playing;
    }

    // Counted after the modifiers, over rows where either player has an arrow.
    int32_t rows_with_arrows = 0;
    for (const ChartRow& r : rows) {
        if (r.mask[0] != 0 || r.mask[1] != 0) rows_with_arrows += 1;
    }
    const bool dancer_mode = (settings.options_2 & option_dancer_mode) != 0;
    // With 100 such rows, difficulty 0 gives 50 in dancer mode and 60 otherwise. Difficulty 1
    // gives 33 or 50, and any other value gives 20 or 0.
    switch (settings.difficulty) {
    case 0: danger_row_threshold = dancer_mode ? rows_with_arrows / 2 : rows_with_arrows * 3 / 5; break;
    case 1: danger_row_threshold = dancer_mode ? rows_with_arrows / 3 : rows_with_arrows / 2; break;
    default: danger_row_threshold = dancer_mode ? rows_with_arrows / 5 : 0; break;
    }

    // Runs last because it scans the rows as the modifiers left them.
    setup_timing();
}

void PlaySession::apply_modifiers() {
    const uint32_t a = settings.options_1;
    const uint32_t b = settings.options_2;
    std::mt19937 generator(settings.seed);
    const bool both_playing = !settings.double_play && active[0] && active[1];
    const bool random_1 = (a & option_random) != 0;
    const bool random_2 = (b & option_random) != 0;

    for (ChartRow& r : rows) {
        // In double play the packed mask is split back into its two 5-bit pads. Otherwise low and
        // high are the two players' masks.
        uint16_t low = settings.double_play ? static_cast<uint16_t>(r.mask[0] & 0x1F) : r.mask[0];
        uint16_t high = settings.double_play ? static_cast<uint16_t>(r.mask[0] >> 5 & 0x1F) : r.mask[1];

        // Copy modes need two single-pad players, and either player's word enables them. Mirror
        // copy wins over copy, and both read `low` before it is randomised.
        if (both_playing) {
            if ((a | b) & option_mirror_copy) {
                high = mirror_pad(low);
            } else if ((a | b) & option_copy) {
                high = low;
            }
        }
        // `low` is shuffled first, so its draws from the generator come before those for `high`.
        if (random_1 && low != 0) low = random_pad(low, generator);

        // Turn 1 turns the low pad when player 1's word asks; turn 2 follows for the high pad.
        const auto turn_1 = [&] {
            if (!asks_for_turn(a)) return false;
            low = turn_pad(low);
            return true;
        };
        const auto turn_2 = [&] {
            if (asks_for_turn(b)) high = turn_pad(high);
        };
        // With both randoms set, turns happen only on rows where `high` has arrows, and turn 2
        // only when turn 1 applied. With only random 1, just the high pad can turn.
        if (random_1 && random_2) {
            if (high != 0) {
                high = random_pad(high, generator);
                if (turn_1()) turn_2();
            }
        } else if (random_1) {
            turn_2();
        } else if (random_2) {
            if (high != 0) high = random_pad(high, generator);
            if (turn_1()) turn_2();
        } else {
            turn_1();
            turn_2();
        }

        // Repacked as in start(): `high` goes in bits 5..9. In double play add_double_turn works
        // on the packed word when either option word asks for it.
        uint16_t both = static_cast<uint16_t>(low | high << 5);
        if (settings.double_play) {
            if ((a | b) & option_double_turn) both = add_double_turn(both);
            r.mask = {both, 0};
        } else {
            r.mask = {low, high};
        }
    }
}

void PlaySession::setup_timing() {
    const std::optional<StageTiming> timing = stage_timing(chart, settings.difficulty);
    // When stage_timing refuses, timing_ok is false and the defaults of StageTiming{} are used,
    // such as bpm 0 and one tick per row.
    timing_ok = timing.has_value();
    const StageTiming t = timing.value_or(StageTiming{});
    bpm = t.bpm;
    rows_per_beat = t.rows_per_beat;
    ticks_per_row = t.ticks_per_row;
    start_tick = t.start_tick;
    offset_ticks = t.offset_ticks;
    window_low = t.window_low;
    window_high = t.window_high;
    // Each player scrolls by their own option word.
    pixels_per_row = {kro::pixels_per_row(settings.options_1, chart.rows_per_beat),
                      kro::pixels_per_row(settings.options_2, chart.rows_per_beat)};

    last_note_row = 0;
    // Only rows with arrows lower first_note_row, and with none it ends up 0. last_note_row takes
    // every row, empty or not.
    first_note_row = std::numeric_limits<int32_t>::max();
    for (const ChartRow& r : rows) {
        last_note_row = std::max(last_note_row, r.row);
        if (r.mask[0] != 0 || r.mask[1] != 0) first_note_row = std::min(first_note_row, r.row);
    }
    if (first_note_row == std::numeric_limits<int32_t>::max()) first_note_row = 0;

    // Maps a row number to its index in `rows`, with -1 where no row has that number. Rows 0, 4
    // and 8 give 9 entries with entry 4 = 1. Negative numbers are skipped, and for a repeated
    // number the later row wins.
    row_index.assign(static_cast<size_t>(last_note_row) + 1, -1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t number = rows[i].row;
        if (number >= 0 && number <= last_note_row) row_index[static_cast<size_t>(number)] = static_cast<int32_t>(i);
    }
}

}  // namespace kro
