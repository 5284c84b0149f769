#pragma once
// MSB-first bit reader over a byte block. Reading past the end supplies zero bits and marks the
// reader as overflowed, so a decoder can refuse truncated input after the fact.

#include <cstddef>
#include <cstdint>

namespace kro {

class BitReader {
public:
    BitReader(const uint8_t* data, size_t length) : data_(data), length_(length) {}

    // The next `count` bits (0..32) without consuming them.
    uint32_t peek(int count) const {
        if (count == 0) return 0;
        uint64_t window = 0;
        const size_t first = size_t(position_ >> 3);
        for (size_t i = 0; i < 5; ++i) {
            const size_t at = first + i;
            window = (window << 8) | (at < length_ ? data_[at] : 0u);
        }
        const int skip = int(position_ & 7);
        return uint32_t((window >> (40 - skip - count)) & ((uint64_t(1) << count) - 1));
    }

    void skip(int count) { position_ += uint64_t(count); }

    uint32_t read(int count) {
        const uint32_t value = peek(count);
        skip(count);
        return value;
    }

    // Fields wider than 32 bits (file offsets of 48 bits).
    uint64_t read_wide(int count) {
        uint64_t value = 0;
        while (count > 0) {
            const int part = count > 32 ? 32 : count;
            value = (value << part) | read(part);
            count -= part;
        }
        return value;
    }

    bool overflowed() const { return position_ > uint64_t(length_) * 8; }
    // Bytes consumed so far, the last partial byte included.
    size_t bytes_used() const { return size_t((position_ + 7) >> 3); }

private:
    const uint8_t* data_;
    size_t length_;
    uint64_t position_ = 0;
};

}  // namespace kro
