/*
 * Exposes the engine as flat free functions over one process-wide Engine, which engine_create
 * allocates on its first call. Each entry point first checks that the engine exists, then forwards
 * its arguments to the engine's frame, input, sound, coin, asset and settings routines. Along the
 * way it turns integer flags into bools and passes key and byte pointers through text_of and
 * bytes_of. A returned text is held in a field of the engine, so its pointer stays valid until the
 * same call replaces it.
 */
#include "engine/engine_interface.h"

#include <algorithm>
#include <string_view>

#include "engine/engine.h"
#include "engine/interface_arguments.h"
#include "screens/calibration.h"

namespace kro {

namespace {

// The one engine of the process; created by engine_create and never destroyed.
Engine* the_engine = nullptr;

}  // namespace

Engine* current_engine() { return the_engine; }

int32_t engine_create() {
    // A later call keeps the same engine and returns 1 at once when the renderer has already
    // started, so only a failed start is tried again.
    if (the_engine == nullptr) the_engine = new Engine();
    if (renderer_ready(the_engine->renderer)) return 1;
    return init_renderer(the_engine->renderer) ? 1 : 0;
}

int32_t frame_due(double now) {
    if (the_engine == nullptr) return 0;
    return take_frame(the_engine->clock, now) ? 1 : 0;
}

void engine_tick(double now, double music, int32_t width, int32_t height) {
    if (the_engine == nullptr) return;
    tick_engine(*the_engine, now, music, width, height);
}

void input_event(int32_t code, int32_t pressed, double time) {
    if (the_engine == nullptr) return;
    // Any non-zero pressed value counts as a press.
    route_input(*the_engine, code, pressed != 0, time);
}

uint32_t poll_sound_event() {
    if (the_engine == nullptr) return no_sound_event;
    return poll_sound(*the_engine);
}

void insert_coin() {
    if (the_engine == nullptr) return;
    // Coin sounds go to the engine's own queue, which poll_sound drains before the queue of any
    // screen.
    insert_coin(the_engine->coins, the_engine->sounds);
}

void set_coin_mode(int32_t coins_per_credit, int32_t no_charge) {
    if (the_engine == nullptr) return;
    set_coin_mode(the_engine->coins, coins_per_credit, no_charge != 0);
}

void add_credits(int32_t n) {
    if (the_engine == nullptr) return;
    add_credits(the_engine->coins, n);
}

const char* next_asset_request() {
    if (the_engine == nullptr) return nullptr;
    std::optional<std::string> request = pop_request(the_engine->assets);
    if (!request) return nullptr;
    // The request is moved into last_request so the returned pointer outlives this call; the next
    // call overwrites that field and so invalidates the pointer.
    the_engine->last_request = std::move(*request);
    return the_engine->last_request.c_str();
}

void provide_texture(const char* key, int32_t width, int32_t height) {
    if (the_engine == nullptr) return;
    const uint32_t id = create_texture();
    // The new texture's id is stored as int32 together with the width and height the host reports.
    set_texture(the_engine->assets, text_of(key), Texture{static_cast<int32_t>(id), width, height});
}

void texture_missing(const char* key) {
    if (the_engine == nullptr) return;
    clear_texture(the_engine->assets, text_of(key));
}

void provide_sprite(const char* key, const char* text, int32_t length) {
    if (the_engine == nullptr) return;
    store_sprite(the_engine->assets, text_of(key), bytes_of(text, length));
}

void sprite_missing(const char* key) {
    if (the_engine == nullptr) return;
    clear_sprite(the_engine->assets, text_of(key));
}

void add_dancer_file(const char* name, const uint8_t* bytes, int32_t length) {
    if (the_engine == nullptr) return;
    store_dancer_file(the_engine->dancer_files, text_of(name), bytes_of(bytes, length));
}

void close_screens() {
    // Destroys, when engaged, the play session, the evaluation screen, the service menu, the
    // attract sequence, the select screen and the help screen, in this order.
    if (the_engine == nullptr) return;
    the_engine->play_session.reset();
    the_engine->evaluation.reset();
    the_engine->service_menu.reset();
    the_engine->attract.reset();
    the_engine->select.reset();
    the_engine->help.reset();
}

void set_audio_offset(int32_t milliseconds) {
    if (the_engine == nullptr) return;
    // Out-of-range offsets are clamped rather than rejected, so a value above max_audio_offset is
    // stored as max_audio_offset.
    the_engine->audio_offset = std::clamp(milliseconds, min_audio_offset, max_audio_offset);
}

void set_machine_settings(const int32_t* values, int32_t count) {
    if (the_engine == nullptr) return;
    // All twelve settings are replaced at once; a rejected set resets even the fields that were in
    // range.
    the_engine->machine_settings = make_machine_settings(values, count);
}

int32_t machine_setting(int32_t index) {
    if (the_engine == nullptr) return 0;
    // Out-of-range indexes read as 0, the same answer given before engine_create.
    return machine_setting_value(the_engine->machine_settings, index);
}

// The count is fixed, so it is known before any engine exists.
int32_t machine_setting_count() { return machine_setting_total; }

void set_wide(int32_t flag) {
    if (the_engine == nullptr) return;
    // Any non-zero flag turns wide on.
    the_engine->renderer.wide = flag != 0;
}

void set_scene_opacity(int32_t percent) {
    if (the_engine == nullptr) return;
    // Float division: an integer percent / 100 would leave only 0 and 1.
    set_renderer_opacity(the_engine->renderer, static_cast<float>(percent) / 100.0f);
}

void set_unlock_all(int32_t flag) {
    if (the_engine == nullptr) return;
    the_engine->unlock_all = flag != 0;
}

void set_song_substitution(int32_t flag) {
    if (the_engine == nullptr) return;
    the_engine->song_substitution = flag != 0;
}

}  // namespace kro
