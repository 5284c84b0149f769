#include "extract/sound_rom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "chd/test_tools.h"

namespace kro::extract {
namespace {

struct Record {
    uint8_t rate_code = 255;
    uint32_t start = 0;
    uint32_t end = 0;  // inclusive
};

// A sound table from records: rate code in byte 0, the 24-bit addresses spread over bytes 4, 8, 12
// and 7, 11, 15; the other bytes are filled with noise the decoder must not read.
std::vector<uint8_t> sound_table(const std::vector<Record>& records) {
    std::vector<uint8_t> table;
    for (const Record& r : records) {
        uint8_t bytes[16];
        for (int i = 0; i < 16; ++i) bytes[i] = 0xA5;
        bytes[0] = r.rate_code;
        bytes[4] = static_cast<uint8_t>(r.start >> 16);
        bytes[8] = static_cast<uint8_t>(r.start >> 8);
        bytes[12] = static_cast<uint8_t>(r.start);
        bytes[7] = static_cast<uint8_t>(r.end >> 16);
        bytes[11] = static_cast<uint8_t>(r.end >> 8);
        bytes[15] = static_cast<uint8_t>(r.end);
        table.insert(table.end(), bytes, bytes + 16);
    }
    return table;
}

uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

std::vector<int16_t> samples_of(const std::vector<uint8_t>& wav) {
    std::vector<int16_t> samples;
    for (size_t at = 44; at + 1 < wav.size(); at += 2) {
        samples.push_back(static_cast<int16_t>(wav[at] | wav[at + 1] << 8));
    }
    return samples;
}

TEST(SoundRom, RefusesRaggedTables) {
    std::vector<uint8_t> rom(64, 0x08);
    auto table = sound_table({{255, 0, 3}});
    EXPECT_EQ(decode_sound_rom(table, rom).size(), 1u);
    for (size_t size : {0, 15, 17}) {
        std::vector<uint8_t> ragged(size, 0);
        EXPECT_TRUE(decode_sound_rom(ragged, rom).empty()) << size;
    }
}

TEST(SoundRom, DecodesTheFirstSamples) {
    struct Case {
        std::vector<uint8_t> rom;
        std::vector<int16_t> samples;
    };
    const Case cases[] = {
        {{0x00, 0x00}, {15, 30, 45, 60}},  // the step stays at 127: 127 x 230 >> 8 = 114 is raised
        {{0x80}, {-15, 0}},                // 127 x -1 / 8 truncates towards zero
        {{0x77}, {238, 808}},              // 127 x 15 / 8, then step 127 x 614 >> 8 = 304
        {{0xF8}, {-238, -276}},
    };
    for (const Case& c : cases) {
        auto sounds = decode_sound_rom(sound_table({{255, 0, static_cast<uint32_t>(c.rom.size() - 1)}}), c.rom);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(samples_of(sounds[0]), c.samples);
    }
}

TEST(SoundRom, WritesTheWavHeader) {
    std::vector<uint8_t> rom(16, 0x08);
    auto sounds = decode_sound_rom(sound_table({{0, 5, 5}, {255, 0, 9}, {127, 2, 3}}), rom);
    ASSERT_EQ(sounds.size(), 3u);
    struct Expected {
        uint32_t rate;
        uint32_t data_size;
    };
    const Expected expected[] = {{172, 4}, {44100, 40}, {22050, 8}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& wav = sounds[i];
        ASSERT_EQ(wav.size(), 44 + expected[i].data_size);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        EXPECT_EQ(u32_at(wav, 4), 36 + expected[i].data_size);
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(u32_at(wav, 16), 16u);
        EXPECT_EQ(u32_at(wav, 20), 1u | 1u << 16);  // PCM, one channel
        EXPECT_EQ(u32_at(wav, 24), expected[i].rate);
        EXPECT_EQ(u32_at(wav, 28), 2 * expected[i].rate);
        EXPECT_EQ(u32_at(wav, 32), 2u | 16u << 16);  // 2 bytes per frame, 16 bits
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
        EXPECT_EQ(u32_at(wav, 40), expected[i].data_size);
    }
}

TEST(SoundRom, AddressRanges) {
    std::vector<uint8_t> rom(100, 0x08);
    EXPECT_EQ(decode_sound_rom(sound_table({{255, 0, 99}}), rom).size(), 1u);
    EXPECT_TRUE(decode_sound_rom(sound_table({{255, 0, 100}}), rom).empty());
    EXPECT_TRUE(decode_sound_rom(sound_table({{255, 10, 9}}), rom).empty());
    // A bad record anywhere drops the good ones before it.
    EXPECT_TRUE(decode_sound_rom(sound_table({{255, 0, 9}, {255, 0, 9}, {255, 50, 200}}), rom).empty());
    EXPECT_TRUE(decode_sound_rom(sound_table({{255, 0, 0}}), {}).empty());
    // The full 24-bit address width reaches past a small ROM.
    EXPECT_TRUE(decode_sound_rom(sound_table({{255, 0x010000, 0x010001}}), rom).empty());
}

// Bytes 0x77 saturate after three bytes and then clip both samples: 53 of them clip 100 samples;
// a following 0x7F clips one more (its low nibble swings back down). Bytes 0x08 never clip.
TEST(SoundRom, RefusesAboveOneClippedSampleInAHundred) {
    auto rom_with = [](bool one_more) {
        std::vector<uint8_t> rom(53, 0x77);
        if (one_more) rom.push_back(0x7F);
        size_t clipping = rom.size();
        rom.resize(5000, 0x08);  // 10,000 samples in all
        return std::pair(rom, static_cast<uint32_t>(clipping));
    };
    auto [passing, passing_split] = rom_with(false);
    auto sounds = decode_sound_rom(sound_table({{255, 0, passing_split - 1}, {255, passing_split, 4999}}), passing);
    ASSERT_EQ(sounds.size(), 2u);
    auto samples = samples_of(sounds[0]);
    EXPECT_EQ(samples.back(), 32767);  // clipped samples are clamped
    EXPECT_EQ(samples_of(sounds[1]).front(), 15);  // every sound starts afresh

    auto [refused, refused_split] = rom_with(true);
    EXPECT_TRUE(decode_sound_rom(sound_table({{255, 0, refused_split - 1}, {255, refused_split, 4999}}), refused).empty());
}

TEST(SoundRom, RefusesMoreThanAGibibyteOfOutput) {
    // Sixteen sounds over the whole 24-bit range would be 64 MiB each, 1 GiB and their headers in all.
    std::vector<uint8_t> rom(1u << 24, 0x08);
    std::vector<Record> records(16, Record{255, 0, 0xFFFFFF});
    EXPECT_TRUE(decode_sound_rom(sound_table(records), rom).empty());
}

// Python's wave module and soxi read the headers we write.
TEST(SoundRomTools, WavFilesReadBackInPythonAndSox) {
    std::vector<uint8_t> rom(300, 0x08);
    auto sounds = decode_sound_rom(sound_table({{0, 0, 9}, {255, 10, 299}}), rom);
    ASSERT_EQ(sounds.size(), 2u);
    test::TempFolder folder;
    for (size_t i = 0; i < sounds.size(); ++i) test::write_file(folder / (std::to_string(i) + ".wav"), sounds[i]);
    std::string python = "python3 -c \"import wave,sys\nfor n in sys.argv[1:]:\n w=wave.open(n)\n"
                         " print(w.getnchannels(),w.getsampwidth(),w.getframerate(),w.getnframes(),"
                         "int.from_bytes(w.readframes(1),'little',signed=True))\" ";
    std::string wav = folder / "1.wav";
    std::string command = python + (folder / "0.wav") + " " + wav + " > " + (folder / "python.txt") +
                          " && (soxi -r " + wav + " && soxi -c " + wav + " && soxi -b " + wav + " && soxi -s " + wav +
                          ") > " + (folder / "soxi.txt");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto read = [](const std::string& path) {
        const std::vector<uint8_t> bytes = test::read_file(path);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(read(folder / "python.txt"), "1 2 172 20 15\n1 2 44100 580 15\n");
    EXPECT_EQ(read(folder / "soxi.txt"), "44100\n1\n16\n580\n");
}

}  // namespace
}  // namespace kro::extract
