#pragma once
// The general-purpose block decoders that the hunk codecs are built from. Each keeps its library
// context from block to block.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "chd/huffman_decoder.h"

typedef struct z_stream_s z_stream;
struct ZSTD_DCtx_s;
typedef struct ZSTD_DCtx_s ZSTD_DCtx;

namespace kro {

// Raw deflate (no zlib header).
class DeflateDecoder {
public:
    DeflateDecoder();
    ~DeflateDecoder();
    DeflateDecoder(const DeflateDecoder&) = delete;
    DeflateDecoder& operator=(const DeflateDecoder&) = delete;
    bool ready() const { return ready_; }
    bool decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len);

private:
    std::unique_ptr<z_stream> stream_;
    bool ready_ = false;
};

// Raw LZMA1 (lc 3, lp 0, pb 2) without header or end marker; the output size ends the stream.
class LzmaDecoder {
public:
    explicit LzmaDecoder(size_t max_output);
    ~LzmaDecoder();
    LzmaDecoder(const LzmaDecoder&) = delete;
    LzmaDecoder& operator=(const LzmaDecoder&) = delete;
    bool decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One zstd frame.
class ZstdDecoder {
public:
    ZstdDecoder();
    ~ZstdDecoder();
    ZstdDecoder(const ZstdDecoder&) = delete;
    ZstdDecoder& operator=(const ZstdDecoder&) = delete;
    bool ready() const { return context_ != nullptr; }
    bool decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len);

private:
    ZSTD_DCtx* context_ = nullptr;
};

// Headerless FLAC frames of 16-bit stereo at 44.1 kHz.
class FlacDecoder {
public:
    FlacDecoder();
    ~FlacDecoder();
    FlacDecoder(const FlacDecoder&) = delete;
    FlacDecoder& operator=(const FlacDecoder&) = delete;
    // Decodes `sample_frames` stereo samples written as 16-bit words in the given byte order.
    // `consumed` receives how many bytes of `src` the frames took.
    bool decode(const uint8_t* src, size_t src_len, uint32_t block_size, uint32_t sample_frames, bool big_endian,
                uint8_t* dest, size_t& consumed);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The 8-bit Huffman coding of the `huff` codec.
class HuffDecoder {
public:
    HuffDecoder() : tree_(256, 16) {}
    bool decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len);

private:
    HuffmanDecoder tree_;
};

}  // namespace kro
