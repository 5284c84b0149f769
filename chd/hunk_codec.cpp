/*
 * Turns the four-character codec tags in the header's compression slots into objects that each
 * decode one stored hunk into exactly one hunk of output. hunk_codec_fits judges a tag and hunk
 * size without allocating, which open_image relies on. make_hunk_codec builds the codec at first
 * use and passes it through checked, which turns a decoder that failed its own setup into
 * unusable. Generic codecs decode the whole hunk as one block. The CD codecs split a hunk into
 * sector and subcode streams and interleave them frame by frame.
 */
#include "chd/hunk_codec.h"

#include <cstring>
#include <utility>
#include <vector>

#include "chd/block_decoders.h"
#include "chd/cd_ecc.h"
#include "chd/chd.h"

namespace kro {
namespace {

constexpr uint32_t fourcc_zlib = chd_make_tag('z', 'l', 'i', 'b');
constexpr uint32_t fourcc_lzma = chd_make_tag('l', 'z', 'm', 'a');
constexpr uint32_t fourcc_huff = chd_make_tag('h', 'u', 'f', 'f');
constexpr uint32_t fourcc_flac = chd_make_tag('f', 'l', 'a', 'c');
constexpr uint32_t fourcc_zstd = chd_make_tag('z', 's', 't', 'd');
constexpr uint32_t fourcc_cdzl = chd_make_tag('c', 'd', 'z', 'l');
constexpr uint32_t fourcc_cdlz = chd_make_tag('c', 'd', 'l', 'z');
constexpr uint32_t fourcc_cdzs = chd_make_tag('c', 'd', 'z', 's');
constexpr uint32_t fourcc_cdfl = chd_make_tag('c', 'd', 'f', 'l');

// zlib, lzma, zstd and huff hunks: the whole hunk is one block of its decoder.
template <typename Decoder>
class BlockCodec final : public HunkCodec {
public:
    // Arguments go to the decoder's constructor, such as the hunk size for LzmaDecoder.
    template <typename... Args>
    explicit BlockCodec(Args&&... args) : decoder_(std::forward<Args>(args)...) {}
    bool ready() const {
        // Decoders without a ready() member are treated as always ready.
        if constexpr (requires(const Decoder& d) { d.ready(); }) {
            return decoder_.ready();
        } else {
            return true;
        }
    }
    bool decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len) override {
        return decoder_.decode(src, src_len, dest, dest_len);
    }

private:
    Decoder decoder_;
};

// Generic FLAC: a byte 'L' or 'B' names the byte order of the output samples.
class FlacCodec final : public HunkCodec {
public:
    bool decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len) override {
        // The first byte gives the byte order, and each stereo sample frame takes 4 output bytes.
        if (src_len < 1 || (src[0] != 'L' && src[0] != 'B') || dest_len % 4 != 0) return false;
        uint32_t block = uint32_t(dest_len / 4);
        while (block > 2048) block /= 2;
        size_t consumed = 0;
        // 'B' asks for big-endian output; the tag byte is skipped before the frames.
        return flac_.decode(src + 1, src_len - 1, block, uint32_t(dest_len / 4), src[0] == 'B', dest, consumed);
    }

private:
    FlacDecoder flac_;
};

enum class BaseKind { deflate, lzma, zstd };

// cdzl, cdlz and cdzs: an ECC bitmap, the length of the sector stream, the sector stream and the
// subcode stream; flagged sectors get their sync and parity rebuilt.
class CdCodec final : public HunkCodec {
public:
    CdCodec(BaseKind base, uint32_t hunk_bytes)
        : frames_(hunk_bytes / cd_frame_bytes),
          base_kind_(base),
          sectors_(size_t(frames_) * cd_sector_bytes),
          subcode_(size_t(frames_) * cd_subcode_bytes) {
        // Only the base decoder that the tag needs is built. The deflate decoder is a plain member
        // because cdzl and cdlz deflate their subcode.
        if (base == BaseKind::lzma) lzma_ = std::make_unique<LzmaDecoder>(sectors_.size());
        if (base == BaseKind::zstd) zstd_ = std::make_unique<ZstdDecoder>();
        // Two bytes can hold base lengths only up to 65535, so hunks of 65536 bytes or more use
        // three.
        length_bytes_ = hunk_bytes < 65536 ? 2 : 3;
    }

