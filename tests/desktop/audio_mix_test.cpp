/*
 * Tests audio_mix, which sums the active sound voices and the music into interleaved 16-bit stereo
 * output. Each source is stepped by its rate over 44100 per output frame and read by linear
 * interpolation. Also tested are the calls that prepare what the mixer reads: play_sound_code, the
 * music start, stop and release calls, and load_sound_slot. Each test builds an Audio by hand and
 * sets voices directly or through codes. It then mixes a few frames and compares exact sample
 * values, so any change to stepping, interpolation, wrapping or clamping shows up here.
 */
#include "desktop/audio_mix.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kro::desktop {
namespace {

// Returns a shared Sample, so a voice, the music and the bank can hold the same one.
std::shared_ptr<Audio::Sample> sample_of(int32_t channels, int32_t rate, std::vector<int16_t> values) {
    auto sample = std::make_shared<Audio::Sample>();
    sample->channels = channels;
    sample->rate = rate;
    sample->samples = std::move(values);
    return sample;
}

// Mixes `frames` frames with a lone sound voice and returns the interleaved output.
std::vector<int16_t> mix(Audio& audio, int frames) {
    // The buffer is prefilled with a non-zero pattern. Expected silence must then come from
    // audio_mix writing zeros to every frame, not from the vector's own zeros.
    std::vector<int16_t> out(2 * size_t(frames), int16_t(0x5555));
    audio_mix(audio, out.data(), frames);
    return out;
}

// Expands mono values into identical left and right values, which is how a mono sample is expected
// to come out.
std::vector<int16_t> both_sides(const std::vector<int16_t>& mono) {
    std::vector<int16_t> out;
    for (int16_t v : mono) out.insert(out.end(), {v, v});
    return out;
}

struct VoiceCase {
    const char* name;
    std::shared_ptr<Audio::Sample> sample;
    bool loop;
    double start;
    std::vector<int16_t> expected;  // interleaved output of as many frames as it holds
    bool active_after;
};

std::vector<VoiceCase> voice_cases() {
    return {
        {"one-frame one-shot plays once", sample_of(1, 44100, {1234}), false, 0.0, both_sides({1234, 0, 0}), false},
        {"looping 22050 Hz interpolates across the wrap", sample_of(1, 22050, {0, 100, 200, 300}), true, 0.0,
         both_sides({0, 50, 100, 150, 200, 250, 300, 150, 0, 50}), true},
        {"one-shot past its last frame holds that frame", sample_of(1, 44100, {0, 100, 200, 300}), false, 3.5,
         both_sides({300, 0}), false},
        {"truncation toward zero", sample_of(1, 22050, {-100, -201}), true, 0.0, both_sides({-100, -150, -201, -150, -100}),
         true},
        {"11025 Hz: four output frames per sample frame", sample_of(1, 11025, {0, 400, 800}), false, 0.0,
         both_sides({0, 100, 200, 300, 400, 500, 600, 700, 800, 800, 800, 800, 0}), false},
        {"88200 Hz skips every other frame", sample_of(1, 88200, {0, 10, 20, 30, 40}), false, 0.0,
         both_sides({0, 20, 40, 0}), false},
        {"step longer than a looping sample wraps inside it", sample_of(1, 220500, {100, 200}), true, 0.0,
         both_sides({100, 200, 100, 200, 100}), true},
        {"stereo keeps its sides", sample_of(2, 44100, {1, -1, 2, -2}), false, 0.0, {1, -1, 2, -2, 0, 0}, false},
        {"stereo at 22050 Hz interpolates each side", sample_of(2, 22050, {0, 1000, 100, 3000}), false, 0.0,
         {0, 1000, 50, 2000, 100, 3000, 100, 3000, 0, 0}, false},
        {"stereo with an odd sample count ignores the part frame", sample_of(2, 44100, {5, 6, 7}), true, 0.0,
         {5, 6, 5, 6, 5, 6}, true},
        {"no whole frame plays nothing", sample_of(2, 44100, {7}), true, 0.0, {0, 0, 0, 0}, false},
        {"empty sample plays nothing", sample_of(1, 44100, {}), true, 0.0, {0, 0}, false},
    };
}

TEST(AudioMix, VoiceEdgeCases) {
    for (const VoiceCase& c : voice_cases()) {
        SCOPED_TRACE(c.name);
        Audio audio;
        // Voice 5 is arbitrary; every other voice stays inactive, so the output is this voice
        // alone.
        Audio::Voice& voice = audio.voices[5];
        voice.sample = c.sample;
        voice.loop = c.loop;
        voice.position = c.start;
        voice.active = true;
        EXPECT_EQ(mix(audio, int(c.expected.size() / 2)), c.expected);
        EXPECT_EQ(voice.active, c.active_after);
        // A looping voice that is still active must have wrapped, so its position stays within one
        // step of the sample's frame count.
        if (c.loop && c.active_after) {
            const double frames = double(c.sample->samples.size() / size_t(c.sample->channels));
            EXPECT_LT(voice.position, frames + c.sample->rate / 44100.0);  // never far past the end
        }
    }
}

// All playback state lives in the voice and music positions, so buffers of 1, 7, 0 and 56 frames
// must match one 64-frame mix. That includes the fractional music start of 1.25 and the 32000 Hz
// step.
TEST(AudioMix, SplitBuffersGiveTheSameOutputAsOne) {
    Audio whole, split;
    const auto sample = sample_of(2, 32000, {0, 0, 1000, -1000, 3000, -3000, -500, 500, 700, 70});
    for (Audio* audio : {&whole, &split}) {
        // Voice aggregates are given in the order sample, position, loop, active, as the position
        // and active checks in the code tests confirm.
        audio->voices[0] = {sample, 0.0, true, true};
        audio->music = {sample, 1.25, false, true};
    }
    std::vector<int16_t> expected = mix(whole, 64);
    std::vector<int16_t> got;
    for (int frames : {1, 7, 0, 56}) {
        const std::vector<int16_t> part = mix(split, frames);
        got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, expected);
}

TEST(AudioMix, SumsEveryVoiceAndClampsOnce) {
    Audio audio;
    // First frame: 30000 + 30000 = 60000, clamped to 32767. Second frame: -60000, clamped to
    // -32768, on both sides since mono feeds both.
    audio.voices[0] = {sample_of(1, 44100, {30000, -30000, 30000}), 0.0, false, true};
    audio.voices[15] = {sample_of(1, 44100, {30000, -30000, -30000}), 0.0, false, true};
    audio.music = {sample_of(2, 44100, {0, 0, 0, 0, 5000, -5000}), 0.0, false, true};
    // Third frame: 30000 - 30000 + 5000 on the left stays exact; the clamp is taken on the sum only.
    EXPECT_EQ(mix(audio, 3), (std::vector<int16_t>{32767, 32767, -32768, -32768, 5000, -5000}));
}

TEST(AudioMix, RecordsMusicPositionAtBufferStart) {
    Audio audio;
    audio.music = {sample_of(1, 22050, std::vector<int16_t>(22050, 1)), 0.0, false, true};
    // After 441 output frames at a step of 0.5, the music has moved 220.5 frames. The second mix
    // records that start position as 220.5 / 22050 s = 10 ms.
    mix(audio, 441);  // 10 ms of output, 220.5 frames of a 22050 Hz sample
    EXPECT_DOUBLE_EQ(audio.music.position, 220.5);
    mix(audio, 441);
    EXPECT_DOUBLE_EQ(audio.music_ms, 10.0);
    EXPECT_GT(audio.mix_wall_ms, 0.0);
}

class AudioCodes : public testing::Test {
protected:
    // A bank of ten slots with only slots 3 and 4 filled, and voice 7 already playing slot 3 from
    // position 1. The ignored codes can then be checked against a known voice.
    void SetUp() override {
        audio.bank.resize(10);
        audio.bank[3] = sample_of(1, 44100, {100, 200});
        audio.bank[4] = sample_of(1, 44100, {-7});
        audio.voices[7] = {audio.bank[3], 1.0, false, true};
    }
    Audio audio;
};

TEST_F(AudioCodes, StartsTheSlotOnTheVoiceWithItsLoopFlag) {
    // Code layout as used here: the low byte is the slot, the bits from 8 up give the voice, and
    // bit 16 sets looping. This code starts slot 4 on voice 15 with looping.
    play_sound_code(audio, 4u | 15u << 8 | 1u << 16);
    const Audio::Voice& voice = audio.voices[15];
    EXPECT_EQ(voice.sample, audio.bank[4]);
    EXPECT_TRUE(voice.active);
    EXPECT_TRUE(voice.loop);
    EXPECT_EQ(voice.position, 0.0);

    play_sound_code(audio, 3u | 7u << 8);  // restarts a playing voice from the beginning
    EXPECT_EQ(audio.voices[7].position, 0.0);
    EXPECT_FALSE(audio.voices[7].loop);
}

TEST_F(AudioCodes, SlotFiftyFiveStopsTheVoiceAndKeepsTheLoopBit) {
    // Slot 255 stops voice 7 and drops its sample; the loop flag from bit 16 is still stored.
    play_sound_code(audio, 255u | 7u << 8 | 1u << 16);
    EXPECT_FALSE(audio.voices[7].active);
    EXPECT_EQ(audio.voices[7].sample, nullptr);
    EXPECT_TRUE(audio.voices[7].loop);
    EXPECT_EQ(mix(audio, 1), (std::vector<int16_t>{0, 0}));
}

TEST_F(AudioCodes, IgnoredCodesLeaveEveryVoiceAlone) {
    const struct {
        const char* name;
        uint32_t code;
    } ignored[] = {
        {"bit 12", 3u | 1u << 12},          {"bit 15 with stop", 255u | 7u << 8 | 1u << 15},
        {"no event", 0xFFFFFFFFu},          {"slot beyond the bank", 20u | 7u << 8},
        {"empty bank slot", 5u | 7u << 8},
    };
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.name);
        play_sound_code(audio, c.code);
        EXPECT_EQ(audio.voices[7].sample, audio.bank[3]);
        EXPECT_TRUE(audio.voices[7].active);
        EXPECT_EQ(audio.voices[7].position, 1.0);
        for (size_t v = 0; v < audio.voices.size(); ++v) {
            if (v != 7) {
                EXPECT_FALSE(audio.voices[v].active) << v;
            }
        }
    }
}

