// The key-mapping screen: scripted keys and clicks against its state and map, and what it draws.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui_kit.h"
#include "engine/ui/ui_palette.h"
#include "screens/key_mapping_screen.h"
#include "screens/screen_quads.h"

namespace kro {
namespace {

const Texture atlas{3, 1024, 273};

// One scripted input: a key given by its key-code name, or a click at (x, y).
struct Step {
    char kind;  // 'k' key-code name, 'c' click
    std::string name;
    float x = 0.0f, y = 0.0f;
};

Step key(const std::string& name) { return {'k', name}; }
Step click(float x, float y) { return {'c', "", x, y}; }

struct Script {
    const char* what;
    std::vector<Step> steps;
    // -1 for capturing or conflict means none. As the scripts show, state 0 means still open, 1
    // saved and 2 cancelled.
    int32_t state, capturing, conflict;
    std::vector<std::pair<int, std::string>> changed;  // controls whose key differs from the default
};

// The expected map is the defaults with the listed controls' keys replaced. In the defaults,
// control 0 has KeyZ and control 1 has KeyQ.
KeyMap mapped(const std::vector<std::pair<int, std::string>>& changed) {
    KeyMap map = default_key_map();
    for (const auto& [control, name] : changed) map[size_t(control)] = name;
    return map;
}

// Player 1's down-left panel is the square (75, 237, 58, 58); up-left (75, 105); coin 1 (32, 334).
TEST(KeyMappingScreen, Scripts) {
    // Rects are half-open: the square (75, 237, 58, 58) covers x from 75 up to but not including
    // 133, and Reset ends before 182. A conflict leaves the map unchanged and keeps the capture
    // on, so a free key still lands. The swap works because each step frees a key: control 0 takes
    // KeyA, freeing KeyZ for control 1, which frees KeyQ for control 0. Save sets state 1, but
    // input still works, and a later Escape makes it 2.
    const Script scripts[] = {
        {"escape with nothing selected cancels", {key("Escape")}, 2, -1, -1, {}},
        {"escape while selecting only ends the selection", {click(80, 240), key("Escape")}, 0, -1, -1, {}},
        {"keys without a selection are ignored", {key("KeyA"), key("F9")}, 0, -1, -1, {}},
        {"a free key is taken", {click(80, 240), key("KeyA")}, 0, -1, -1, {{0, "KeyA"}}},
        {"the control's own key keeps it, no conflict", {click(80, 240), key("KeyZ")}, 0, -1, -1, {}},
        {"another control's key is a conflict", {click(80, 240), key("KeyQ")}, 0, 0, 1, {}},
        {"after a conflict a free key is taken", {click(80, 240), key("KeyQ"), key("KeyA")}, 0, -1, -1, {{0, "KeyA"}}},
        {"a key without a label is ignored, the capture goes on", {click(80, 240), key("PrintScreen"), key("")}, 0, 0, -1, {}},
        {"escape ends a conflict too", {click(80, 240), key("KeyQ"), key("Escape")}, 0, -1, -1, {}},
        {"a click clears the conflict", {click(80, 240), key("KeyQ"), click(300, 20)}, 0, -1, -1, {}},
        {"a click on another control moves the selection", {click(80, 240), click(32, 334), key("Space")}, 0, -1, -1,
         {{10, "Space"}}},
        {"left and top edges are inside", {click(75, 237)}, 0, 0, -1, {}},
        {"the right edge is outside", {click(75, 237), click(133, 237)}, 0, -1, -1, {}},
        {"player 2's centre", {click(441, 171), key("KeyP")}, 0, -1, -1, {{7, "KeyP"}}},
        {"clear, the last control", {click(504, 334), key("F5")}, 0, -1, -1, {{14, "F5"}}},
        {"reset restores every default", {click(80, 240), key("KeyA"), click(110, 110), key("KeyB"), click(32, 412)}, 0,
         -1, -1, {}},
        {"a click just right of reset does nothing", {click(80, 240), key("KeyA"), click(182, 412)}, 0, -1, -1,
         {{0, "KeyA"}}},
        {"save", {click(80, 240), key("KeyA"), click(607.9f, 447.9f)}, 1, -1, -1, {{0, "KeyA"}}},
        {"save's right and bottom edges are outside", {click(608, 447), click(500, 448)}, 0, -1, -1, {}},
        {"input goes on after save", {click(458, 412), click(80, 240), key("KeyA"), key("Escape")}, 2, -1, -1,
         {{0, "KeyA"}}},
        {"swapping two keys through a third", {click(80, 240), key("KeyA"), click(110, 110), key("KeyZ"), click(80, 240), key("KeyQ")},
         0, -1, -1, {{0, "KeyQ"}, {1, "KeyZ"}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.what);
        KeyMappingScreen screen;
        // Each script starts from a fresh screen with the default map in English.
        screen.start(default_key_map(), false, atlas);
        for (const Step& step : script.steps) {
            if (step.kind == 'k') screen.key_pressed(step.name);
            else screen.click(step.x, step.y);
        }
        EXPECT_EQ(screen.state(), script.state);
        EXPECT_EQ(screen.capturing(), script.capturing);
        EXPECT_EQ(screen.conflict(), script.conflict);
        EXPECT_EQ(screen.map(), mapped(script.changed));
    }
}

TEST(KeyMappingScreen, Captions) {
    KeyMappingScreen english, spanish;
    english.start(default_key_map(), false, atlas);
    spanish.start(default_key_map(), true, atlas);
    // Captions follow control order. "Test" and "Clear" are the same in both languages.
    const char* want_english[15] = {"P1 Down-left", "P1 Up-left", "P1 Center", "P1 Up-right", "P1 Down-right",
                                    "P2 Down-left", "P2 Up-left", "P2 Center", "P2 Up-right", "P2 Down-right",
                                    "Coin 1",       "Coin 2",     "Test",      "Service",     "Clear"};
    const char* want_spanish[15] = {"J1 Abajo izq.", "J1 Arriba izq.", "J1 Centro", "J1 Arriba der.", "J1 Abajo der.",
                                    "J2 Abajo izq.", "J2 Arriba izq.", "J2 Centro", "J2 Arriba der.", "J2 Abajo der.",
                                    "Moneda 1",      "Moneda 2",       "Test",      "Servicio",       "Clear"};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(english.control_caption(i), want_english[i]);
        EXPECT_EQ(spanish.control_caption(i), want_spanish[i]);
    }
}

// The highlight drawn around control i in `colour`, as the screen draws it.
DrawList highlight(int32_t i, const Rgba& colour) {
    // control_rect is static, so the expected drawing needs no screen.
    const UiRect r = KeyMappingScreen::control_rect(i);
    DrawList list;
    // The highlight reaches 3 px beyond the rect on each side, so a 58 px panel gets a 64 px
    // square. Controls from 10 up get a wider, flatter outline with a smaller radius.
    if (i < 10) draw_rounded_rect(list, atlas, {r.x - 3.0f, r.y - 3.0f, 64.0f, 64.0f}, 11.0f, colour);
    else draw_rounded_rect(list, atlas, {r.x - 3.0f, r.y - 3.0f, 110.0f, 56.0f}, 6.0f, colour);
    return list;
}

constexpr Rgba conflict_colour{1.0f, 0.541f, 0.361f, 1.0f};

TEST(KeyMappingScreen, CaptureHighlightBlinks) {
    // Control 0 is a panel and 12 is not, so both highlight shapes are checked.
    for (int32_t control : {0, 12}) {
        KeyMappingScreen screen;
        screen.start(default_key_map(), false, atlas);
        const UiRect r = KeyMappingScreen::control_rect(control);
        // The top-left corner counts as inside, so this click selects the control.
        screen.click(r.x, r.y);
        // Each draw advances the blink by one frame, so the frame number follows the loop.
        for (int frame = 1; frame <= 31; ++frame) {
            DrawList list;
            screen.draw(list);
            const bool on = (frame / 15) % 2 == 0;  // frames 1-14 and 30-31 on, 15-29 off
            EXPECT_EQ(test::contains_run(list, highlight(control, ui_text)), on) << control << " frame " << frame;
        }
    }
}

TEST(KeyMappingScreen, ConflictHighlightAndStatus) {
    KeyMappingScreen screen;
    screen.start(default_key_map(), false, atlas);
    screen.click(80, 240);
    screen.key_pressed("KeyQ");
    for (int frame = 1; frame <= 20; ++frame) {
        DrawList list;
        screen.draw(list);
        // The conflicting control is outlined in the conflict colour on every frame, never in the
        // normal colour.
        EXPECT_TRUE(test::contains_run(list, highlight(1, conflict_colour)));
        EXPECT_FALSE(test::contains_run(list, highlight(1, ui_text)));
        // Only the selection blinks: it is on for frames 1 to 14.
        EXPECT_EQ(test::contains_run(list, highlight(0, ui_text)), frame < 15);  // the selection blinks on
        DrawList status;
        // The status is right-aligned to x = 608 at y = 37 and names the control that holds the
        // key.
        draw_text_right(status, atlas, 608.0f, 37.0f, 13.0f, "That key is used by: P1 Up-left", conflict_colour);
        EXPECT_TRUE(test::contains_run(list, status));
    }
    DrawList idle_list, capture_list;
    KeyMappingScreen idle;
    // In Spanish and idle, the hint is dim. During a capture it turns to the normal text colour
    // and names the control.
    idle.start(default_key_map(), true, atlas);
    idle.draw(idle_list);
    DrawList idle_status;
    draw_text_right(idle_status, atlas, 608.0f, 37.0f, 13.0f, "Haz clic en un control y presiona una tecla", ui_text_dim);
    EXPECT_TRUE(test::contains_run(idle_list, idle_status));
    idle.click(32, 334);
    idle.draw(capture_list);
    DrawList capture_status;
    draw_text_right(capture_status, atlas, 608.0f, 37.0f, 13.0f, "Presiona una tecla para: Moneda 1", ui_text);
    EXPECT_TRUE(test::contains_run(capture_list, capture_status));
}

TEST(KeyMappingScreen, PanelLabels) {
    KeyMap map = default_key_map();
    map[1] = "Space";       // "SPACE", five bytes on a red panel
    map[2] = "F12";         // three bytes on the yellow centre
    map[3] = "NumpadEnter"; // "N-ENT" on a red panel
    map[4] = "Numpad1";     // "N1" on a blue panel
    map[5] = "Home";        // "HOME": four bytes already take the small size
    KeyMappingScreen screen;
    screen.start(map, false, atlas);
    DrawList list;
    screen.draw(list);
    struct Label {
        int control;
        const char* text;
        float size;
        Rgba colour;
    } labels[] = {
        {1, "SPACE", 14.0f, ui_text}, {2, "F12", 22.0f, ui_ink}, {3, "N-ENT", 14.0f, ui_text}, {4, "N1", 22.0f, ui_ink},
        {0, "Z", 22.0f, ui_ink}, {5, "HOME", 14.0f, ui_ink},
    };
    // Labels of up to three bytes use size 22, and four or more use 14. The text colour depends on
    // the panel: ui_text on the red ones, ui_ink on the yellow centre and the blue ones.
    for (const Label& l : labels) {
        DrawList want;
        const UiRect r = KeyMappingScreen::control_rect(l.control);
        draw_text_centered(want, atlas, r, l.size, l.text, l.colour);
        EXPECT_TRUE(test::contains_run(list, want)) << l.text;
    }
    // The icons: the ring on the centre, the arrow turned per panel, in the darkened panel colour.
    const UiRect centre = KeyMappingScreen::control_rect(2);
    DrawList ring;
    // The ring is icon 1, inset 5 px into the 58 px panel (48 px), turned by 0, in the panel's
    // yellow darkened to 72 %.
    draw_ui_icon(ring, atlas, 1, {centre.x + 5.0f, centre.y + 5.0f, 48.0f, 48.0f},
                 {ui_yellow.r * 0.72f, ui_yellow.g * 0.72f, ui_yellow.b * 0.72f, 1.0f}, 0);
    EXPECT_TRUE(test::contains_run(list, ring));
    const UiRect down_right = KeyMappingScreen::control_rect(9);
    DrawList arrow;
    // The down-right panel gets arrow icon 0 with turn 2, in its blue darkened the same way.
    draw_ui_icon(arrow, atlas, 0, {down_right.x + 5.0f, down_right.y + 5.0f, 48.0f, 48.0f},
                 {ui_blue.r * 0.72f, ui_blue.g * 0.72f, ui_blue.b * 0.72f, 1.0f}, 2);
    EXPECT_TRUE(test::contains_run(list, arrow));
}

}  // namespace
}  // namespace kro
