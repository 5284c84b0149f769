#pragma once
// Builds RIFF/WAVE byte strings for the mixer and reader tests.

#include <cstdint>
#include <string>
#include <vector>

namespace kro::desktop::test {

inline void put_le(std::string& out, uint32_t value, int bytes) {
    for (int n = 0; n < bytes; ++n) out.push_back(char((value >> (8 * n)) & 0xFF));
}

// One chunk: id, declared size, body, and the pad byte after an odd body.
inline std::string wav_chunk(const std::string& id, const std::string& body, bool pad = true) {
    std::string out = id;
    put_le(out, uint32_t(body.size()), 4);
    out += body;
    if (pad && body.size() % 2 == 1) out.push_back('\0');
    return out;
}

inline std::string fmt_body(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t tag = 1) {
    std::string body;
    put_le(body, tag, 2);
    put_le(body, channels, 2);
    put_le(body, rate, 4);
    put_le(body, rate * channels * bits / 8, 4);
    put_le(body, channels * bits / 8, 2);
    put_le(body, bits, 2);
    return body;
}

inline std::string pcm_body(const std::vector<int16_t>& samples) {
    std::string body;
    for (int16_t s : samples) put_le(body, uint16_t(s), 2);
    return body;
}

// "RIFF", the size of the rest, "WAVE", then the chunks as given.
inline std::string riff(const std::string& chunks) {
    std::string out = "RIFF";
    put_le(out, uint32_t(4 + chunks.size()), 4);
    return out + "WAVE" + chunks;
}

inline std::string make_wav(uint32_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    return riff(wav_chunk("fmt ", fmt_body(channels, rate, 16)) + wav_chunk("data", pcm_body(samples)));
}

}  // namespace kro::desktop::test
