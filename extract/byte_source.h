#pragma once
// Random-access input for the disc image reader. It keeps no read position of its own: every
// read names its absolute offset.

#include <cstdint>

namespace kro::extract {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The total length in bytes.
    virtual uint64_t size() const = 0;
    // Copies up to `count` bytes from `offset`; the number copied: fewer near the end, 0 at or past
    // the end and 0 on any failure.
    virtual uint64_t read(uint64_t offset, uint8_t* destination, uint64_t count) const = 0;
};

}  // namespace kro::extract
