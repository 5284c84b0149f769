/*
 * Runs the audio calibration screen. Tap times are reduced to phases on the 600 ms beat, and once
 * twenty have arrived the last sixteen go to analyse_taps. start resets the taps, the verdict and
 * the action, and must come first. click accepts Set to 0 at any time, Repeat only after a round
 * has finished, and Save only when the round is also valid; the host reads the resulting action
 * and value. draw reads the same state every frame to show tap dots, progress, the result or a
 * warning, the saved value and the buttons, composing its lines in one reused string.
 */
#include "screens/calibration_screen.h"

#include <charconv>
#include <cmath>
#include <span>

#include "engine/ui/ui_kit.h"
#include "engine/ui/ui_palette.h"
#include "screens/calibration.h"
#include "screens/setup_text.h"
#include "screens/ui_rect_hit.h"

namespace kro {
namespace {

constexpr SetupText title_text{"Calibrate audio", "Calibrar audio"};
constexpr SetupText instruction_text{"Listen to the beat and press any key on each one",
                                     "Escucha el beat y presiona una tecla en cada uno"};
constexpr SetupText hint_text{"Use your ears, not your eyes", "Guíate por el oído, no por la vista"};
constexpr SetupText rhythm_text{"Get the rhythm", "Agarra el ritmo"};
constexpr SetupText use_it_text{"Press Save to use it", "Presiona Guardar para usarlo"};
constexpr SetupText uneven_text{"Taps too uneven", "Muy irregular"};
constexpr SetupText repeat_advice_text{"Press Repeat and try again", "Presiona Repetir e intenta otra vez"};
constexpr SetupText saved_text{"Saved now: ", "Guardado: "};
constexpr SetupText cancel_text{"Esc: cancel", "Esc: cancelar"};
constexpr SetupText set_zero_text{"Set to 0", "Poner en 0"};
constexpr SetupText repeat_text{"Repeat", "Repetir"};
constexpr SetupText save_text{"Save", "Guardar"};

constexpr Rgba result_colour{0.529f, 0.808f, 0.922f, 1.0f};
constexpr Rgba warning_colour{1.0f, 0.541f, 0.361f, 1.0f};

constexpr size_t taps_per_round = 20;
constexpr size_t warm_up_taps = 4;  // drawn, never analysed
// 20 taps minus 4 warm-up taps leaves 16 to analyse, and trimming leaves 12 of those.
constexpr size_t counted_taps = taps_per_round - warm_up_taps;

// The three buttons share one row at y 412. Repeat is only drawn and handled once a round has
// finished.
constexpr UiRect set_zero_button{32.0f, 412.0f, 150.0f, 36.0f};
constexpr UiRect repeat_button{245.0f, 412.0f, 150.0f, 36.0f};
constexpr UiRect save_button{458.0f, 412.0f, 150.0f, 36.0f};

// 24 characters hold any 64-bit size_t, which has at most 20 digits.
void append_number(std::string& out, size_t n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

}  // namespace

// The incoming value is the currently saved offset, shown on the "Saved now" line. Reserving text_
// here keeps composing lines in draw from usually allocating.
void CalibrationScreen::start(int32_t value, bool spanish, const Texture& atlas) {
    value_ = value;
    spanish_ = spanish;
    atlas_ = atlas;
    taps_.clear();
    taps_.reserve(taps_per_round);
    finished_ = false;
    valid_ = false;
    offset_ = 0;
    action_ = calibration_no_action;
    text_.reserve(64);
}

void CalibrationScreen::record_tap(double t) {
    // !(t >= 0.0) rejects negative times and NaN. Taps that arrive after a finished round are
    // dropped until Repeat is pressed.
    if (finished_ || !(t >= 0.0) || !std::isfinite(t)) return;
    // Only the phase within the beat is kept. For example, a tap at 1,835 ms is stored as 35 ms.
    taps_.push_back(std::fmod(t, click_period_ms));
    if (taps_.size() < taps_per_round) return;
    // subspan(4) skips the warm-up taps, so only taps 5 to 20 are analysed.
    const TapAnalysis analysis = analyse_taps(std::span<const double>(taps_).subspan(warm_up_taps));
    offset_ = analysis.offset;
    valid_ = analysis.valid;
    finished_ = true;
}

void CalibrationScreen::click(float x, float y) {
    // Set to 0 works before, during and after a round, and it does not look at the verdict.
    if (ui_rect_contains(set_zero_button, x, y)) {
        value_ = 0;
        action_ = calibration_use_value;
        return;
    }
    if (!finished_) return;
    if (ui_rect_contains(repeat_button, x, y)) {
        taps_.clear();  // the old offset and verdict stay until the next analysis
        finished_ = false;
    } else if (ui_rect_contains(save_button, x, y) && valid_) {
        value_ = offset_;
        action_ = calibration_use_value;
    }
}

void CalibrationScreen::draw(DrawList& list) {
    draw_atlas_sprite(list, atlas_, {0.0f, 0.0f, 640.0f, 480.0f}, ui_fill_dark);
    draw_ui_text(list, atlas_, 32.0f, 36.0f, 22.0f, title_text.in(spanish_), ui_text);
    draw_atlas_sprite(list, atlas_, {32.0f, 60.0f, 576.0f, 1.0f}, ui_border);
    draw_text_centered(list, atlas_, {0.0f, 84.0f, 640.0f, 18.0f}, 15.0f, instruction_text.in(spanish_), ui_text);
    draw_text_centered(list, atlas_, {0.0f, 110.0f, 640.0f, 16.0f}, 13.0f, hint_text.in(spanish_), ui_text_dim);

    const size_t tapped = taps_.size();
    for (size_t i = 0; i < taps_per_round; ++i) {
        // Twenty 20 px dots spaced 27 px apart span 533 px, so starting at 53.5 centres them on
        // the 640 px screen.
        const UiRect dot{53.5f + 27.0f * float(i), 150.0f, 20.0f, 20.0f};
        if (i < tapped) {
            // Warm-up taps are shown dim and counted taps blue, so the user can see which taps the
            // analysis will use.
            draw_rounded_rect(list, atlas_, dot, 3.0f, i < warm_up_taps ? ui_text_dim : ui_blue);
        } else {
            draw_framed_rect(list, atlas_, dot, 3.0f, ui_fill, ui_border);
        }
    }

    draw_framed_rect(list, atlas_, {120.0f, 194.0f, 400.0f, 124.0f}, 6.0f, ui_fill, ui_border);
    if (finished_ && valid_) {
        text_.clear();
        append_offset_text(text_, offset_);
        draw_text_centered(list, atlas_, {0.0f, 210.0f, 640.0f, 60.0f}, 44.0f, text_, result_colour);
        draw_text_centered(list, atlas_, {0.0f, 280.0f, 640.0f, 18.0f}, 13.0f, use_it_text.in(spanish_), ui_text_dim);
    } else if (finished_) {
        draw_text_centered(list, atlas_, {0.0f, 226.0f, 640.0f, 28.0f}, 18.0f, uneven_text.in(spanish_),
                           warning_colour);
        draw_text_centered(list, atlas_, {0.0f, 264.0f, 640.0f, 18.0f}, 13.0f, repeat_advice_text.in(spanish_),
                           ui_text_dim);
    } else if (tapped >= warm_up_taps) {
        text_.clear();
        // Progress counts only analysed taps. For example, after 9 taps it reads "5 / 16".
        append_number(text_, tapped - warm_up_taps);
        text_ += " / ";
        append_number(text_, counted_taps);
        draw_text_centered(list, atlas_, {0.0f, 194.0f, 640.0f, 124.0f}, 40.0f, text_, ui_text);
    } else {
        draw_text_centered(list, atlas_, {0.0f, 194.0f, 640.0f, 124.0f}, 18.0f, rhythm_text.in(spanish_), ui_text);
    }

    // Assigning the prefix replaces last frame's contents before the value is appended, giving a
    // line such as "Saved now: +35 ms".
    text_ = saved_text.in(spanish_);
    append_offset_text(text_, value_);
    draw_text_centered(list, atlas_, {0.0f, 336.0f, 640.0f, 18.0f}, 13.0f, text_, ui_text_dim);
    draw_text_centered(list, atlas_, {0.0f, 362.0f, 640.0f, 18.0f}, 13.0f, cancel_text.in(spanish_), ui_text_dim);

    draw_button(list, atlas_, set_zero_button, set_zero_text.in(spanish_), false, true);
    if (finished_) draw_button(list, atlas_, repeat_button, repeat_text.in(spanish_), false, true);
    // Save is always drawn but enabled only when a finished round is valid.
    draw_button(list, atlas_, save_button, save_text.in(spanish_), true, finished_ && valid_);
}

}  // namespace kro
