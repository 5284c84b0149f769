#pragma once
// The blink phases of the two life bars; the engine keeps them across stages.

#include <array>
#include <cstdint>

namespace kro {

struct LifeBlink {
    std::array<int32_t, 2> phase{};  // 0 or 1 per player, toggled on every draw of its life bar
};

}  // namespace kro
