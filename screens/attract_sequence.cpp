#include "screens/attract_sequence.h"

#include <algorithm>

#include "screens/result_queue.h"

namespace kro {

namespace {

constexpr int32_t logo_fade_after = 364;     // the logo fades from its 365th step
constexpr int32_t logo_steps = 424;          // and gives way to the movie after its 425th
constexpr float logo_fade_step = 0.02f;
constexpr int32_t title_loop_start = 112;    // the title loops base + 112 .. base + 837
constexpr int32_t title_loop_end = 838;
constexpr int32_t title_second_half = 960;
constexpr int32_t title_fade_at = 600;       // without coins the fade starts at base + 600
constexpr float title_fade_step = 0.04f;
constexpr int32_t join_steps = 120;          // two seconds for the second player

}  // namespace

void AttractSequence::start(const BgaDocument& logo, const BgaDocument& title, const AssetLibrary& library,
                            CoinState* coin_state, const MachineSettings& settings) {
    *this = AttractSequence{};
    coins = coin_state;
    logo_player = build_bga(logo, library, missing_assets);
    title_player = build_bga(title, library, missing_assets);
    sprites = build_screen_sprites(library);
    intro = find_texture(library, "", "intro").value_or(Texture{});
    white = find_texture(library, "", "white").value_or(Texture{});
    glyphs = find_texture(library, "", "hfont1").value_or(Texture{});
    demo_sound = settings.values[setting_demo_sound] != 0;
}

void AttractSequence::tick() {
    const bool step = tick_count % 4 == 0;
    ++tick_count;
    if (!step) return;
    ++frame_counter;
    switch (state) {
    case attract_state_logo: logo_step(); return;
    case attract_state_movie: movie_step(); return;
    case attract_state_title: title_step(); return;
    default: return;
    }
}

void AttractSequence::press_start(int32_t player) {
    if (state != attract_state_title) return;
    if (player == 0) start_latch_1 = true;
    if (player == 1) start_latch_2 = true;
}

std::optional<int32_t> AttractSequence::take_result() { return take_oldest(results); }

void AttractSequence::reset() {
    state = attract_state_logo;
    logo_frames = 0;
    logo_alpha = 1.0f;
}

int32_t AttractSequence::players() const { return (joined_1 ? 1 : 0) | (joined_2 ? 2 : 0); }

void AttractSequence::logo_step() {
    ++logo_frames;
    if (logo_frames > logo_fade_after) logo_alpha = std::max(logo_alpha - logo_fade_step, 0.0f);
    const bool credit_possible = coins->coins_per_credit == 0 || coins->coins != 0;
    if (credit_possible) {
        enter_title();
        return;
    }
    if (logo_frames > logo_steps) {
        state = attract_state_movie;
        movie_frame = 0;
        logo_frames = 0;
        if (demo_sound) results.push_back(attract_result_movie);
    }
}

void AttractSequence::movie_step() {
    const bool credit_possible = coins->coins_per_credit == 0 || coins->coins > 0;
    if (!credit_possible) {
        // One movie frame every second step.
        if (logo_frames == 0) {
            logo_frames = 1;
            return;
        }
        logo_frames = 0;
        if (movie_frame < attract_last_movie_frame) {
            ++movie_frame;
            return;
        }
    }
    if (demo_sound) results.push_back(attract_result_title);
    enter_title();
}

void AttractSequence::enter_title() {
    const uint8_t old_toggle = title_toggle;
    title_toggle ^= 1;
    // The first visit after start shows the second half.
    title_base = old_toggle == 1 ? 0 : title_second_half;
    title_time = title_base + title_loop_start;
    title_alpha = 1.0f;
    drawn_alpha = 1.0f;
    fading = false;
    coins_seen = false;
    start_latch_1 = false;
    start_latch_2 = false;
    joined_1 = false;
    joined_2 = false;
    join_window = join_steps;
    state = attract_state_title;
}

void AttractSequence::start_game() {
    results.push_back(attract_result_start);
    state = attract_state_game;
}

void AttractSequence::title_step() {
    const int32_t price = coins->coins_per_credit;
    if (price == 0 || coins->coins > 0) coins_seen = true;

    if (price != 0 && coins->coins == 0 && !coins_seen) {
        if (title_time - title_base >= title_fade_at) {
            fading = true;
            start_latch_1 = false;
            start_latch_2 = false;
        }
        title_tail();  // start presses without coins are dropped there
        return;
    }

    auto can_pay = [this, price] { return price == 0 || coins->coins >= price; };
    auto pay = [this, price] {
        if (!coins->no_charge) coins->coins -= price;
    };
    // Both players draw on the same coins: when they do not cover a credit, no latch is looked at.
    if (!(price != 0 && coins->coins < price)) {
        if (start_latch_1 && !joined_1 && can_pay()) {
            pay();
            joined_1 = true;
            append_sound(sounds, start_sound_slot, start_sound_voice, false);
            start_latch_1 = false;
        }
        if (start_latch_2 && !joined_2 && can_pay()) {
            pay();
            joined_2 = true;
            append_sound(sounds, start_sound_slot, start_sound_voice, false);
            start_latch_2 = false;
        }
    }

    if (joined_1 && joined_2) {
        start_game();
        return;
    }
    if (joined_1 != joined_2) {
        const bool pressed_again = joined_1 ? start_latch_1 : start_latch_2;
        if (!can_pay() || pressed_again) {
            // The partner cannot join, or the joined player does not wait for one.
            if (pressed_again) append_sound(sounds, start_sound_slot, start_sound_voice, false);
            start_game();
            return;
        }
        // The join step itself counts: the window lasts 120 steps.
        if (--join_window < 1) {
            start_game();
            return;
        }
    }
    title_tail();
}

void AttractSequence::title_tail() {
    ++title_time;
    if (title_time - title_base >= title_loop_end) title_time = title_base + title_loop_start;
    start_latch_1 = false;
    start_latch_2 = false;
    if (!fading) return;
    drawn_alpha = title_alpha;
    title_alpha -= title_fade_step;
    if (title_alpha >= 0.0f) return;
    // A player who paid and joined while the title faded gets the game, not the demo.
    if (joined_1 || joined_2) {
        start_game();
        return;
    }
    demo_index = next_demo;
    next_demo = (next_demo + 1) % demo_count;
    results.push_back(attract_result_demo);
    state = attract_state_demo;
}

}  // namespace kro
