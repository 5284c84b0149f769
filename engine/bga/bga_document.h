#pragma once
// Background animations as the engine keeps them: layers of keys, and the key lookup that plays them.
// The library's documents are read into this form by play/bga_document.h.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kro {

struct BgaKey {
    float tick = 0.0f;  // sixtieths of a second
    float x = 0.0f;
    float y = 0.0f;
    float pivot_x = 0.0f;
    float pivot_y = 0.0f;
    float scale = 0.0f;
    float rotation = 0.0f;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
    bool visible = false;
};

struct BgaLayer {
    int32_t index = 0;          // the drawing slot the player selects layers by
    std::string name;           // the layer's image name as written
    std::vector<BgaKey> keys;   // in document order; nothing sorts them
};

struct BgaDocument {
    std::string source;  // normalised as an asset name
    int32_t strt = 0;    // hundredths of a second
    std::vector<BgaLayer> layers;
    bool ok = false;
};

// The two keys around a tick; a and b point into the layer's keys and must not outlive them.
struct KeySegment {
    const BgaKey* a = nullptr;
    const BgaKey* b = nullptr;
    float fraction = 0.0f;  // 0 at a's tick, towards 1 at b's
    bool found = false;
};

// The segment of a layer's keys that holds `tick`: none before the first key, at or after the
// last one, or while the earlier key hides the layer.
KeySegment find_key_segment(std::span<const BgaKey> keys, float tick);

}  // namespace kro