    // Readiness covers the deflate decoder and, for cdzs, the zstd decoder.
    bool ready() const { return deflate_.ready() && (!zstd_ || zstd_->ready()); }

    bool decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len) override {
        if (dest_len != size_t(frames_) * cd_frame_bytes) return false;
        // One bit per frame, rounded up: 8 frames need 1 byte, 9 need 2.
        const size_t bitmap_bytes = (size_t(frames_) + 7) / 8;
        const size_t header_bytes = bitmap_bytes + length_bytes_;
        if (src_len < header_bytes) return false;
        size_t base_len = 0;
        // The base length is stored big-endian after the bitmap.
        for (size_t i = 0; i < length_bytes_; ++i) base_len = (base_len << 8) | src[bitmap_bytes + i];
        // Bounding base_len by what follows the header keeps sub_len from wrapping.
        if (base_len > src_len - header_bytes) return false;
        const uint8_t* base = src + header_bytes;
        const uint8_t* sub = base + base_len;
        // The subcode stream is everything after the sector stream.
        const size_t sub_len = src_len - header_bytes - base_len;

        bool ok = false;
        switch (base_kind_) {
            case BaseKind::deflate:
                ok = deflate_.decode(base, base_len, sectors_.data(), sectors_.size()) &&
                     deflate_.decode(sub, sub_len, subcode_.data(), subcode_.size());
                break;
            case BaseKind::lzma:
                ok = lzma_->decode(base, base_len, sectors_.data(), sectors_.size()) &&
                     deflate_.decode(sub, sub_len, subcode_.data(), subcode_.size());
                break;
            case BaseKind::zstd:
                ok = zstd_->decode(base, base_len, sectors_.data(), sectors_.size()) &&
                     zstd_->decode(sub, sub_len, subcode_.data(), subcode_.size());
                break;
        }
        if (!ok) return false;

        // Each output frame is its sector bytes followed by its subcode bytes.
        for (uint32_t f = 0; f < frames_; ++f) {
            uint8_t* frame = dest + size_t(f) * cd_frame_bytes;
            std::memcpy(frame, sectors_.data() + size_t(f) * cd_sector_bytes, cd_sector_bytes);
            std::memcpy(frame + cd_sector_bytes, subcode_.data() + size_t(f) * cd_subcode_bytes, cd_subcode_bytes);
            // Frame f uses bit f % 8 of bitmap byte f / 8, lowest bit first, so frame 9 is bit 1
            // of byte 1.
            if (src[f / 8] & (1u << (f % 8))) cd_restore_sync_and_ecc(frame);
        }
        return true;
    }

private:
    uint32_t frames_;
    BaseKind base_kind_;
    size_t length_bytes_ = 2;
    std::vector<uint8_t> sectors_;
    std::vector<uint8_t> subcode_;
    DeflateDecoder deflate_;
    std::unique_ptr<LzmaDecoder> lzma_;
    std::unique_ptr<ZstdDecoder> zstd_;
};

// cdfl: FLAC frames of the sectors as big-endian samples, then deflated subcode starting where
// the FLAC frames end.
class CdFlacCodec final : public HunkCodec {
public:
    explicit CdFlacCodec(uint32_t hunk_bytes)
        : frames_(hunk_bytes / cd_frame_bytes),
          sectors_(size_t(frames_) * cd_sector_bytes),
          subcode_(size_t(frames_) * cd_subcode_bytes) {}

    bool ready() const { return deflate_.ready(); }

