// The service menu's entry points.

#include "engine/engine.h"
#include "engine/engine_interface.h"

namespace kro {

namespace {

// The codes are those the host passes to service_input, and any other value is ignored there.
enum ServiceButton : int32_t { button_test = 0, button_service = 1, button_clear = 2 };

}  // namespace

void service_prepare() {
    Engine* engine = current_engine();
    if (engine == nullptr) return;
    ServiceMenu::request_textures(engine->assets);
}

void service_start() {
    Engine* engine = current_engine();
    if (engine == nullptr) return;
    engine->play_session.reset();
    engine->evaluation.reset();
    engine->service_menu.reset();
    engine->service_menu.emplace().start(engine->machine_settings, engine->assets);
}

// Test records its held state on both press and release and acts on press. Service acts only on
// press, and clear only records whether it is held.
void service_input(int32_t button, int32_t pressed) {
    Engine* engine = current_engine();
    if (engine == nullptr || !engine->service_menu) return;
    ServiceMenu& menu = *engine->service_menu;
    switch (button) {
    case button_test:
        menu.test_held = pressed != 0;
        if (pressed != 0) menu.test_pressed();
        return;
    case button_service:
        if (pressed != 0) menu.service_pressed();
        return;
    case button_clear: menu.clear_held = pressed != 0; return;
    default: return;
    }
}

// -1 means no request, so track 0 remains a valid request.
int32_t service_cd_request() {
    Engine* engine = current_engine();
    if (engine == nullptr || !engine->service_menu) return -1;
    const CdRequest request = engine->service_menu->take_cd_request();
    return request.pending ? request.track : -1;
}

// The result is 1 once the menu asks to exit. Its saved settings then replace the machine settings
// and the menu is destroyed, so a further call returns 0.
int32_t service_end() {
    Engine* engine = current_engine();
    if (engine == nullptr || !engine->service_menu || !engine->service_menu->exit_requested) return 0;
    engine->machine_settings = engine->service_menu->saved;
    engine->service_menu.reset();
    return 1;
}

}  // namespace kro
