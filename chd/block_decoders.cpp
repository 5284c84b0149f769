/*
 * Wraps raw deflate (zlib), raw LZMA1 (liblzma), zstd and the in-house Huffman tree behind one
 * decode(src, dest) shape. Each decoder keeps its library context between blocks and resets or
 * re-initialises it per call. A block counts as decoded only when it fills exactly dest_len bytes.
 */
#include "chd/block_decoders.h"

#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <cstring>

namespace kro {

DeflateDecoder::DeflateDecoder() : stream_(std::make_unique<z_stream>()) {
    std::memset(stream_.get(), 0, sizeof(z_stream));
    // Window bits of -15 select raw deflate with no header; if init fails, ready_ stays false and
    // decode refuses every block.
    ready_ = inflateInit2(stream_.get(), -15) == Z_OK;
}

DeflateDecoder::~DeflateDecoder() {
    if (ready_) inflateEnd(stream_.get());
}

bool DeflateDecoder::decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len) {
    // z_stream lengths are uInt, so larger sizes would be truncated.
    if (!ready_ || src_len > UINT32_MAX || dest_len > UINT32_MAX) return false;
    z_stream& z = *stream_;
    if (inflateReset(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(src);
    z.avail_in = uInt(src_len);
    z.next_out = dest;
    z.avail_out = uInt(dest_len);
    const int result = inflate(&z, Z_FINISH);
    // total_out counts from the reset, so a stream that ends short of dest_len fails.
    return result == Z_STREAM_END && z.total_out == dest_len;
}

struct LzmaDecoder::State {
    lzma_stream stream = LZMA_STREAM_INIT;
    lzma_options_lzma options{};
    ~State() { lzma_end(&stream); }
};

LzmaDecoder::LzmaDecoder(size_t max_output) : state_(std::make_unique<State>()) {
    // Any dictionary at least as large as a block decodes it; this is the size the encoder
    // announces for such blocks (the next 2^n or 3 * 2^n from 4 KiB up).
    uint32_t dictionary = 1u << 30;
    // Example: max_output 19,584 skips 4,096, 6,144, 8,192, 12,288 and 16,384, then takes 24,576
    // (3 << 13).
    for (int n = 12; n < 30; ++n) {
        if ((1u << n) >= max_output) { dictionary = 1u << n; break; }
        if ((3u << (n - 1)) >= max_output) { dictionary = 3u << (n - 1); break; }
    }
    lzma_options_lzma& o = state_->options;
    o.dict_size = dictionary;
    o.lc = 3;
    o.lp = 0;
    o.pb = 2;
}

LzmaDecoder::~LzmaDecoder() = default;

bool LzmaDecoder::decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len) {
    State& s = *state_;
    // The exact output size ends the stream; ALLOW_EOPM also accepts an end marker.
    lzma_set_ext_size(s.options, dest_len);
    s.options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    const lzma_filter chain[2] = {{LZMA_FILTER_LZMA1EXT, &s.options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // Re-initialising the same stream keeps the decoder's memory (its dictionary) from block to block.
    if (lzma_raw_decoder(&s.stream, chain) != LZMA_OK) return false;
    s.stream.next_in = src;
    s.stream.avail_in = src_len;
    s.stream.next_out = dest;
    s.stream.avail_out = dest_len;
    const lzma_ret result = lzma_code(&s.stream, LZMA_FINISH);
    return result == LZMA_STREAM_END && s.stream.avail_out == 0;
}

ZstdDecoder::ZstdDecoder() : context_(ZSTD_createDCtx()) {}

ZstdDecoder::~ZstdDecoder() { ZSTD_freeDCtx(context_); }

bool ZstdDecoder::decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len) {
    if (!context_) return false;
    const size_t result = ZSTD_decompressDCtx(context_, dest, dest_len, src, src_len);
    return !ZSTD_isError(result) && result == dest_len;
}

bool HuffDecoder::decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len) {
    BitReader bits(src, src_len);
    // The code table comes first in the same bit stream, and the symbol codes follow it directly.
    if (!tree_.import_tree_huffman(bits)) return false;
    for (size_t i = 0; i < dest_len; ++i) {
        const int symbol = tree_.decode_one(bits);
        if (symbol < 0) return false;
        dest[i] = uint8_t(symbol);
    }
    // Overflow means codes ran past src on zero fill bits, so the input was truncated.
    return !bits.overflowed();
}

}  // namespace kro
