#pragma once
// The start sound of the attract title and the help screen: a join, a game start, a help ended early.

#include <cstdint>

namespace kro {

inline constexpr int32_t start_sound_slot = 8;
inline constexpr int32_t start_sound_voice = 1;

}  // namespace kro
