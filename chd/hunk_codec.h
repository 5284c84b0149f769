#pragma once
// Hunk codecs: one object per codec slot of an open image, created when the slot's first hunk is
// read (never for an image that is only opened and refused) and reused for every later hunk, so
// that decoding allocates nothing once the first hunk has been read.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kro {

class HunkCodec {
public:
    virtual ~HunkCodec() = default;
    // Decodes one compressed block into exactly `dest_len` bytes; false on any failure.
    virtual bool decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len) = 0;
};

enum class CodecMake { made, unknown, unusable };

// The decoder for a codec's four-character code and the image's hunk size. `unknown` for a code
// this reader does not know; `unusable` when the codec cannot work with this hunk size (the CD
// codecs need whole frames) or its library refused to start.
std::unique_ptr<HunkCodec> make_hunk_codec(uint32_t fourcc, uint32_t hunk_bytes, CodecMake& outcome);

// What make_hunk_codec would answer for the code and hunk size, without allocating anything:
// `made` when the codec is known and fits the hunk size (its library may still refuse to start).
CodecMake hunk_codec_fits(uint32_t fourcc, uint32_t hunk_bytes);

}  // namespace kro
