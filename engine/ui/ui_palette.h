#pragma once
// The nine colours shared by the UI kit and the setup screens.

#include "engine/render/draw_list.h"

namespace kro {

inline constexpr Rgba ui_text{0.925f, 0.914f, 0.969f, 1.0f};
inline constexpr Rgba ui_red{0.898f, 0.282f, 0.302f, 1.0f};
inline constexpr Rgba ui_blue{0.286f, 0.706f, 1.0f, 1.0f};
inline constexpr Rgba ui_border{0.208f, 0.184f, 0.349f, 1.0f};
inline constexpr Rgba ui_text_dim{0.655f, 0.631f, 0.769f, 1.0f};
inline constexpr Rgba ui_fill_dark{0.090f, 0.082f, 0.157f, 1.0f};
inline constexpr Rgba ui_fill{0.133f, 0.122f, 0.227f, 1.0f};
inline constexpr Rgba ui_yellow{1.0f, 0.812f, 0.2f, 1.0f};
inline constexpr Rgba ui_ink{0.031f, 0.071f, 0.110f, 1.0f};

}  // namespace kro
