#pragma once
// The arrow modifiers on one pad's five panels (0 down-left, 1 up-left, 2 centre, 3 up-right,
// 4 down-right) and on the ten panels of double play.

#include <cstdint>
#include <random>

namespace kro {

// Left to right: 0 <-> 4, 1 <-> 3, the centre stays.
uint16_t mirror_pad(uint16_t panels);
// The pad turned by 180 degrees: 0 <-> 3, 1 <-> 4, the centre stays.
uint16_t turn_pad(uint16_t panels);
// Double play's turn over both pads: each arrow also gains its image under the 180-degree turn of
// the two pads together (the row keeps its own arrows).
uint16_t add_double_turn(uint16_t panels);
// As many draws as the pad has arrows, each putting one arrow on the left group (0, 1, 2) or the
// right group (3, 4); panels drawn twice merge, so arrows may be lost.
uint16_t random_pad(uint16_t panels, std::mt19937& random);

}  // namespace kro
