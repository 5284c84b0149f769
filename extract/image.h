#pragma once
// A decoded picture as the library's decoders produce it and the PNG writer and texture upload read it.

#include <cstdint>
#include <vector>

namespace kro::extract {

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;         // 3 (R, G, B) or 4 (R, G, B, A)
    std::vector<uint8_t> pixels;  // width x height x channels samples, rows top to bottom, channels interleaved
    bool ok = false;              // a failed decode leaves every field zero or empty
};

}  // namespace kro::extract
