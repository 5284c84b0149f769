#pragma once
// How the flat interface reads its text, byte and document arguments.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "play/bga_document.h"

namespace kro {

inline std::string_view text_of(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// A byte range from the interface; a null pointer or a negative length counts as no bytes.
inline std::string_view bytes_of(const void* data, int32_t length) {
    if (data == nullptr || length <= 0) return {};
    return std::string_view(static_cast<const char*>(data), static_cast<size_t>(length));
}

// A parsed animation document in its slot, or the slot left empty when the text was refused.
inline void load_document(std::optional<BgaDocument>& slot, std::string_view text) {
    slot.reset();
    BgaDocument document = parse_bga(text);
    if (document.ok) slot = std::move(document);
}

}  // namespace kro
