#pragma once
// The result codes a screen leaves for the host, handed out oldest first.

#include <cstdint>
#include <optional>
#include <vector>

namespace kro {

// Takes the oldest code; none when the queue is empty.
inline std::optional<int32_t> take_oldest(std::vector<int32_t>& queue) {
    if (queue.empty()) return std::nullopt;
    const int32_t code = queue.front();
    queue.erase(queue.begin());
    return code;
}

}  // namespace kro
