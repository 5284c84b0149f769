/*
 * Scans keys in stored order for the first whose tick exceeds the given one. With ticks 0, 10 and
 * 20, tick 15 pairs keys 1 and 2 at fraction 0.5.
 */
#include "engine/bga/bga_document.h"

namespace kro {

KeySegment find_key_segment(std::span<const BgaKey> keys, float tick) {
    if (keys.size() < 2 || tick < keys[0].tick) return {};
    for (size_t i = 1; i < keys.size(); ++i) {
        if (tick >= keys[i].tick) continue;
        const BgaKey& a = keys[i - 1];
        const BgaKey& b = keys[i];
        if (!a.visible) return {};
        return {&a, &b, (tick - a.tick) / (b.tick - a.tick), true};
    }
    return {};
}

}  // namespace kro
