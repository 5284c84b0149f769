#pragma once
// How the flat interface reads its text and byte arguments.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kro {

inline std::string_view text_of(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// A byte range from the interface; a null pointer or a negative length counts as no bytes.
inline std::string_view bytes_of(const void* data, int32_t length) {
    if (data == nullptr || length <= 0) return {};
    return std::string_view(static_cast<const char*>(data), static_cast<size_t>(length));
}

}  // namespace kro
