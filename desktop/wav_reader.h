#pragma once
// The two WAV readers: RIFF/WAVE with 16-bit PCM, mono or stereo.

#include <filesystem>
#include <memory>
#include <string_view>

#include "desktop/audio.h"

namespace kro::desktop {

// Empty when the file cannot be read or does not hold a usable 16-bit mono or stereo sample.
std::shared_ptr<Audio::Sample> load_wav_file(const std::filesystem::path& path);

// The same for WAV bytes already in memory.
std::shared_ptr<Audio::Sample> read_wav_bytes(std::string_view bytes);

}  // namespace kro::desktop
