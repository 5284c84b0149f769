#pragma once
// The mixing arithmetic of the audio callback, callable without a device.

#include <cstdint>

#include "desktop/audio.h"

namespace kro::desktop {

// Adds F frames of one voice into `accumulators` (2 x F, left and right interleaved),
// resampling linearly from the sample's rate to 44,100 Hz. Advances the voice; a one-shot voice
// that reaches its end becomes inactive.
void mix_voice(Audio::Voice& voice, int32_t* accumulators, int frames);

// Mixes one device buffer of `frames` stereo frames into `out`: the music voice, then sound voices
// 0..15, accumulated in 32 bits and clamped once. Records the music position at the buffer's start.
void audio_mix(Audio& audio, int16_t* out, int frames);

// Host time of the mixer in ms: the performance counter scaled by its frequency.
double audio_now_ms();

}  // namespace kro::desktop
