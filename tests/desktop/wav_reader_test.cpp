/*
 * Checks the WAV reader against a table of hand-built RIFF byte strings, reading each one both
 * from memory and from a file in a temporary folder, so that both entry points must give the same
 * answer on every case. The cases cover chunk order, pad bytes, repeated chunks, unsupported
 * formats, truncation and declared sizes that run past the end. A last test builds a file with sox
 * and reads it with Python's wave module through the shell, and the reader must produce the same
 * samples.
 */
#include "desktop/wav_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desktop/wav_bytes.h"
#include "support/temp_folder.h"

namespace kro::desktop {
namespace {

using test::fmt_body;
using test::make_wav;
using test::pcm_body;
using test::put_le;
using test::riff;
using test::wav_chunk;

// One expected outcome; when readable is false, channels, rate and samples keep their defaults and
// are never compared.
struct WavCase {
    const char* name;
    std::string bytes;
    bool readable;
    int32_t channels = 0;
    int32_t rate = 0;
    std::vector<int16_t> samples = {};
};

// wav_chunk pads the 5-byte body to 6 bytes, so the reader must skip the pad to reach the fmt
// chunk; the lone 0x7f byte is half a sample and is dropped, which leaves {11, 22}.
std::string odd_data_then_chunk() {
    // A 5-byte data chunk: two whole samples, then its pad byte, then a chunk that must be found.
    std::string data = pcm_body({11, 22}) + "\x7f";
    return riff(wav_chunk("data", data) + wav_chunk("fmt ", fmt_body(1, 8000, 16)));
}

// Writes a data header whose declared size is larger than the bytes that follow, with no pad; riff
// counts only the bytes actually present, so the reader has to stop at the end of the buffer.
std::string data_declaring(uint32_t declared, const std::vector<int16_t>& present) {
    std::string chunk = "data";
    put_le(chunk, declared, 4);
    return riff(wav_chunk("fmt ", fmt_body(2, 44100, 16)) + chunk + pcm_body(present));
}

// Sixteen bytes of format plus a two-byte zero extension; the reader must accept a fmt chunk
// longer than 16 bytes.
std::string extended_fmt() {
    std::string body = fmt_body(2, 48000, 16) + std::string("\x00\x00", 2);  // 18-byte format chunk
    return riff(wav_chunk("fmt ", body) + wav_chunk("data", pcm_body({1, 2, 3, 4})));
}

std::vector<WavCase> wav_cases() {
    const std::string fmt_mono = wav_chunk("fmt ", fmt_body(1, 22050, 16));
    const std::string fmt_stereo = wav_chunk("fmt ", fmt_body(2, 44100, 16));
    const std::string data_abc = wav_chunk("data", pcm_body({100, -200, 300}));
    // Header sizes behind the truncation cases: make_wav puts 12 RIFF bytes, 24 of fmt and an
    // 8-byte data header before the samples, so cutting at 30 bytes ends inside the fmt body, and
    // 44 + 5 keeps the whole samples 1 and 2 plus half of 3.
    return {
        {"plain mono", make_wav(1, 22050, {1, -1, 32767, -32768}), true, 1, 22050, {1, -1, 32767, -32768}},
        {"plain stereo", make_wav(2, 44100, {5, 6, 7, 8}), true, 2, 44100, {5, 6, 7, 8}},
        {"data before fmt", riff(data_abc + fmt_mono), true, 1, 22050, {100, -200, 300}},
        {"odd chunk padded", riff(wav_chunk("LIST", "abc") + fmt_mono + data_abc), true, 1, 22050, {100, -200, 300}},
        {"odd data size rounds down", odd_data_then_chunk(), true, 1, 8000, {11, 22}},
        {"extended format chunk", extended_fmt(), true, 2, 48000, {1, 2, 3, 4}},
        {"format tag not PCM still reads", riff(wav_chunk("fmt ", fmt_body(1, 44100, 16, 3)) + data_abc), true, 1, 44100,
         {100, -200, 300}},
        {"last data chunk counts", riff(fmt_mono + data_abc + wav_chunk("data", pcm_body({9}))), true, 1, 22050, {9}},
        {"last fmt counts (valid)", riff(wav_chunk("fmt ", fmt_body(1, 8000, 8)) + fmt_stereo + wav_chunk("data", pcm_body({1, 2}))),
         true, 2, 44100, {1, 2}},
        {"last fmt counts (8 bits)", riff(fmt_stereo + wav_chunk("fmt ", fmt_body(1, 8000, 8)) + data_abc), false},
        {"8 bits", riff(wav_chunk("fmt ", fmt_body(1, 44100, 8)) + data_abc), false},
        {"3 channels", riff(wav_chunk("fmt ", fmt_body(3, 44100, 16)) + data_abc), false},
        {"rate 0", riff(wav_chunk("fmt ", fmt_body(1, 0, 16)) + data_abc), false},
        {"rate above int32", riff(wav_chunk("fmt ", fmt_body(1, 0x80000000u, 16)) + data_abc), false},
        {"fmt of 15 bytes is skipped", riff(wav_chunk("fmt ", fmt_body(1, 44100, 16).substr(0, 15)) + data_abc), false},
        {"no fmt", riff(data_abc), false},
        {"no data", riff(fmt_mono), false},
        {"empty data", riff(fmt_mono + wav_chunk("data", "")), false},
        {"stereo without a whole frame", riff(fmt_stereo + wav_chunk("data", pcm_body({7}))), false},
        {"not RIFF", "RIFX" + make_wav(1, 44100, {1}).substr(4), false},
        {"not WAVE", make_wav(1, 44100, {1}).replace(8, 4, "AVI "), false},
        {"header only", std::string("RIFF\0\0\0\0WAVE", 12), false},
        {"empty", "", false},
        {"truncated inside fmt", make_wav(1, 44100, {1, 2}).substr(0, 30), false},
        {"truncated data keeps whole samples", make_wav(1, 44100, {1, 2, 3}).substr(0, 44 + 5), true, 1, 44100, {1, 2}},
        {"declared data beyond the end", data_declaring(0xFFFFFFF0u, {1, 2, 3, 4}), true, 2, 44100, {1, 2, 3, 4}},
        {"declared odd size beyond the end", data_declaring(0x7FFFFFFFu, {1, 2}), true, 2, 44100, {1, 2}},
    };
}

TEST(WavReader, MemoryAndFileReadersAgreeOnEveryCase) {
    const kro::test::TempFolder folder;
    const std::string path = folder / "case.wav";
    for (const WavCase& c : wav_cases()) {
        SCOPED_TRACE(c.name);
        {
            // The stream closes at the end of this block, so the file is fully written before
            // load_wav_file opens it; trunc empties the file left by the previous case.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(c.bytes.data(), std::streamsize(c.bytes.size()));
        }
        const auto from_memory = read_wav_bytes(c.bytes);
        const auto from_file = load_wav_file(path);
        for (const auto& sample : {from_memory, from_file}) {
            // An ASSERT inside the loop stops the whole test at the first case whose readability
            // is wrong.
            ASSERT_EQ(sample != nullptr, c.readable);
            if (!sample) continue;
            EXPECT_EQ(sample->channels, c.channels);
            EXPECT_EQ(sample->rate, c.rate);
            EXPECT_EQ(sample->samples, c.samples);
        }
    }
}

TEST(WavReader, FileThatCannotBeReadGivesNothing) {
    const kro::test::TempFolder folder;
    EXPECT_EQ(load_wav_file(folder / "no-such-file.wav"), nullptr);
    // The path exists but names a directory, which cannot be read as a WAV file.
    EXPECT_EQ(load_wav_file(folder.path()), nullptr);  // a folder
}

// Oracle: sox writes the file, Python's wave module reads it independently.
TEST(WavReaderTools, ReadsWhatSoxWritesAsPythonWaveDoes) {
    const kro::test::TempFolder folder;
    const std::string wav = folder / "sox.wav";
    const std::string dump = wav + ".txt";
    const std::string make = "sox -n -r 22050 -c 2 -b 16 '" + wav + "' synth 0.05 sine 440 sine 660 vol 0.9 2>/dev/null";
    // Needs sox on the PATH; the test fails, rather than skips, when the command does not exit
    // with 0.
    ASSERT_EQ(std::system(make.c_str()), 0);
    // Python prints channels and rate on the first line, then every sample as a signed
    // little-endian 16-bit value, so the C++ side can read them with >>.
    const std::string read = "python3 -c \"import wave,struct,sys\nw=wave.open(sys.argv[1])\n"
                             "f=w.readframes(w.getnframes())\nprint(w.getnchannels(),w.getframerate())\n"
                             "print(' '.join(str(v) for v in struct.unpack('<%dh'%(len(f)//2),f)))\" '" +
                             wav + "' > '" + dump + "'";
    ASSERT_EQ(std::system(read.c_str()), 0);
    std::ifstream in(dump);
    int channels = 0, rate = 0;
    in >> channels >> rate;
    std::vector<int16_t> expected;
    for (int value; in >> value;) expected.push_back(int16_t(value));

    const auto sample = load_wav_file(wav);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->channels, channels);
    EXPECT_EQ(sample->rate, rate);
    // 0.05 s at 22050 Hz is about 1100 stereo frames, so well over 2000 samples show that the sine
    // was actually written.
    EXPECT_GT(expected.size(), 2000u);
    EXPECT_EQ(sample->samples, expected);
}

}  // namespace
}  // namespace kro::desktop
