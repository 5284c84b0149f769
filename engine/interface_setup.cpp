// The key-mapping and calibration entry points of the flat interface.

#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "engine/interface_arguments.h"
#include "engine/ui/ui_atlas.h"
#include "screens/calibration.h"

namespace kro {
namespace {

// A click in window pixels, passed on in logical coordinates while the screen is open.
template <typename Screen>
void click_screen(std::optional<Screen> Engine::*screen, double x, double y, int32_t width, int32_t height) {
    // The pointer to member lets both the key-mapping and the calibration screens share this path.
    // Clicks are ignored while the chosen screen is closed.
    Engine* engine = current_engine();
    if (engine == nullptr || !(engine->*screen)) return;
    const ScreenPoint point = window_to_screen(engine->renderer, float(x), float(y), width, height);
    (engine->*screen)->click(point.x, point.y);
}

// The atlas needs a GL context: without a started renderer nothing is drawn anyway.
void prepare_atlas(Engine& engine) {
    if (renderer_ready(engine.renderer)) ensure_ui_atlas(engine.ui_atlas);
}

// The track is built once and cached in the engine. click_track_data and click_track_size
// therefore read the same string and agree with each other.
const std::string& click_track(Engine& engine) {
    if (engine.click_track.empty()) engine.click_track = make_click_track();
    return engine.click_track;
}

}  // namespace

// A key text that parse_key_map marks invalid falls back to the default key map, and text_of turns
// a null pointer into an empty view first.
void keymap_start(const char* keys, int32_t spanish) {
    Engine* engine = current_engine();
    if (engine == nullptr) return;
    prepare_atlas(*engine);
    ParsedKeyMap parsed = parse_key_map(text_of(keys));
    const KeyMap map = parsed.valid ? std::move(parsed.map) : default_key_map();
    engine->key_mapping.reset();
    engine->key_mapping.emplace().start(map, spanish != 0, engine->ui_atlas);
}

void keymap_key(const char* name) {
    Engine* engine = current_engine();
    // A null key name is ignored rather than passed on.
    if (engine == nullptr || !engine->key_mapping || name == nullptr) return;
    engine->key_mapping->key_pressed(name);
}

void keymap_click(double x, double y, int32_t window_width, int32_t window_height) {
    click_screen(&Engine::key_mapping, x, y, window_width, window_height);
}

int32_t keymap_state() {
    const Engine* engine = current_engine();
    if (engine == nullptr || !engine->key_mapping) return 0;
    return engine->key_mapping->state();
}

// The string is kept in the engine so that the pointer stays valid until the next call. It is
// empty when no key-mapping screen exists.
const char* keymap_result() {
    Engine* engine = current_engine();
    if (engine == nullptr) return "";
    engine->keymap_result = engine->key_mapping ? join_key_map(engine->key_mapping->map()) : std::string();
    return engine->keymap_result.c_str();
}

// The click sync is marked unsynced, so calibration_tap ignores taps until click_sync.synced is
// set again.
void calibration_start(int32_t saved_offset, int32_t spanish) {
    Engine* engine = current_engine();
    if (engine == nullptr) return;
    prepare_atlas(*engine);
    engine->calibration.reset();
    engine->calibration.emplace().start(saved_offset, spanish != 0, engine->ui_atlas);
    engine->click_sync.synced = false;
}

const uint8_t* click_track_data() {
    Engine* engine = current_engine();
    if (engine == nullptr) return nullptr;
    return reinterpret_cast<const uint8_t*>(click_track(*engine).data());
}

int64_t click_track_size() {
    Engine* engine = current_engine();
    if (engine == nullptr) return 0;
    // The size is widened to 64 bits from the cached string's size_t.
    return int64_t(click_track(*engine).size());
}

int32_t click_track_wanted() {
    const Engine* engine = current_engine();
    if (engine == nullptr || !engine->calibration) return 0;
    return engine->calibration->wants_click_track() ? 1 : 0;
}

void calibration_tap(double time) {
    Engine* engine = current_engine();
    // Without a music position the click track's place is unknown: a tap then measures nothing.
    if (engine == nullptr || !engine->calibration || !engine->click_sync.synced) return;
    // A tap is measured from the click track's start: a tap at 12.30 with the start at 10.00
    // records 2.30.
    engine->calibration->record_tap(time - engine->click_sync.start);
}

void calibration_click(double x, double y, int32_t window_width, int32_t window_height) {
    click_screen(&Engine::calibration, x, y, window_width, window_height);
}

void calibration_cancel() {
    Engine* engine = current_engine();
    if (engine == nullptr || !engine->calibration) return;
    engine->calibration->cancel();
}

// Both this and calibration_value answer 0 when no calibration screen exists.
int32_t calibration_action() {
    const Engine* engine = current_engine();
    if (engine == nullptr || !engine->calibration) return 0;
    return engine->calibration->action();
}

int32_t calibration_value() {
    const Engine* engine = current_engine();
    if (engine == nullptr || !engine->calibration) return 0;
    return engine->calibration->value();
}

}  // namespace kro
