/*
 * Remaps arrow bit masks, one bit per panel, for the mirror, turn, double-turn and random
 * modifiers. The fixed modifiers send each set bit through a table of target panels.
 */
#include "play/arrow_modifiers.h"

#include <bit>

namespace kro {

namespace {

// Only bits 0 to 4 are read, so any higher bit is dropped; mirroring panels 0 and 1 (3) gives
// panels 4 and 3 (24).
uint16_t map_panels(uint16_t panels, const int (&to)[5]) {
    uint16_t result = 0;
    for (int panel = 0; panel < 5; ++panel) {
        if (panels & (1u << panel)) result |= static_cast<uint16_t>(1u << to[panel]);
    }
    return result;
}

}  // namespace

uint16_t mirror_pad(uint16_t panels) {
    static constexpr int to[5] = {4, 3, 2, 1, 0};
    return map_panels(panels, to);
}

uint16_t turn_pad(uint16_t panels) {
    static constexpr int to[5] = {3, 4, 2, 0, 1};
    return map_panels(panels, to);
}

uint16_t add_double_turn(uint16_t panels) {
    static constexpr int to[10] = {8, 9, 7, 5, 6, 3, 4, 2, 0, 1};
    // Starting from the input keeps the original arrows, and only bits 0 to 9 are mapped.
    uint16_t result = panels;
    for (int panel = 0; panel < 10; ++panel) {
        if (panels & (1u << panel)) result |= static_cast<uint16_t>(1u << to[panel]);
    }
    return result;
}

uint16_t random_pad(uint16_t panels, std::mt19937& random) {
    const int draws = std::popcount(static_cast<unsigned>(panels & 0x1Fu));
    uint16_t result = 0;
    for (int i = 0; i < draws; ++i) {
        const uint32_t y = random();
        // The first draw goes left on an odd number, and later draws on an even one; each draw
        // consumes two numbers from the generator.
        const bool left = i == 0 ? (y & 1u) != 0 : (y & 1u) == 0;
        const uint32_t z = random();
        const uint32_t panel = left ? z % 3 : 3 + (z & 1u);
        result |= static_cast<uint16_t>(1u << panel);
    }
    return result;
}

}  // namespace kro
