#pragma once
// The audio calibration's arithmetic: the click track it plays and the analysis of the taps.

#include <cstdint>
#include <span>
#include <string>

namespace kro {

inline constexpr double click_period_ms = 600.0;  // 100 beats per minute

// The offsets in ms that the analysis can give. The audio offset setting stays within them
// wherever it comes from: a hand-edited value beyond them would move the play clock by weeks.
inline constexpr int32_t min_audio_offset = -150;
inline constexpr int32_t max_audio_offset = 400;

// The click track: a mono 16-bit WAV of 24 s with a 1,500 Hz click every 600 ms.
std::string make_click_track();

struct TapAnalysis {
    double centre = 0.0;  // circular mean of the phases, ms (-300..300)
    double mean = 0.0;    // mean deviation from the centre after dropping two taps at each end
    double spread = 0.0;  // population standard deviation of those deviations
    int32_t offset = 0;   // ms, min_audio_offset..max_audio_offset
    bool valid = false;   // spread at most 35 ms
};

// Taps are trusted when their spread is at most 35 ms (never when it is not a number).
inline bool spread_trusted(double spread) { return spread <= 35.0; }

// Phases in ms (0 <= phase < 600); with 4 or fewer the result is offset 0, not valid.
TapAnalysis analyse_taps(std::span<const double> phases);

// "+35 ms", "0 ms", "-20 ms".
std::string offset_text(int32_t ms);
// The same, appended to `out`.
void append_offset_text(std::string& out, int32_t ms);

}  // namespace kro
