// The play screen: background or dancer stage, danger and ending animations, targets, scrolling
// arrows, judgements, scores, life bars, option icons, stage label or versus meter, the coin
// overlay and the demo marks.

#include <algorithm>
#include <cmath>

#include "dancer/dancer.h"
#include "play/play_screen_tables.h"
#include "play/score_digits.h"
#include "play/stage_timing.h"

namespace kro {
namespace {

// Arrow cells are 70 pixels apart but only 69 are drawn, leaving a one-texel gap between
// neighbouring cells.
constexpr float arrow_size = 69.0f;
constexpr float arrow_cell = 70.0f;
constexpr float targets_y = 32.0f;
constexpr uint32_t lane_bits_single = 5;
constexpr uint32_t lane_bits_double = 10;

// std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float round_away(float v) { return std::round(v); }

// Cell c of an arrow texture: three 70 x 70 cells per row, 69 x 69 texels used.
QuadRect arrow_source(int32_t cell) {
    // Cell 4, for example, gives the rectangle 70,70 to 139,139.
    const float x0 = static_cast<float>(cell % 3) * arrow_cell;
    const float y0 = static_cast<float>(cell / 3) * arrow_cell;
    return QuadRect{x0, y0, x0 + arrow_size, y0 + arrow_size};
}

// The first sprite of a player's five judgement words (Miss, Bad, Good, Great, Perfect).
int32_t judgement_word_base(bool double_play, int32_t player) {
    // Double play has one shared set of words starting at 37; in single play player 1 uses 47 and
    // player 2 uses 42.
    if (double_play) return 37;
    return player == 0 ? 47 : 42;
}

// A grade's word among the five; -1 for a row not judged.
int32_t judgement_word_offset(Grade grade) {
    switch (grade) {
    case Grade::miss: return 0;
    case Grade::bad: return 1;
    case Grade::good: return 2;
    case Grade::great: return 3;
    case Grade::perfect: return 4;
    case Grade::none: break;
    }
    return -1;
}

}  // namespace

float PlaySession::lane_x(int32_t p, int32_t lane) const {
    // In double play the player is ignored and lane runs 0..9; otherwise lane is 0..4 within the
    // player's own table.
    if (settings.double_play) return double_lane_x[static_cast<size_t>(lane)];
    return single_lane_x[static_cast<size_t>(p)][static_cast<size_t>(lane)];
}

void PlaySession::draw_arrow_image(DrawList& list, int32_t slot, int32_t cell, float x, float y, float w, float h,
                                   int32_t orientation, const Rgba& colour) const {
    const Texture& texture = arrow_textures[static_cast<size_t>(slot)];
    // A slot whose texture did not load is skipped silently.
    if (!texture_loaded(texture)) return;
    add_quad(list, texture, x, y, w, h, arrow_source(cell), identity_transform, colour, orientation);
}

void PlaySession::draw(DrawList& list, double fraction) {
    // Time in seconds from the 240 Hz tick count plus the fraction between ticks.
    const double time = (static_cast<double>(tick_count) + fraction) / 240.0;
    // Once the fade has started, or the session is hidden, the play field is no longer drawn, but
    // endings and overlays still are.
    if (!fade_started && !hidden) {
        draw_background(list, time);
        // True only when at least one player is active and every active player is in danger; the
        // view time then loops through 840..1139.
        const bool all_in_danger = (active[0] || active[1]) && (!active[0] || players[0].danger) &&
                                   (!active[1] || players[1].danger);
        if (all_in_danger) draw_game_view(list, static_cast<float>(840 + all_in_danger_frames % 300), 1.0f);
        draw_receptors(list);
        draw_arrows(list, time);
        for (int32_t p = 0; p < 2; ++p) {
            if (active[static_cast<size_t>(p)]) draw_judgement(list, p);
        }
        if (!settings.demo) {
            for (int32_t p = 0; p < 2; ++p) {
                if (active[static_cast<size_t>(p)]) draw_score(list, p);
            }
        }
        // Versus replaces life bars and the stage label with its meter; draw_versus draws the
        // option icons itself.
        if (versus) {
            draw_versus(list);
        } else {
            for (int32_t p = 0; p < 2; ++p) {
                if (!active[static_cast<size_t>(p)]) continue;
                draw_life_bar(list, p);
                draw_option_icons(list, p);
            }
            if (!settings.demo) draw_stage_label(list);
        }
    }

    const auto display = static_cast<float>(ending_display);
    switch (ending) {
    case Ending::everyone_out:
        // The ending views play from different times of the game view: everyone_out starts at
        // display + 600 at full alpha and then moves to display + 240 with ending_alpha.
        if (ending_phase == 0) {
            draw_game_view(list, display + 600.0f, 1.0f);
        } else {
            draw_game_view(list, display + 240.0f, ending_alpha);
        }
        break;
    case Ending::failed_at_end: draw_game_view(list, display, ending_alpha); break;
    case Ending::cleared: draw_game_view(list, display, 1.0f); break;
    case Ending::none: break;
    }

    if (!hidden && settings.coins != nullptr) {
        const bool player1 = active[0] && !settings.demo;
        // In double play the single player uses both pads, so only player 1's side of the overlay
        // is active; in demo neither is.
        const bool player2 = active[1] && !settings.double_play && !settings.demo;
        screen_sprites.draw_overlay(list, *settings.coins, settings.demo ? OverlayScreen::demo_play : OverlayScreen::play,
                                    player1, player2, settings.double_play, frame_counter, overlay_default_font);
    }
    if (settings.demo) {
        // The demo marks alternate between bright and dim on each draw call, so their blink rate
        // follows the draw rate, not the tick rate.
        const Rgba mark = draw_count % 2 == 0 ? Rgba{1.0f, 1.0f, 0.3f, 1.0f} : Rgba{0.3f, 0.3f, 0.0f, 0.3f};
        draw_listed_sprite(list, sprites, 14, 0.0f, 0.0f, mark);
        draw_listed_sprite(list, sprites, 15, 0.0f, 0.0f, mark);
    }
    ++draw_count;
}

void PlaySession::draw_game_view(DrawList& list, float time, float alpha) const {
    game_view_player.draw(list, time, alpha);
}

void PlaySession::draw_background(DrawList& list, double time) const {
    if (dancer_shown()) {
        settings.dancer->draw_stage(list, lights.levels());
        return;
    }
    // The song animation runs in 60 Hz frames, shifted by strt * 0.6 and clamped at zero: 2 s with
    // strt 100 gives 120 - 60 = 60.
    const double song_time = std::max(0.0, time * 60.0 - static_cast<double>(song_document.strt) * 0.6);
    song_player.draw(list, static_cast<float>(song_time), 1.0f);
}

void PlaySession::draw_receptors(DrawList& list) const {
    // The centre lane of each pad is drawn first, then the others; the second loop then puts every
    // flash overlay above all targets.
    static constexpr std::array<int32_t, 10> lane_order{2, 0, 1, 4, 3, 7, 5, 6, 9, 8};
    const size_t lanes = settings.double_play ? 10 : 5;
    const Rgba white{1.0f, 1.0f, 1.0f, 1.0f};
    for (int32_t p = 0; p < 2; ++p) {
        if (!active[static_cast<size_t>(p)]) continue;
        const auto& flashes = drawn_lane_flash[static_cast<size_t>(p)];
        for (size_t i = 0; i < lanes; ++i) {
            const int32_t lane = lane_order[i];
            const LaneFlash& flash = flashes[static_cast<size_t>(lane)];
            const bool centre = lane % 5 == 2;
            const int32_t slot = centre ? 7 : 3;
            // Centre targets use slot 7 and the others slot 3, each moving to the next cell while
            // beat_flash is positive.
            const int32_t cell = (centre ? 6 : 2) + (beat_flash > 0 ? 1 : 0);
            const int32_t orientation = lane_orientation[static_cast<size_t>(lane % 5)];
            const float x = lane_x(p, lane);
            if (flash.state == LaneFlashState::none) {
                draw_arrow_image(list, slot, cell, x, targets_y, arrow_size, arrow_size, orientation, white);
                continue;
            }
            const auto& curve = flash.state == LaneFlashState::hit ? hit_curve : press_curve;
            const float s = curve[static_cast<size_t>(std::clamp(flash.frames, 0, 15))];
            const float size = round_away(arrow_size * s);
            // The flash scales about the target centre (x + 34, 66): at scale 1.278571 the size is
            // 88 and the left edge moves 9.47 pixels left before rounding.
            draw_arrow_image(list, slot, cell, round_away(x + 34.0f - 34.0f * s), round_away(66.0f - 34.0f * s), size,
                             size, orientation, white);
        }
        for (size_t i = 0; i < lanes; ++i) {
            const int32_t lane = lane_order[i];
            const LaneFlash& flash = flashes[static_cast<size_t>(lane)];
            if (flash.state == LaneFlashState::none) continue;
            const ArrowCell image = flash_overlay_cell(flash.state, lane % 5 == 2, std::clamp(flash.frames, 0, 15));
            draw_arrow_image(list, image.slot, image.cell, lane_x(p, lane), targets_y, arrow_size, arrow_size,
                             lane_orientation[static_cast<size_t>(lane % 5)], white);
        }
    }
}

void PlaySession::draw_arrows(DrawList& list, double time) const {
    // Chart position in elapsed units since row 0, as the clock counts it.
    const double elapsed = (time * 240.0 - 240.0 - offset_ticks - start_tick) * static_cast<double>(bpm) *
                           rows_per_beat;
    // The animation step runs through six images per beat; phase is negative before the start.
    const uint32_t k = (static_cast<uint32_t>(phase) + 3u) % 6u;
    const uint32_t lane_bits = settings.double_play ? lane_bits_double : lane_bits_single;
    for (int32_t p = 0; p < 2; ++p) {
        const auto player = static_cast<size_t>(p);
        const uint32_t options = p == 0 ? settings.options_1 : settings.options_2;
        const auto px = static_cast<double>(pixels_per_row[player]);
        // Each row is tested against the visible band, so the cost grows with the whole chart.
        for (const ChartRow& r : rows) {
            const uint16_t mask = r.mask[player];
            if (mask == 0) continue;
            const Grade grade = r.grade[player];
            // Rows judged perfect or great disappear; good, bad and missed arrows keep scrolling.
            if (grade == Grade::perfect || grade == Grade::great) continue;
            if ((options & option_first_row_only) != 0 && r.row != first_note_row) continue;
            // A row's y is its chart position in pixels minus the scrolled distance, plus 35.
            const double y = static_cast<double>(r.row) * px - elapsed * px / elapsed_units_per_beat + 35.0;
            // The negated test also drops a NaN y, which fails both comparisons.
            if (!(y > -64.0 && y < 480.0)) continue;
            float alpha = 1.0f;
            // Above y = 228 the alpha falls by 0.01 per pixel: y = 178 gives 0.5, and from y = 128
            // upwards the arrow is invisible.
            if ((options & option_fade) != 0 && y < 228.0) alpha = std::max(0.0f, 1.0f - static_cast<float>((228.0 - y) * 0.01));
            const Rgba colour{1.0f, 1.0f, 1.0f, alpha};
            for (uint32_t lane = 0; lane < lane_bits; ++lane) {
                // In double play bits 5..9 continue into the second pad's lanes through lane_x.
                if ((mask & (1u << lane)) == 0) continue;
                const auto in_pad = static_cast<int32_t>(lane % 5);
                const ArrowCell image = scrolling_arrow_cell(in_pad, k);
                draw_arrow_image(list, image.slot, image.cell, lane_x(p, static_cast<int32_t>(lane)),
                                 static_cast<float>(y), arrow_size, arrow_size,
                                 lane_orientation[static_cast<size_t>(in_pad)], colour);
            }
        }
    }
}

void PlaySession::draw_sprite_scaled(DrawList& list, int32_t sprite, float scale, float y_offset,
                                     const Rgba& colour) const {
    const ScreenSprite* s = listed_sprite(sprites, sprite);
    if (s == nullptr || !texture_loaded(s->texture)) return;
    // The sprite scales about its centre, using floored half sizes: w = 100 at scale 1.6 moves x
    // by 50 - 80 = -30 and draws 160 wide.
    const float hw = std::floor(s->w / 2.0f);
    const float hh = std::floor(s->h / 2.0f);
    add_rect_quad(list, s->texture, round_away(s->x + hw - hw * scale), round_away(s->y + hh - hh * scale) + y_offset,
                  round_away(s->w * scale), round_away(s->h * scale), sprite_source(*s), colour);
}

void PlaySession::draw_judgement(DrawList& list, int32_t p) const {
    const JudgementDisplay& shown = drawn_judgement[static_cast<size_t>(p)];
    if (!shown.active) return;
    const int32_t word = judgement_word_offset(shown.grade);
    if (word < 0) return;
    // Frames past 19 hold the last scale; bad and miss use the bounce curve, the other grades the
    // shrink curve.
    const auto f = static_cast<size_t>(std::clamp(shown.frames, 0, 19));
    const bool poor = shown.grade == Grade::bad || shown.grade == Grade::miss;
    draw_sprite_scaled(list, judgement_word_base(settings.double_play, p) + word,
                       poor ? bounce_scale[f] : shrink_scale[f], 0.0f, Rgba{1.0f, 1.0f, 1.0f, 1.0f});

    // The combo shows only above 3 and only with "dec4" loaded; its alpha rises 0.1 per frame,
    // full at frame 10.
    if (shown.combo <= 3 || !texture_loaded(dec4)) return;
    const Rgba colour{1.0f, 1.0f, 1.0f, std::min(1.0f, static_cast<float>(f) * 0.1f)};
    // The combo follows the bounce curve as a vertical offset: at scale 1 the offset is 0, and at
    // 1.6 it is 64 - 102.4, rounded to -38.
    const float d = bounce_scale[f] * 64.0f;
    const int32_t label = settings.double_play ? 34 : (p == 0 ? 36 : 35);
    draw_listed_sprite(list, sprites, label, 0.0f, round_away(64.0f - d), colour);
    const float x = settings.double_play ? 246.0f : (p == 0 ? 86.0f : 406.0f);
    draw_digits(list, dec4, combo_digit_grid, zero_padded_number(shown.combo, 3).view(), x, round_away(318.0f - d),
                45.0f, 64.0f, 64.0f, colour);
}

void PlaySession::draw_score(DrawList& list, int32_t p) const {
    draw_player_score(list, sprites, dec2, p, players[static_cast<size_t>(p)].score, white_colour);
}

void PlaySession::draw_life_bar(DrawList& list, int32_t p) {
    const auto player = static_cast<size_t>(p);
    bool show_fill = true;
    if (settings.life_blink != nullptr) {
        int32_t& phase_of_bar = settings.life_blink->phase[player];
        // With a shared blink state the phase toggles on every draw, so the fill shows on
        // alternate draws and the phase carries into the next stage.
        phase_of_bar = phase_of_bar == 0 ? 1 : 0;
        show_fill = phase_of_bar == 1;  // the fill shows on every second draw
    }
    draw_listed_sprite(list, sprites, p == 0 ? 74 : 73, 0.0f, 0.0f, white_colour);
    if (!show_fill) return;
    const ScreenSprite* fill = listed_sprite(sprites, p == 0 ? 72 : 71);
    if (fill == nullptr || !texture_loaded(fill->texture)) return;
    // Six pixels per whole life point, with a minimum of 8: life 3.7 gives 18 + 2 = 20, while life
    // 1 or 0 gives 8.
    const float steps = 6.0f * std::floor(players[player].life);
    const float t = steps > 6.0f ? steps + 2.0f : 8.0f;
    const auto texture_w = static_cast<float>(fill->texture.width);
    if (p == 0) {
        // Player 1's bar fills from the right edge of its texture.
        add_rect_quad(list, fill->texture, fill->x + texture_w - t, fill->y, t, fill->h,
                      QuadRect{fill->source_x0 + texture_w - t, fill->source_y0, fill->source_x0 + texture_w,
                               fill->source_y1},
                      white_colour);
    } else {
        // Player 2's bar is anchored at the sprite's left edge and grows rightwards.
        add_rect_quad(list, fill->texture, fill->x, fill->y, t, fill->h,
                      QuadRect{fill->source_x0, fill->source_y0, texture_w + fill->source_x1 - t, fill->source_y1},
                      white_colour);
    }
}

void PlaySession::draw_option_icons(DrawList& list, int32_t p) const {
    const uint32_t options = p == 0 ? settings.options_1 : settings.options_2;
    const float x = p == 0 ? 4.0f : 600.0f;
    float y = 150.0f;
    // Each icon takes a 40-pixel slot downwards from y = 150, even an empty one (-1).
    auto icon = [&](int32_t sprite) {
        if (sprite >= 0) draw_listed_sprite_at(list, sprites, sprite, x, y);
        y += 40.0f;
    };
    // The double-turn icon sits alone at y = 80 and moves the stack up to start at 120.
    if ((options & option_double_turn) != 0) {
        draw_listed_sprite_at(list, sprites, 54, x, 80.0f);
        y = 120.0f;
    }
    if ((options & option_random) != 0) icon(55);
    if ((options & option_first_row_only) != 0) icon(56);
    // Player 2's dancer-mode slot stays empty: the sheet has the icon for player 1 only.
    if ((options & option_dancer_mode) != 0) icon(p == 0 ? 64 : -1);
    if ((options & option_speed_mask) != 0) icon(60);
    if ((options & option_turn) != 0) icon(62);
    if ((options & option_fade) != 0) icon(61);
    // When both copy options are set, only the copy icon shows.
    if ((options & option_copy) != 0) {
        icon(63);
    } else if ((options & option_mirror_copy) != 0) {
        icon(57);
    }
}

int32_t PlaySession::stage_label_sprite(int32_t final_stage) const {
    const int32_t stage = settings.stage;
    // Stages before the final count down from sprite 22 (stage 1 gives 22, stage 2 gives 21), the
    // final stage is 17, and any other stage has no label.
    if (stage >= 1 && stage < final_stage) return 23 - stage;
    if (stage == final_stage) return 17;
    return -1;
}

void PlaySession::draw_stage_label(DrawList& list) const {
    int32_t final_stage = settings.stage_number;
    // Dancer mode, read from player 2's options, overrides double play, which overrides the stage
    // count.
    if ((settings.options_2 & option_dancer_mode) != 0) {
        final_stage = 2;
    } else if (settings.double_play) {
        final_stage = 3;
    }
    const int32_t sprite = stage_label_sprite(final_stage);
    if (sprite >= 0) draw_listed_sprite(list, sprites, sprite, 0.0f, 0.0f, white_colour);
}

void PlaySession::draw_versus(DrawList& list) const {
    for (int32_t sprite : {69, 70, 67, 68, 65, 66}) draw_listed_sprite(list, sprites, sprite, 0.0f, 0.0f, white_colour);
    if (texture_loaded(white)) {
        const auto r = static_cast<float>(shown_rating);
        add_band(list, white, 320.0f, r - 180.0f, Rgba{1.0f, 0.0f, 0.0f, 0.6f}, Rgba{1.0f, 0.0f, 0.0f, 0.6f});
        // The integer division comes before the conversion, so beat_flash 12 gives 42 and
        // beat_flash 1 gives 3.
        const auto e = static_cast<float>(beat_flash * 84 / 24);
        const Rgba bright{1.0f, 1.0f, 1.0f, 1.0f};
        const Rgba dim{1.0f, 1.0f, 1.0f, 0.3f};
        add_band(list, white, r - 200.0f, r - 200.0f - e, bright, dim);
        add_band(list, white, r - 160.0f, r - 160.0f + e, bright, dim);
    }
    for (int32_t p = 0; p < 2; ++p) {
        if (active[static_cast<size_t>(p)]) draw_option_icons(list, p);
    }
    const int32_t sprite = stage_label_sprite(settings.battle_stage_number);
    const ScreenSprite* label = listed_sprite(sprites, sprite);
    if (label == nullptr) return;
    // The label is centred on rating - 180, taken from the shared totals when present and
    // otherwise from shown_rating.
    const int32_t rating = settings.totals != nullptr ? settings.totals->rating : shown_rating;
    const float x = static_cast<float>(rating - 180) - std::floor(label->w / 2.0f);
    draw_listed_sprite_at(list, sprites, sprite, x, label->y);
}

}  // namespace kro
