// The mixer on a real SDL audio device: the dummy driver for the lock and position paths,
// the disk driver to capture what the callback really outputs.
#include "desktop/audio.h"
#include "desktop/audio_mix.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/files.h"
#include "desktop/wav_bytes.h"
#include "support/temp_folder.h"

namespace kro::desktop {
namespace {

constexpr double two_buffers_ms = 1024 * 1000 / 44100.0;

class AudioDevice : public testing::Test {
protected:
    void open_driver(const char* driver) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        saved_driver_ = old ? old : "";
        had_driver_ = old != nullptr;
        setenv("SDL_AUDIODRIVER", driver, 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    }
    void TearDown() override {
        audio_close(audio);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (had_driver_) setenv("SDL_AUDIODRIVER", saved_driver_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    Audio audio;

private:
    std::string saved_driver_;
    bool had_driver_ = false;
};

TEST_F(AudioDevice, MusicPositionFollowsTheMixedFrames) {
    open_driver("dummy");
    ASSERT_TRUE(audio_open(audio));
    ASSERT_NE(audio.device, 0u);
    SDL_PauseAudioDevice(audio.device, 1);  // from here on only this test mixes

    EXPECT_EQ(music_position_ms(audio), -1.0);
    std::vector<int16_t> tone(44100 * 2, 100);
    ASSERT_TRUE(play_wav_bytes(audio, test::make_wav(2, 44100, tone), false));
    const double at_start = music_position_ms(audio);
    EXPECT_GE(at_start, 0.0);
    EXPECT_LE(at_start, two_buffers_ms);

    std::vector<int16_t> out(2 * 4410);
    SDL_LockAudioDevice(audio.device);
    audio_mix(audio, out.data(), 4410);  // 100 ms
    audio_mix(audio, out.data(), 441);   // records the position at 100 ms
    SDL_UnlockAudioDevice(audio.device);
    const double later = music_position_ms(audio);
    EXPECT_GE(later, 100.0);
    EXPECT_LE(later, 100.0 + two_buffers_ms);

    // Long after the last mix the interpolation stops at exactly two buffers: not sooner, not later.
    SDL_LockAudioDevice(audio.device);
    audio.mix_wall_ms = audio_now_ms() - 1000.0;
    const double recorded = audio.music_ms;
    SDL_UnlockAudioDevice(audio.device);
    EXPECT_DOUBLE_EQ(music_position_ms(audio), recorded + two_buffers_ms);

    stop_music(audio);
    EXPECT_EQ(music_position_ms(audio), -1.0);
    audio_close(audio);
    EXPECT_EQ(audio.device, 0u);
    audio_close(audio);  // closing twice is harmless
}

TEST_F(AudioDevice, CodesAndMusicChangeVoicesWhilePlaying) {
    open_driver("dummy");
    ASSERT_TRUE(audio_open(audio));
    audio.bank.push_back(std::make_shared<Audio::Sample>(Audio::Sample{std::vector<int16_t>(300, 5), 1, 22050}));
    const std::string music = test::make_wav(1, 48000, std::vector<int16_t>(2000, -3));
    // Change the voices under the running callback for a while; the sanitizers watch the sharing.
    int music_started = 0;
    for (int round = 0; round < 200; ++round) {
        play_sound_code(audio, 0u | uint32_t(round % 16) << 8 | uint32_t(round % 2) << 16);
        if (round % 7 == 0) music_started += play_wav_bytes(audio, music, round % 2 == 0) ? 1 : 0;
        if (round % 11 == 0) release_music(audio);
        if (round % 13 == 0) stop_all_sounds(audio);
        if (round % 5 == 0) audio.bank[0] = std::make_shared<Audio::Sample>(Audio::Sample{{1, 2, 3}, 1, 44100});
        SDL_Delay(round % 3 == 0 ? 1 : 0);
    }
    EXPECT_EQ(music_started, 29);  // every music start was taken
    // The last code started a voice on the replaced sample, and the callback still holds it.
    SDL_LockAudioDevice(audio.device);
    const bool voice_on_new_sample = std::any_of(std::begin(audio.voices), std::end(audio.voices), [&](const auto& voice) {
        return voice.active && voice.sample == audio.bank[0];
    });
    SDL_UnlockAudioDevice(audio.device);
    EXPECT_TRUE(voice_on_new_sample);
    audio_close(audio);
}

TEST_F(AudioDevice, DiskDriverCapturesTheMixedOutput) {
    const kro::test::TempFolder folder;
    const std::string capture = folder / "capture.raw";
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    open_driver("disk");

    // Music: 1000 stereo frames at 22050 Hz of a ramp, so every output frame is known.
    std::vector<int16_t> music;
    for (int n = 0; n < 1000; ++n) music.insert(music.end(), {int16_t(10 * n), int16_t(-20 * n)});
    ASSERT_TRUE(play_wav_bytes(audio, test::make_wav(2, 22050, music), false));
    // A looping mono sound on voice 3: 1, 2, 3, 1, 2, 3, ...
    audio.bank.resize(3);
    audio.bank[2] = std::make_shared<Audio::Sample>(Audio::Sample{{1, 2, 3}, 1, 44100});
    play_sound_code(audio, 2u | 3u << 8 | 1u << 16);

    ASSERT_TRUE(audio_open(audio));
    SDL_Delay(100);
    audio_close(audio);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");

    const std::string bytes = read_file(capture).value_or("");
    const size_t frames = bytes.size() / 4;
    ASSERT_GE(frames, 2100u) << "the disk driver wrote too little";
    for (size_t k = 0; k < frames; ++k) {
        const auto at = [&](size_t index) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * k + 2 * index;
            return int16_t(uint16_t(p[0] | p[1] << 8));
        };
        // Output frame k reads music position k / 2: a ramp interpolates exactly; the one-shot
        // music holds its last frame for position 999.5 and ends after it.
        const int sound = int(k % 3) + 1;
        int left = sound, right = sound;
        if (k < 2000) {
            const double position = std::min(k / 2.0, 999.0);
            left += int(10 * position);
            right += int(-20 * position);
        }
        ASSERT_EQ(at(0), left) << "frame " << k;
        ASSERT_EQ(at(1), right) << "frame " << k;
    }
}

}  // namespace
}  // namespace kro::desktop
