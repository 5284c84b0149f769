#pragma once
// Bounds-checked little-endian reads over one of the dancer's files.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace kro {

class ByteView {
public:
    explicit ByteView(std::string_view bytes) : bytes_(bytes) {}

    uint64_t size() const { return bytes_.size(); }
    // True when `length` bytes from `offset` lie inside the file (64-bit, so nothing wraps).
    bool holds(uint64_t offset, uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }

    // The reads below expect holds() to have been checked for their bytes.
    uint32_t u16(uint64_t offset) const { return byte(offset) | byte(offset + 1) << 8; }
    uint32_t u32(uint64_t offset) const { return u16(offset) | u16(offset + 2) << 16; }
    float f32(uint64_t offset) const { return std::bit_cast<float>(u32(offset)); }

    // A name in a fixed field: up to the first NUL, the field's end or the file's end.
    std::string name(uint64_t offset, uint64_t field) const {
        if (offset >= bytes_.size()) return {};
        std::string_view text = bytes_.substr(size_t(offset), size_t(std::min<uint64_t>(field, bytes_.size() - offset)));
        return std::string(text.substr(0, text.find('\0')));
    }

private:
    uint32_t byte(uint64_t offset) const { return static_cast<uint8_t>(bytes_[size_t(offset)]); }

    std::string_view bytes_;
};

}  // namespace kro
