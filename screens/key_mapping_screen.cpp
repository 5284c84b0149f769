/*
 * Lets the user rebind fifteen controls: ten pad panels, five per player, followed by coin 1, coin
 * 2, test, service and clear. A click chooses the control to capture, or hits Reset or Save.
 * key_pressed then stores the key name in the working map, unless another control already holds
 * that key; in that case the holder is marked as a conflict and capture goes on. start must run
 * first, because it builds the captions in the chosen language and copies the map and its labels.
 * draw advances a blink counter and renders the status line and all the controls from the same
 * capture and conflict indexes, while state_ records a save or cancel request.
 */
#include "screens/key_mapping_screen.h"

#include "engine/ui/ui_palette.h"
#include "screens/setup_text.h"
#include "screens/ui_rect_hit.h"

namespace kro {
namespace {

constexpr SetupText title_text{"Map controls", "Mapear controles"};
constexpr SetupText idle_text{"Click a control, then press a key", "Haz clic en un control y presiona una tecla"};
constexpr SetupText capture_text{"Press a key for: ", "Presiona una tecla para: "};
constexpr SetupText conflict_text{"That key is used by: ", "Esa tecla ya la usa: "};
constexpr SetupText player_texts[2] = {{"Player 1", "Jugador 1"}, {"Player 2", "Jugador 2"}};
constexpr SetupText reset_text{"Reset", "Restablecer"};
constexpr SetupText save_text{"Save", "Guardar"};
constexpr SetupText hint_text{"Esc: cancel", "Esc: cancelar"};
constexpr SetupText pad_prefixes[2] = {{"P1 ", "J1 "}, {"P2 ", "J2 "}};
constexpr SetupText pad_names[5] = {{"Down-left", "Abajo izq."},
                                    {"Up-left", "Arriba izq."},
                                    {"Center", "Centro"},
                                    {"Up-right", "Arriba der."},
                                    {"Down-right", "Abajo der."}};
constexpr SetupText other_captions[5] = {
    {"Coin 1", "Moneda 1"}, {"Coin 2", "Moneda 2"}, {"Test", "Test"}, {"Service", "Servicio"}, {"Clear", "Clear"}};

constexpr Rgba conflict_colour{1.0f, 0.541f, 0.361f, 1.0f};

// Panel p of a pad in its 3 x 3 cross: 0 down-left, 1 up-left, 2 centre, 3 up-right, 4 down-right.
constexpr int32_t panel_column[5] = {-1, -1, 0, 1, 1};
// Offsets are in units of 66 px from the pad's centre; row -1 is up and row 1 is down.
constexpr int32_t panel_row[5] = {1, -1, 0, -1, 1};
constexpr int32_t panel_orientation[5] = {1, 0, 0, 3, 2};

constexpr UiRect reset_button{32.0f, 412.0f, 150.0f, 36.0f};
constexpr UiRect save_button{458.0f, 412.0f, 150.0f, 36.0f};
constexpr UiRect hint_area{182.0f, 412.0f, 276.0f, 36.0f};
// Controls 0..4 are player 1's panels, 5..9 player 2's, and 10..14 the other controls. is_pad and
// the index arithmetic below depend on this order.
constexpr int32_t control_count = 15;

bool is_pad(int32_t i) { return i < 10; }

// The centre panel is yellow, the up panels red and the down panels blue.
const Rgba& panel_colour(int32_t panel) {
    if (panel == 2) return ui_yellow;
    return panel == 1 || panel == 3 ? ui_red : ui_blue;
}

}  // namespace

// For example, control 8 is player 2's panel 3 (up-right): x = 470 + 66 - 29 = 507, y = 200 - 66 -
// 29 = 105, size 58 x 58.
UiRect KeyMappingScreen::control_rect(int32_t i) {
    if (is_pad(i)) {
        const int32_t panel = i % 5;
        const float centre_x = i < 5 ? 170.0f : 470.0f;
        return {centre_x + 66.0f * float(panel_column[panel]) - 29.0f, 200.0f + 66.0f * float(panel_row[panel]) - 29.0f,
                58.0f, 58.0f};
    }
    // The other controls are 104 px wide and 118 px apart, so the five span x 32..608.
    return {32.0f + 118.0f * float(i - 10), 334.0f, 104.0f, 50.0f};
}

void KeyMappingScreen::start(const KeyMap& map, bool spanish, const Texture& atlas) {
    spanish_ = spanish;
    atlas_ = atlas;
    capturing_ = -1;
    conflict_ = -1;
    state_ = key_mapping_open;
    blink_ = 0;
    for (int32_t i = 0; i < control_count; ++i) {
        std::string& caption = captions_[size_t(i)];
        if (is_pad(i)) {
            caption = pad_prefixes[i / 5].in(spanish);
            caption += pad_names[i % 5].in(spanish);
        } else {
            caption = other_captions[i - 10].in(spanish);
        }
    }
    status_.reserve(96);  // the longest status line, so drawing never grows it
    set_map(map);
}

void KeyMappingScreen::set_map(const KeyMap& map) {
    map_ = map;
    // Every label is recomputed, so after Reset the labels again match the map.
    for (size_t i = 0; i < map_.size(); ++i) labels_[i] = key_label(map_[i]);
}

void KeyMappingScreen::key_pressed(std::string_view name) {
    // Escape can never be mapped. While capturing it only ends the capture; otherwise it cancels
    // the whole screen.
    if (name == "Escape") {
        if (capturing_ >= 0) {
            capturing_ = -1;
            conflict_ = -1;
        } else {
            state_ = key_mapping_cancelled;
        }
        return;
    }
    if (capturing_ < 0) return;
    if (key_label(name).empty()) return;  // not a mappable key: the capture goes on
    const int32_t holder = control_for_key(map_, name);
    // Pressing the key the control already holds is not a conflict and simply rebinds the same
    // key. On a real conflict capture stays active, so another key can be tried.
    if (holder >= 0 && holder != capturing_) {
        conflict_ = holder;
        return;
    }
    map_[size_t(capturing_)] = std::string(name);
    labels_[size_t(capturing_)] = key_label(name);
    capturing_ = -1;
    conflict_ = -1;
}

void KeyMappingScreen::click(float x, float y) {
    // Any click clears a shown conflict. Clicking a control switches capture to it, even in the
    // middle of another capture.
    conflict_ = -1;
    for (int32_t i = 0; i < control_count; ++i) {
        if (ui_rect_contains(control_rect(i), x, y)) {
            capturing_ = i;
            return;
        }
    }
    // A click outside every control ends capture before the buttons are checked. Reset only
    // replaces the working map; the screen stays open until Save or cancel.
    capturing_ = -1;
    if (ui_rect_contains(reset_button, x, y)) {
        set_map(default_key_map());
    } else if (ui_rect_contains(save_button, x, y)) {
        state_ = key_mapping_save;
    }
}

void KeyMappingScreen::draw_highlight(DrawList& list, int32_t i, const UiRect& rect, float grow_w, float grow_h,
                                      float radius) const {
    // The highlight grows the control by 3 px on each side: 58 + 6 = 64 for a panel, and 104 + 6
    // by 50 + 6 for the other controls, as the callers pass.
    const UiRect around{rect.x - 3.0f, rect.y - 3.0f, grow_w, grow_h};
    if (i == conflict_) {
        draw_rounded_rect(list, atlas_, around, radius, conflict_colour);
    } else if (i == capturing_ && (blink_ / 15) % 2 == 0) {
        draw_rounded_rect(list, atlas_, around, radius, ui_text);
    }
}

void KeyMappingScreen::draw_panel(DrawList& list, int32_t i) const {
    const int32_t panel = i % 5;
    const UiRect rect = control_rect(i);
    const Rgba& colour = panel_colour(panel);
    draw_highlight(list, i, rect, 64.0f, 64.0f, 11.0f);
    draw_rounded_rect(list, atlas_, rect, 8.0f, colour);
    // The icon uses the panel colour darkened to 72%, so it reads on top of the panel.
    const Rgba icon_colour{colour.r * 0.72f, colour.g * 0.72f, colour.b * 0.72f, 1.0f};
    draw_ui_icon(list, atlas_, panel == 2 ? 1 : 0, {rect.x + 5.0f, rect.y + 5.0f, 48.0f, 48.0f}, icon_colour,
                 panel_orientation[panel]);
    const std::string& label = labels_[size_t(i)];
    const bool red = panel == 1 || panel == 3;
    // Labels shorter than four characters use size 22 and longer ones size 14. Red panels take
    // ui_text and the others ui_ink.
    draw_text_centered(list, atlas_, rect, label.size() < 4 ? 22.0f : 14.0f, label, red ? ui_text : ui_ink);
}

void KeyMappingScreen::draw_other_control(DrawList& list, int32_t i) const {
    const UiRect rect = control_rect(i);
    draw_highlight(list, i, rect, 110.0f, 56.0f, 6.0f);
    draw_framed_rect(list, atlas_, rect, 3.0f, ui_fill, ui_border);
    draw_text_centered(list, atlas_, {rect.x, rect.y + 6.0f, 104.0f, 14.0f}, 12.0f, captions_[size_t(i)], ui_text_dim);
    draw_text_centered(list, atlas_, {rect.x, rect.y + 22.0f, 104.0f, 22.0f}, 17.0f, labels_[size_t(i)], ui_text);
}

void KeyMappingScreen::draw(DrawList& list) {
    // The blink counts draws, not elapsed time.
    ++blink_;
    draw_atlas_sprite(list, atlas_, {0.0f, 0.0f, 640.0f, 480.0f}, ui_fill_dark);
    draw_ui_text(list, atlas_, 32.0f, 36.0f, 22.0f, title_text.in(spanish_), ui_text);

    Rgba status_colour = ui_text_dim;
    // The conflict message wins over the capture prompt. A conflict is only set during a capture,
    // and that capture stays active while the conflict is shown.
    if (conflict_ >= 0) {
        status_ = conflict_text.in(spanish_);
        status_ += captions_[size_t(conflict_)];
        status_colour = conflict_colour;
    } else if (capturing_ >= 0) {
        status_ = capture_text.in(spanish_);
        status_ += captions_[size_t(capturing_)];
        status_colour = ui_text;
    } else {
        status_ = idle_text.in(spanish_);
    }
    draw_text_right(list, atlas_, 608.0f, 37.0f, 13.0f, status_, status_colour);
    draw_atlas_sprite(list, atlas_, {32.0f, 60.0f, 576.0f, 1.0f}, ui_border);

    for (int32_t player = 0; player < 2; ++player) {
        // Each box is 276 px wide, so its middle, box_x + 138, is 170 or 470: the pad centres used
        // in control_rect.
        const float box_x = player == 0 ? 32.0f : 332.0f;
        draw_framed_rect(list, atlas_, {box_x, 74.0f, 276.0f, 244.0f}, 6.0f, ui_fill, ui_border);
        draw_text_centered(list, atlas_, {box_x, 84.0f, 276.0f, 16.0f}, 13.0f, player_texts[player].in(spanish_),
                           ui_text_dim);
    }
    for (int32_t i = 0; i < 10; ++i) draw_panel(list, i);
    for (int32_t i = 10; i < control_count; ++i) draw_other_control(list, i);

    draw_button(list, atlas_, reset_button, reset_text.in(spanish_), false, true);
    draw_button(list, atlas_, save_button, save_text.in(spanish_), true, true);
    draw_text_centered(list, atlas_, hint_area, 13.0f, hint_text.in(spanish_), ui_text_dim);
}

}  // namespace kro
