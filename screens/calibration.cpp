/*
 * Builds the calibration click track as a WAV in memory and turns tap phases into an audio offset.
 * make_click_track writes a mono 16-bit header and then one decaying 1,500 Hz burst, repeated at
 * 40 positions 600 ms apart; every other sample stays zero. analyse_taps takes the circular mean
 * of the phases on the 600 ms beat, wraps each tap's deviation from it, and drops the two lowest
 * and two highest. From the rest it derives the mean, the spread and a clamped whole-ms offset.
 * The text helpers put a sign in front of positive values only.
 */
#include "screens/calibration.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "extract/wav_header.h"

namespace kro {
namespace {

constexpr uint32_t rate = 44100;
// 24 s at 44,100 Hz is 1,058,400 samples. The last click starts at 39 x 26,460 = 1,031,940 and
// ends at 1,035,909, so every click fits inside the track.
constexpr uint32_t track_samples = 24 * rate;
constexpr uint32_t click_spacing = 26460;  // 600 ms
constexpr uint32_t click_count = 40;
constexpr uint32_t click_length = 3969;    // 90 ms
constexpr double tone = 9424.77796076938;  // 2 pi x 1500 Hz

// The decaying tone at sample i of a click, in the exact order of operations that fixes its bytes.
int16_t click_sample(uint32_t i) {
    const double t = double(i) / double(rate);
    // The envelope decays with an 18 ms time constant. Because sin(0) is 0, each click starts at a
    // zero sample.
    const double value = std::exp(-t * 1000.0 / 18.0) * std::sin(t * tone) * 0.7 * 32767.0;
    return int16_t(value);  // truncated towards zero
}

}  // namespace

std::string make_click_track() {
    const uint32_t data_size = track_samples * 2;
    // The string is zero-filled, so the gaps between clicks are silence without further writes.
    std::string wav(extract::wav_header_size + data_size, '\0');
    uint8_t* bytes = reinterpret_cast<uint8_t*>(wav.data());
    extract::put_wav_header(bytes, 1, rate, data_size);
    uint8_t* data = bytes + extract::wav_header_size;
    for (uint32_t i = 0; i < click_length; ++i) {
        // Each sample value is computed once and written at all 40 click positions, at byte offset
        // 2 x (k x 26,460 + i).
        const uint16_t sample = uint16_t(click_sample(i));
        for (uint32_t k = 0; k < click_count; ++k) extract::write_le16(data + 2 * (k * click_spacing + i), sample);
    }
    return wav;
}

TapAnalysis analyse_taps(std::span<const double> phases) {
    TapAnalysis result;
    const size_t n = phases.size();
    // Trimming removes four taps, so at least five are needed to keep one. With four or fewer, the
    // default result is returned: offset 0, not valid.
    if (n <= 4) return result;
    double s = 0.0, c = 0.0;
    for (double p : phases) {
        // Putting phases on a circle makes taps at 590 ms and 10 ms average near 0 instead of near
        // 300.
        const double angle = p * 2.0 * std::numbers::pi / click_period_ms;
        s += std::sin(angle);
        c += std::cos(angle);
    }
    result.centre = std::atan2(s, c) * click_period_ms / (2.0 * std::numbers::pi);

    std::vector<double> deviations(n);
    // std::remainder wraps each deviation into -300..300 ms, so a tap just across the beat
    // boundary counts as slightly early, not nearly a whole period late.
    for (size_t i = 0; i < n; ++i) deviations[i] = std::remainder(phases[i] - result.centre, click_period_ms);
    std::sort(deviations.begin(), deviations.end());
    const std::span<const double> kept(deviations.data() + 2, n - 4);  // two dropped at each end

    double sum = 0.0;
    for (double d : kept) sum += d;
    result.mean = sum / double(kept.size());
    double squares = 0.0;
    for (double d : kept) squares += (d - result.mean) * (d - result.mean);
    result.spread = std::sqrt(squares / double(kept.size()));

    // The offset is the centre shifted by the trimmed mean. For example, centre 20.4 and mean 1.3
    // give 21.7, which rounds to 22.
    const double offset = std::round(result.centre + result.mean);  // halves away from zero
    // A non-finite sum leaves the offset at 0. A finite one is clamped to -150..400 before
    // conversion, so the cast cannot overflow.
    if (std::isfinite(offset)) result.offset = int32_t(std::clamp(offset, double(min_audio_offset), double(max_audio_offset)));
    result.valid = spread_trusted(result.spread);
    return result;
}

void append_offset_text(std::string& out, int32_t ms) {
    char digits[16];
    // Zero and negative values get no '+'; to_chars writes the '-' itself.
    if (ms >= 1) out += '+';
    const auto end = std::to_chars(digits, digits + sizeof digits, ms).ptr;
    out.append(digits, end);
    out += " ms";
}

std::string offset_text(int32_t ms) {
    std::string text;
    append_offset_text(text, ms);
    return text;
}

}  // namespace kro
