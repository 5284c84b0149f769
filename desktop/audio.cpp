/*
 * Lets the game thread drive the mixer state that SDL's audio thread reads through audio_callback.
 * audio_open gives SDL a pointer to the Audio and starts the callbacks. Each later change to a
 * voice happens under DeviceLock, and any sample it displaces is held in a local until the lock is
 * gone, so freeing it never holds up the callback. music_position_ms builds on the position
 * audio_mix records at the start of each buffer.
 */
#include "desktop/audio.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "desktop/audio_mix.h"
#include "desktop/wav_reader.h"

namespace kro::desktop {
namespace {

// Holds SDL's device lock for one scope. With no device open nothing runs on the audio thread,
// so there is nothing to lock.
class DeviceLock {
public:
    explicit DeviceLock(uint32_t device) : device_(device) {
        if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    uint32_t device_;
};

// Two buffers of 512 frames: 1024 frames at 44,100 Hz is about 23.2 ms, the most the interpolation
// may run ahead of the last mix.
constexpr double max_interpolation_ms = 1024 * 1000 / 44100.0;

}  // namespace

Audio::~Audio() {
    // The audio thread must never outlive the object it mixes.
    audio_close(*this);
}

bool audio_open(Audio& audio) {
    if (audio.device != 0) return true;
    SDL_AudioSpec wanted{};
    wanted.freq = audio_rate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = audio_buffer_frames;
    wanted.callback = audio_callback;
    wanted.userdata = &audio;
    SDL_AudioSpec obtained{};
    // With no allowed changes, SDL converts behind the scenes, so the callback always gets signed
    // 16-bit stereo at 44,100 Hz.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) return false;
    audio.device = device;
    // The device opens paused; callbacks start only here, after the id is stored.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void audio_close(Audio& audio) {
    if (audio.device == 0) return;
    SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
}

void load_sound_slot(Audio& audio, int slot, const std::filesystem::path& path) {
    if (slot < 0) return;
    // Slot 5 in an empty bank grows it to six entries, with slots 0 to 4 empty. No lock is taken
    // because the callback reads voices only, never the bank.
    if (audio.bank.size() < size_t(slot) + 1) audio.bank.resize(size_t(slot) + 1);
    audio.bank[size_t(slot)] = load_wav_file(path);
}

void play_sound_code(Audio& audio, uint32_t code) {
    // Example: 0x10305 plays slot 5 looped on voice 3, and 0x1FF empties voice 1. An empty or
    // out-of-range slot leaves the voice as it was.
    if (code & 0xF000u) return;
    const uint32_t slot = code & 0xFFu;
    const uint32_t voice_index = (code >> 8) & 0xFu;
    const bool loop = (code & 0x10000u) != 0;
    std::shared_ptr<const Audio::Sample> sample;
    if (slot != 255) {
        if (slot >= audio.bank.size() || !audio.bank[slot]) return;
        sample = audio.bank[slot];
    }
    {
        DeviceLock lock(audio.device);
        Audio::Voice& voice = audio.voices[voice_index];
        std::swap(voice.sample, sample);
        voice.position = 0.0;
        voice.loop = loop;
        voice.active = slot != 255;
    }
    // `sample` now holds the displaced one and is released here, outside the lock.
}

void stop_all_sounds(Audio& audio) {
    std::array<std::shared_ptr<const Audio::Sample>, sound_voice_count> displaced;
    {
        DeviceLock lock(audio.device);
        for (size_t v = 0; v < audio.voices.size(); ++v) {
            Audio::Voice& voice = audio.voices[v];
            // The moved references stay alive past the lock and are freed on return.
            displaced[v] = std::move(voice.sample);
            voice.sample.reset();
            voice.active = false;
            voice.loop = false;
        }
    }
}

bool play_music_sample(Audio& audio, std::shared_ptr<const Audio::Sample> sample, bool loop) {
    if (!sample) return false;
    const double now = audio_now_ms();
    {
        DeviceLock lock(audio.device);
        std::swap(audio.music.sample, sample);
        audio.music.position = 0.0;
        audio.music.loop = loop;
        audio.music.active = true;
        // Resetting both lets music_position_ms count from 0 rather than from the old music's last
        // recorded mix.
        audio.music_ms = 0.0;
        audio.mix_wall_ms = now;
    }
    return true;  // the previous music sample is released here, outside the lock
}

bool play_wav_file(Audio& audio, const std::filesystem::path& path, bool loop) {
    return play_music_sample(audio, load_wav_file(path), loop);
}

bool play_wav_bytes(Audio& audio, std::string_view bytes, bool loop) {
    return play_music_sample(audio, read_wav_bytes(bytes), loop);
}

void stop_music(Audio& audio) {
    DeviceLock lock(audio.device);
    // Only the flag changes; the sample and position stay until release_music or the next play.
    audio.music.active = false;
}

void release_music(Audio& audio) {
    std::shared_ptr<const Audio::Sample> displaced;
    {
        DeviceLock lock(audio.device);
        displaced = std::move(audio.music.sample);
        audio.music.sample.reset();
        audio.music.position = 0.0;
        audio.music.loop = false;
        audio.music.active = false;
    }
}

double music_position_ms(Audio& audio) {
    // Without a device the position would never move; the engine then runs on host time.
    if (audio.device == 0) return -1.0;
    DeviceLock lock(audio.device);
    // Taken under the lock, so now, music_ms and mix_wall_ms come from the same mix. Example:
    // music_ms 1000 with 5 ms elapsed gives 1005; with 40 ms elapsed the cap gives 1023.2.
    const double now = audio_now_ms();
    if (!audio.music.active || !audio.music.sample) return -1.0;
    return audio.music_ms + std::min(std::max(now - audio.mix_wall_ms, 0.0), max_interpolation_ms);
}

void audio_callback(void* user, uint8_t* stream, int length) {
    // A frame is two channels of two bytes, so 2048 bytes are 512 frames.
    audio_mix(*static_cast<Audio*>(user), reinterpret_cast<int16_t*>(stream), length / 4);
}

}  // namespace kro::desktop