    bool decode(const uint8_t* src, size_t src_len, uint8_t* dest, size_t dest_len) override {
        if (dest_len != size_t(frames_) * cd_frame_bytes) return false;
        // Halved until a block holds at most cd_sector_bytes sample frames.
        uint32_t block = uint32_t(sectors_.size() / 4);
        while (block > uint32_t(cd_sector_bytes)) block /= 2;
        size_t consumed = 0;
        // The whole sector stream decodes as big-endian samples into sectors_, and consumed marks
        // where the FLAC frames end.
        if (!flac_.decode(src, src_len, block, uint32_t(sectors_.size() / 4), true, sectors_.data(), consumed))
            return false;
        // The deflated subcode begins at the first byte the FLAC decoder did not consume.
        if (!deflate_.decode(src + consumed, src_len - consumed, subcode_.data(), subcode_.size())) return false;
        for (uint32_t f = 0; f < frames_; ++f) {
            uint8_t* frame = dest + size_t(f) * cd_frame_bytes;
            std::memcpy(frame, sectors_.data() + size_t(f) * cd_sector_bytes, cd_sector_bytes);
            std::memcpy(frame + cd_sector_bytes, subcode_.data() + size_t(f) * cd_subcode_bytes, cd_subcode_bytes);
        }
        return true;
    }

private:
    uint32_t frames_;
    std::vector<uint8_t> sectors_;
    std::vector<uint8_t> subcode_;
    FlacDecoder flac_;
    DeflateDecoder deflate_;
};

template <typename Codec>
std::unique_ptr<HunkCodec> checked(std::unique_ptr<Codec> codec, CodecMake& outcome) {
    // A decoder that failed its own setup yields unusable and no codec.
    if (!codec->ready()) {
        outcome = CodecMake::unusable;
        return nullptr;
    }
    outcome = CodecMake::made;
    return codec;
}

}  // namespace

// Looks only at the tag and hunk size and allocates nothing.
CodecMake hunk_codec_fits(uint32_t fourcc, uint32_t hunk_bytes) {
    switch (fourcc) {
        case fourcc_zlib:
        case fourcc_lzma:
        case fourcc_zstd:
        case fourcc_huff:
        case fourcc_flac: return CodecMake::made;
        case fourcc_cdzl:
        case fourcc_cdlz:
        case fourcc_cdzs:
        // CD codecs need a whole number of frames per hunk.
        case fourcc_cdfl: return hunk_bytes % cd_frame_bytes == 0 ? CodecMake::made : CodecMake::unusable;
        default: return CodecMake::unknown;
    }
}

std::unique_ptr<HunkCodec> make_hunk_codec(uint32_t fourcc, uint32_t hunk_bytes, CodecMake& outcome) {
    // Repeats the open-time check, so nothing is built for a tag that hunk_codec_fits rejects.
    outcome = hunk_codec_fits(fourcc, hunk_bytes);
    if (outcome != CodecMake::made) return nullptr;
    switch (fourcc) {
        case fourcc_zlib: return checked(std::make_unique<BlockCodec<DeflateDecoder>>(), outcome);
        case fourcc_lzma: return checked(std::make_unique<BlockCodec<LzmaDecoder>>(size_t(hunk_bytes)), outcome);
        case fourcc_zstd: return checked(std::make_unique<BlockCodec<ZstdDecoder>>(), outcome);
        case fourcc_huff: return checked(std::make_unique<BlockCodec<HuffDecoder>>(), outcome);
        // FlacCodec has no ready(), so it is returned without going through checked.
        case fourcc_flac: return std::make_unique<FlacCodec>();
        case fourcc_cdzl:
        case fourcc_cdlz:
        case fourcc_cdzs:
        case fourcc_cdfl:
            if (fourcc == fourcc_cdfl) return checked(std::make_unique<CdFlacCodec>(hunk_bytes), outcome);
            return checked(std::make_unique<CdCodec>(fourcc == fourcc_cdzl   ? BaseKind::deflate
                                                     : fourcc == fourcc_cdlz ? BaseKind::lzma
                                                                             : BaseKind::zstd,
                                                     hunk_bytes),
                           outcome);
        default: outcome = CodecMake::unknown; return nullptr;
    }
}

}  // namespace kro
