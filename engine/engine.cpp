#include "engine/engine.h"

namespace kro {

ScreenSlot first_engaged_screen(const Engine&) {
    // No screen has been built into the engine yet: every row of the dispatch is passed over.
    return ScreenSlot::none;
}

int64_t advance_screen_clock(Engine& engine, ScreenSlot first, double now, double music) {
    switch (first) {
    case ScreenSlot::calibration:
        sync_click_track(engine.click_sync, now, music);
        return 0;
    case ScreenSlot::key_mapping:
    case ScreenSlot::service_menu:
    case ScreenSlot::none:
        return 0;
    case ScreenSlot::play_session:
        return catch_up_ticks(engine.clock, now, follow_music(engine.clock, now, music, engine.audio_offset));
    case ScreenSlot::evaluation:
    case ScreenSlot::select:
    case ScreenSlot::help:
    case ScreenSlot::attract:
        return catch_up_ticks(engine.clock, now, normal_catch_up_cap);
    }
    return 0;
}

void tick_engine(Engine& engine, double now, double music, int32_t width, int32_t height) {
    clear_draw_list(engine.draw_list);
    const ScreenSlot first = first_engaged_screen(engine);
    advance_screen_clock(engine, first, now, music);
    render_frame(engine.renderer, engine.draw_list, width, height);
}

uint32_t poll_sound(Engine& engine) {
    if (const auto packed = take_sound(engine.sounds)) return *packed;
    return no_sound_event;
}

}  // namespace kro
