#pragma once
// A GL texture as the engine draws with it.

#include <cstdint>

namespace kro {

// A width or height below 1 means the texture is not loaded; drawing with it does nothing.
struct Texture {
    int32_t id = 0;
    int32_t width = 0;
    int32_t height = 0;
};

inline bool texture_loaded(const Texture& texture) { return texture.width >= 1 && texture.height >= 1; }

}  // namespace kro
