#pragma once
// The intro animation: 304 PTX frames of 160 x 120 pixels, laid out as one picture sheet.

#include <cstdint>
#include <span>

#include "extract/image.h"

namespace kro::extract {

inline constexpr int32_t intro_frame_count = 304;
inline constexpr int32_t intro_frame_width = 160;
inline constexpr int32_t intro_frame_height = 120;
inline constexpr int32_t intro_sheet_columns = 16;  // frame i sits in column i mod 16, row i div 16
inline constexpr int32_t intro_sheet_width = intro_frame_width * intro_sheet_columns;                  // 2560
inline constexpr int32_t intro_sheet_height = intro_frame_height * (intro_frame_count / intro_sheet_columns);  // 2280

// The 2560 x 2280 RGB sheet (each frame's red and blue exchanged and reduced to 5-6-5 levels), or the
// all-zero Image when the animation or any of its frames does not decode.
Image decode_ani_sheet(std::span<const uint8_t> bytes);

}  // namespace kro::extract
