#include "engine/engine.h"

#include <algorithm>
#include <cmath>

namespace kro {

ScreenSlot first_engaged_screen(const Engine& engine) {
    if (engine.calibration) return ScreenSlot::calibration;
    if (engine.key_mapping) return ScreenSlot::key_mapping;
    if (engine.service_menu) return ScreenSlot::service_menu;
    if (engine.evaluation) return ScreenSlot::evaluation;
    if (engine.play_session) return ScreenSlot::play_session;
    if (engine.select) return ScreenSlot::select;
    if (engine.help) return ScreenSlot::help;
    if (engine.attract) return ScreenSlot::attract;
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

void serve_screen(Engine& engine, ScreenSlot first, int64_t ticks) {
    switch (first) {
    // The setup screens only draw; they take no ticks.
    case ScreenSlot::calibration: engine.calibration->draw(engine.draw_list); return;
    case ScreenSlot::key_mapping: engine.key_mapping->draw(engine.draw_list); return;
    case ScreenSlot::service_menu: engine.service_menu->draw(engine.draw_list); return;
    case ScreenSlot::evaluation:
        for (int64_t i = 0; i < ticks; ++i) engine.evaluation->tick();
        engine.evaluation->draw(engine.draw_list);
        // While a finished game fades, the stage's game view plays on over the result screen.
        if (engine.evaluation->state == EvaluationState::fade && engine.play_session) {
            engine.play_session->draw_game_view(engine.draw_list, static_cast<float>(engine.evaluation->view_time),
                                                engine.evaluation->view_alpha);
        }
        return;
    case ScreenSlot::play_session:
        for (int64_t i = 0; i < ticks; ++i) engine.play_session->tick();
        engine.play_session->draw(engine.draw_list, engine.clock.fraction);
        return;
    case ScreenSlot::select:
        for (int64_t i = 0; i < ticks; ++i) engine.select->tick();
        engine.select->draw(engine.draw_list);
        return;
    case ScreenSlot::help:
        for (int64_t i = 0; i < ticks; ++i) engine.help->tick();
        engine.help->draw(engine.draw_list);
        return;
    case ScreenSlot::attract:
        for (int64_t i = 0; i < ticks; ++i) engine.attract->tick();
        engine.attract->draw(engine.draw_list);
        return;
    default: return;
    }
}

void route_input(Engine& engine, int32_t code, bool pressed, double time) {
    // A centre panel is a start press for the evaluation, from the player of its pad.
    const bool centre_press = pressed && (code == 2 || code == 7);
    if (engine.evaluation && centre_press) engine.evaluation->press(code / 5);
    // The title takes start presses only while no game screen is up over it.
    if (engine.attract && !engine.play_session && !engine.select && !engine.help && centre_press)
        engine.attract->press_start(code / 5);
    if (engine.help && centre_press) engine.help->press_start(code / 5);
    if (engine.select) {
        if (pressed) {
            engine.select->pad_down(code);
        } else {
            engine.select->pad_up(code);
        }
    }
    if (engine.service_menu) engine.service_menu->panel_input(code, pressed);
    // The play session takes pad events with the tick they fall on, unless a screen above it has
    // the pads.
    if (engine.play_session && !engine.evaluation && !engine.select) {
        const double tick = std::floor((time - engine.clock.origin) * ticks_per_second / 1000.0);
        // A time beyond any tick the session reaches stays beyond it; NaN is dropped.
        if (std::isnan(tick)) return;
        const auto tick_number = static_cast<int64_t>(std::clamp(tick, -9e18, 9e18));
        engine.play_session->push_input(tick_number, static_cast<uint32_t>(code), pressed);
    }
}

void tick_engine(Engine& engine, double now, double music, int32_t width, int32_t height) {
    clear_draw_list(engine.draw_list);
    const ScreenSlot first = first_engaged_screen(engine);
    const int64_t ticks = advance_screen_clock(engine, first, now, music);
    serve_screen(engine, first, ticks);
    render_frame(engine.renderer, engine.draw_list, width, height);
}

uint32_t poll_sound(Engine& engine) {
    // The engine's own queue first, then each engaged screen's in a fixed order.
    SoundQueue* queues[] = {
        &engine.sounds,
        engine.attract ? &engine.attract->sounds : nullptr,
        engine.select ? &engine.select->sounds : nullptr,
        engine.help ? &engine.help->sounds : nullptr,
        engine.play_session ? &engine.play_session->sounds : nullptr,
        engine.evaluation ? &engine.evaluation->sounds : nullptr,
        engine.service_menu ? &engine.service_menu->sounds : nullptr,
    };
    for (SoundQueue* queue : queues) {
        if (queue == nullptr) continue;
        if (const auto packed = take_sound(*queue)) return *packed;
    }
    return no_sound_event;
}

}  // namespace kro
