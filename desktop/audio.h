#pragma once
// The game process's software mixer: one music voice and sixteen sound voices on one SDL
// audio device at 44,100 Hz, signed 16-bit stereo.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace kro::desktop {

struct Audio {
    // Interleaved 16-bit PCM. Always held by shared ownership, so a voice can finish a sample
    // that the bank or the music slot has replaced meanwhile.
    struct Sample {
        std::vector<int16_t> samples;
        int32_t channels = 1;
        int32_t rate = 44100;
    };

    struct Voice {
        std::shared_ptr<const Sample> sample;
        double position = 0.0;  // read position in frames, fractional
        bool loop = false;
        bool active = false;
    };

    Audio() = default;
    Audio(const Audio&) = delete;             // the audio thread holds a pointer to this object
    Audio& operator=(const Audio&) = delete;
    ~Audio();

    uint32_t device = 0;  // SDL audio device id, 0 when none is open
    std::array<Voice, 16> voices;
    Voice music;
    std::vector<std::shared_ptr<const Sample>> bank;  // slot n holds imported sound n
    std::vector<int32_t> mix_buffer;                  // left/right accumulators of the buffer being mixed
    double music_ms = 0.0;     // music position at the start of the last mix
    double mix_wall_ms = 0.0;  // host time at the start of the last mix
};

inline constexpr int audio_rate = 44100;
inline constexpr int audio_buffer_frames = 512;
inline constexpr int sound_voice_count = 16;

// Opens the default playback device and unpauses it; false (device 0) when SDL refuses.
bool audio_open(Audio& audio);
void audio_close(Audio& audio);

// Loads a WAV file into bank slot `slot` (the bank grows to slot + 1 entries); an unreadable
// file leaves the slot empty. Negative slots are ignored.
void load_sound_slot(Audio& audio, int slot, const std::filesystem::path& path);

// A sound code: bits 0-7 bank slot (255 = stop the voice), bits 8-11 voice, bit 16 loop.
// A code with any of bits 12-15 set is ignored.
void play_sound_code(Audio& audio, uint32_t code);
void stop_all_sounds(Audio& audio);

// Music: the whole sample plays once (or loops) on the music voice.
bool play_wav_file(Audio& audio, const std::filesystem::path& path, bool loop);
bool play_wav_bytes(Audio& audio, std::string_view bytes, bool loop);
bool play_music_sample(Audio& audio, std::shared_ptr<const Audio::Sample> sample, bool loop);
void stop_music(Audio& audio);
void release_music(Audio& audio);

// The playing position of the music in ms, interpolated with the wall clock since the last
// mix (at most two buffers' worth); -1 when no music plays or no device is open, so that the
// engine clock then runs on host time instead of waiting for a position that never moves.
double music_position_ms(Audio& audio);

// SDL's callback: `user` is the Audio, `length` bytes of interleaved stereo int16 to fill.
void audio_callback(void* user, uint8_t* stream, int length);

}  // namespace kro::desktop
