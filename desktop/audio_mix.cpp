/*
 * Does the arithmetic of one audio callback. audio_mix zeroes a 32-bit accumulator buffer, has
 * mix_voice add the music voice and then each sound voice, and clamps the sum into 16-bit output
 * once. mix_voice keeps each voice's fractional position, so the next buffer continues where this
 * one stopped.
 */
#include "desktop/audio_mix.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace kro::desktop {

double audio_now_ms() {
    return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

void mix_voice(Audio::Voice& voice, int32_t* accumulators, int frames) {
    if (!voice.active || !voice.sample || frames < 1) return;
    const Audio::Sample& sample = *voice.sample;
    const int32_t channels = sample.channels;
    if ((channels != 1 && channels != 2) || sample.rate <= 0) return;
    const size_t frame_count = sample.samples.size() / size_t(channels);
    if (frame_count < 1) {  // nothing whole to play
        voice.active = false;
        return;
    }
    const double end = double(frame_count);
    // A 22,050 Hz sample advances 0.5 source frames per output frame.
    const double step = sample.rate / 44100.0;
    const int16_t* data = sample.samples.data();
    const size_t right = channels == 2 ? 1 : 0;  // a mono sample plays on both sides

    double position = voice.position;
    for (int frame = 0; frame < frames; ++frame) {
        if (position >= end) {
            if (!voice.loop) {
                voice.active = false;
                break;
            }
            // A modulo, not one subtraction: a step longer than the sample still lands inside it.
            position = std::fmod(position, end);
        }
        const auto i = size_t(position);
        const double f = position - double(i);
        size_t j = i + 1;
        // At the last frame the neighbour is frame 0 when looping, else the frame itself. Example:
        // position 10.25 gives a + (b - a) x 0.25 from frames 10 and 11.
        if (j >= frame_count) j = voice.loop ? 0 : i;
        const size_t a_index = i * size_t(channels);
        const size_t b_index = j * size_t(channels);
        const double left_a = data[a_index], left_b = data[b_index];
        const double right_a = data[a_index + right], right_b = data[b_index + right];
        accumulators[2 * frame] += int32_t(left_a + (left_b - left_a) * f);
        accumulators[2 * frame + 1] += int32_t(right_a + (right_b - right_a) * f);
        position += step;
    }
    voice.position = position;
}

void audio_mix(Audio& audio, int16_t* out, int frames) {
    if (frames < 1) return;
    if (audio.music.sample && audio.music.sample->rate > 0) {
        // Recorded before mixing, so it is the position at the buffer's start: frame 44,100 of a
        // 44,100 Hz sample is 1000 ms.
        audio.music_ms = audio.music.position * 1000.0 / audio.music.sample->rate;
        audio.mix_wall_ms = audio_now_ms();
    }
    const size_t count = 2 * size_t(frames);
    // The buffer only grows, so no callback allocates after the first of its size.
    if (audio.mix_buffer.size() < count) audio.mix_buffer.resize(count);
    int32_t* accumulators = audio.mix_buffer.data();
    std::fill_n(accumulators, count, 0);

    mix_voice(audio.music, accumulators, frames);
    for (Audio::Voice& voice : audio.voices) mix_voice(voice, accumulators, frames);

    // Two voices at 20,000 sum to 40,000, which clamps to 32,767.
    for (size_t n = 0; n < count; ++n) out[n] = int16_t(std::clamp(accumulators[n], -32768, 32767));
}

}  // namespace kro::desktop
