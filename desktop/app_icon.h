#pragma once
// The program's own icon, drawn by code: a step pad (four corner arrows around a centre panel) on
// a dark rounded square, in the launcher's colours.

#include <array>
#include <cstdint>
#include <vector>

namespace kro::desktop {

// Sizes offered to the launcher's window manager; the game window takes the one SDL can set.
inline constexpr std::array<int, 5> app_icon_sizes{16, 32, 48, 64, 128};
inline constexpr int game_window_icon_size = 64;

// The icon at `size` x `size` pixels: rows top to bottom, 4 bytes per pixel (R, G, B and straight
// alpha). Empty for a size outside 1..256.
std::vector<uint8_t> app_icon_pixels(int size);

}  // namespace kro::desktop
