#pragma once
// Animation keys for tests: a visible, white, unscaled key at a tick and place.

#include "engine/bga/bga_document.h"

namespace kro::test {

inline BgaKey white_key(float tick, float x = 0.0f, float y = 0.0f, float alpha = 1.0f) {
    BgaKey key;
    key.tick = tick;
    key.x = x;
    key.y = y;
    key.scale = 1.0f;
    key.red = key.green = key.blue = 1.0f;
    key.alpha = alpha;
    key.visible = true;
    return key;
}

}  // namespace kro::test