TEST_F(AudioCodes, ReplacedBankSampleFinishesOnItsVoice) {
    // Restarting voice 7 on slot 3 sets its position back to 0 before the bank slot is replaced.
    play_sound_code(audio, 3u | 7u << 8);
    std::weak_ptr<const Audio::Sample> old = audio.bank[3];
    audio.bank[3] = sample_of(1, 44100, {9});
    // The voice keeps its own reference to the old sample, so it still plays 100 and 200 after the
    // bank slot changes.
    EXPECT_EQ(mix(audio, 2), (std::vector<int16_t>{100, 100, 200, 200}));
    stop_all_sounds(audio);
    // The weak_ptr expires only once stop_all_sounds drops the voice's reference; the bank no
    // longer holds the old sample.
    EXPECT_TRUE(old.expired());
    for (const Audio::Voice& voice : audio.voices) {
        EXPECT_FALSE(voice.active);
        EXPECT_FALSE(voice.loop);
        EXPECT_EQ(voice.sample, nullptr);
    }
}

TEST(AudioMusic, StartStopAndReleaseWithoutDevice) {
    Audio audio;
    // A null sample and a truncated WAV are both refused and leave the music inactive.
    EXPECT_FALSE(play_music_sample(audio, nullptr, true));
    EXPECT_FALSE(play_wav_bytes(audio, "RIFF", false));
    EXPECT_FALSE(audio.music.active);

    const auto first = sample_of(1, 44100, {1, 2, 3});
    ASSERT_TRUE(play_music_sample(audio, first, true));
    EXPECT_TRUE(audio.music.active);
    EXPECT_TRUE(audio.music.loop);
    // No device: the position does not move, so the engine is told there is none.
    EXPECT_EQ(music_position_ms(audio), -1.0);

    // Two frames at 44100 Hz advance the position by exactly 2. Stopping keeps the sample and the
    // position but makes the output silent, while release resets all three fields.
    mix(audio, 2);
    stop_music(audio);
    EXPECT_FALSE(audio.music.active);
    EXPECT_EQ(audio.music.sample, first);
    EXPECT_EQ(audio.music.position, 2.0);
    EXPECT_EQ(mix(audio, 1), (std::vector<int16_t>{0, 0}));

    release_music(audio);
    EXPECT_EQ(audio.music.sample, nullptr);
    EXPECT_EQ(audio.music.position, 0.0);
    EXPECT_FALSE(audio.music.loop);
}

TEST(AudioBank, LoadsSlotsAndGrowsWithEmptyEntries) {
    Audio audio;
    // A negative slot is ignored. Slot 4 grows the bank to five empty entries even though the file
    // cannot be loaded, and a smaller slot later never shrinks it.
    load_sound_slot(audio, -1, "/nonexistent.wav");
    EXPECT_TRUE(audio.bank.empty());
    load_sound_slot(audio, 4, "/nonexistent.wav");
    ASSERT_EQ(audio.bank.size(), 5u);
    for (const auto& entry : audio.bank) EXPECT_EQ(entry, nullptr);
    load_sound_slot(audio, 1, "/nonexistent.wav");
    EXPECT_EQ(audio.bank.size(), 5u);
}

}  // namespace
}  // namespace kro::desktop
