#pragma once
// The key-mapping screen: binds a keyboard key to each of the cabinet's fifteen controls with the
// mouse and the keyboard. The engine only draws it; the host reads its state and the joined map.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/key_map.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_kit.h"

namespace kro {

inline constexpr int32_t key_mapping_open = 0;
inline constexpr int32_t key_mapping_save = 1;
inline constexpr int32_t key_mapping_cancelled = 2;

class KeyMappingScreen {
public:
    void start(const KeyMap& map, bool spanish, const Texture& atlas);
    void key_pressed(std::string_view name);
    // A mouse click in logical coordinates.
    void click(float x, float y);
    void draw(DrawList& list);

    int32_t state() const { return state_; }
    const KeyMap& map() const { return map_; }
    int32_t capturing() const { return capturing_; }
    int32_t conflict() const { return conflict_; }
    // The caption of control i (0..14) in the screen's language.
    std::string_view control_caption(int32_t i) const { return captions_[size_t(i)]; }

    // Where control i sits on the 640 x 480 screen.
    static UiRect control_rect(int32_t i);

private:
    void set_map(const KeyMap& map);
    void draw_highlight(DrawList& list, int32_t i, const UiRect& rect, float grow_w, float grow_h, float radius) const;
    void draw_panel(DrawList& list, int32_t i) const;
    void draw_other_control(DrawList& list, int32_t i) const;

    KeyMap map_;
    bool spanish_ = false;
    Texture atlas_;
    int32_t capturing_ = -1;
    int32_t conflict_ = -1;
    int32_t state_ = key_mapping_open;
    int32_t blink_ = 0;
    std::array<std::string, 15> captions_;
    std::array<std::string, 15> labels_;  // the key labels of the map, kept with it
    std::string status_;                  // the status line, composed each frame in place
};

}  // namespace kro
