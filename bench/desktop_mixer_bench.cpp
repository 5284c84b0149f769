// Cost of mixing one 512-frame device buffer (11.6 ms of audio at 44,100 Hz).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "desktop/audio_mix.h"

namespace {

using kro::desktop::Audio;

std::shared_ptr<Audio::Sample> tone(int32_t channels, int32_t rate, int frames) {
    auto sample = std::make_shared<Audio::Sample>();
    sample->channels = channels;
    sample->rate = rate;
    sample->samples.resize(size_t(frames) * size_t(channels));
    for (size_t n = 0; n < sample->samples.size(); ++n) sample->samples[n] = int16_t(8000.0 * std::sin(double(n) * 0.031));
    return sample;
}

// Music (a stereo track) and `sounds` looping sound voices at the rates the imported sounds and
// click tracks use, so every voice stays active for the whole run.
void setup(Audio& audio, int sounds) {
    audio.music = {tone(2, 44100, 44100 * 4), 0.0, true, true};
    const int32_t rates[] = {22050, 44100, 32000, 11025};
    for (int v = 0; v < sounds; ++v) audio.voices[size_t(v)] = {tone(v % 2 + 1, rates[v % 4], 20000 + 997 * v), 0.0, true, true};
}

void mix_buffer(benchmark::State& state) {
    Audio audio;
    setup(audio, int(state.range(0)));
    std::vector<int16_t> out(2 * 512);
    for (auto _ : state) {
        kro::desktop::audio_mix(audio, out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = double(state.range(0) + 1);
}
BENCHMARK(mix_buffer)->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
