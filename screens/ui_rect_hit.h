#pragma once
// Whether a click lands on a rectangle of the setup screens.

#include "engine/ui/ui_kit.h"

namespace kro {

// Left and top edges inside, right and bottom edges outside.
inline bool ui_rect_contains(const UiRect& r, float x, float y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace kro
