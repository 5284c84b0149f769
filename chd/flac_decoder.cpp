/*
 * Decodes headerless FLAC frames held in memory into interleaved 16-bit stereo bytes, using
 * libFLAC's stream decoder. The read callback serves bytes from memory: a 42-byte stream header
 * while priming, then the caller's compressed block. The write callback copies samples to the
 * destination in the requested byte order until the requested number of frames is reached. The
 * decoder is primed again only when the block size changes or a flush fails. decode reports how
 * many source bytes libFLAC consumed, so callers can find data stored after the frames.
 */
#include <FLAC/stream_decoder.h>

#include <cstring>

#include "chd/block_decoders.h"

namespace kro {

// The frames carry no stream header, so the decoder is primed once with a made-up STREAMINFO
// (fixed block size, 44.1 kHz, stereo, 16 bits); each block after that only flushes the decoder,
// which keeps its buffers.
struct FlacDecoder::State {
    FLAC__StreamDecoder* decoder = nullptr;
    uint32_t primed_block_size = 0;  // 0 = not primed
    bool serving_header = false;
    uint8_t header[42] = {};
    const uint8_t* src = nullptr;
    size_t src_len = 0;
    // Counts the bytes handed out from the current source. tell_cb reports it, so it also becomes
    // the decode position.
    size_t served = 0;
    uint8_t* dest = nullptr;
    // needed and written count stereo sample frames of 4 output bytes each.
    uint32_t needed = 0;
    uint32_t written = 0;
    bool big_endian = false;
    bool failed = false;

    ~State() {
        if (decoder) {
            FLAC__stream_decoder_finish(decoder);
            FLAC__stream_decoder_delete(decoder);
        }
    }

    static FLAC__StreamDecoderReadStatus read_cb(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes,
                                                 void* user) {
        State& s = *static_cast<State*>(user);
        const uint8_t* data = s.serving_header ? s.header : s.src;
        const size_t length = s.serving_header ? sizeof s.header : s.src_len;
        const size_t left = length - s.served;
        // Once the current source is used up, end of stream is reported, so libFLAC never reads
        // past the block.
        if (left == 0 || *bytes == 0) {
            *bytes = 0;
            return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
        }
        const size_t count = left < *bytes ? left : *bytes;
        std::memcpy(buffer, data + s.served, count);
        s.served += count;
        *bytes = count;
        return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    }

    static FLAC__StreamDecoderTellStatus tell_cb(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* user) {
        *offset = static_cast<State*>(user)->served;
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    }

    static FLAC__StreamDecoderWriteStatus write_cb(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                   const FLAC__int32* const channels[], void* user) {
        State& s = *static_cast<State*>(user);
        if (frame->header.channels != 2 || frame->header.bits_per_sample != 16) {
            s.failed = true;
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }
        // For big endian the high byte goes first: sample 0x1234 is written as 12 34, otherwise as
        // 34 12.
        const uint32_t hi = s.big_endian ? 0 : 1;
        const uint32_t lo = 1 - hi;
        // Samples past needed are dropped, so a frame longer than the space left cannot overrun
        // dest.
        for (uint32_t i = 0; i < frame->header.blocksize && s.written < s.needed; ++i, ++s.written) {
            uint8_t* out = s.dest + size_t(s.written) * 4;
            for (int channel = 0; channel < 2; ++channel) {
                // The cast keeps the low 16 bits, which is the two's-complement form of the signed
                // sample.
                const uint16_t sample = uint16_t(channels[channel][i]);
                out[channel * 2 + hi] = uint8_t(sample >> 8);
                out[channel * 2 + lo] = uint8_t(sample);
            }
        }
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void error_cb(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* user) {
        static_cast<State*>(user)->failed = true;
    }

    bool prime(uint32_t block_size) {
        // init_stream needs an uninitialized decoder, so a used one is finished first; the libFLAC
        // object itself is kept.
        if (decoder) FLAC__stream_decoder_finish(decoder);
        // Cleared so that a failed prime forces another attempt on the next block.
        primed_block_size = 0;
        if (!decoder) decoder = FLAC__stream_decoder_new();
        if (!decoder) return false;
        static constexpr uint8_t fixed[42] = {'f', 'L', 'a', 'C', 0x80, 0x00, 0x00, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                              0x0A, 0xC4, 0x42, 0xF0};
        std::memcpy(header, fixed, sizeof header);
        // The block size goes, high byte first, into the two 16-bit fields at bytes 8-9 and 10-11;
        // the rest of the header stays as in fixed.
        header[8] = header[10] = uint8_t(block_size >> 8);
        header[9] = header[11] = uint8_t(block_size);
        if (FLAC__stream_decoder_init_stream(decoder, read_cb, nullptr, tell_cb, nullptr, nullptr, write_cb, nullptr,
                                             error_cb, this) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
            return false;
        serving_header = true;
        served = 0;
        failed = false;
        // After the metadata the decoder must be waiting for frame sync. Any other state, or a
        // call to error_cb, means the header was not accepted.
        const bool ok = FLAC__stream_decoder_process_until_end_of_metadata(decoder) && !failed &&
                        FLAC__stream_decoder_get_state(decoder) == FLAC__STREAM_DECODER_SEARCH_FOR_FRAME_SYNC;
        serving_header = false;
        if (ok) primed_block_size = block_size;
        return ok;
    }
};

FlacDecoder::FlacDecoder() : state_(std::make_unique<State>()) {}

FlacDecoder::~FlacDecoder() = default;

bool FlacDecoder::decode(const uint8_t* src, size_t src_len, uint32_t block_size, uint32_t sample_frames,
                         bool big_endian, uint8_t* dest, size_t& consumed) {
    State& s = *state_;
    if (block_size < 16 || block_size > 65535) return false;
    // A never-primed state has primed_block_size 0, below the minimum of 16, so flush is never
    // called on a null decoder. With an unchanged size, a flush alone resets the decoder for the
    // new block.
    if (s.primed_block_size != block_size || !FLAC__stream_decoder_flush(s.decoder)) {
        if (!s.prime(block_size)) return false;
    }
    s.src = src;
    s.src_len = src_len;
    s.served = 0;
    s.dest = dest;
    s.needed = sample_frames;
    s.written = 0;
    s.big_endian = big_endian;
    s.failed = false;
    // Decodes one frame per call until enough sample frames arrive. End of stream or abort stops
    // early, and the test after the loop catches the shortfall.
    while (s.written < s.needed) {
        if (!FLAC__stream_decoder_process_single(s.decoder) || s.failed) return false;
        const FLAC__StreamDecoderState state = FLAC__stream_decoder_get_state(s.decoder);
        if (state == FLAC__STREAM_DECODER_END_OF_STREAM || state == FLAC__STREAM_DECODER_ABORTED) break;
    }
    if (s.written < s.needed || s.failed) return false;
    FLAC__uint64 position = 0;
    // The position is the byte offset in src just past the consumed frames; CdFlacCodec uses it to
    // find the subcode that follows.
    if (!FLAC__stream_decoder_get_decode_position(s.decoder, &position) || position > src_len) return false;
    consumed = size_t(position);
    return true;
}

}  // namespace kro
