// The click track and the tap analysis against Python: the WAV module and the sample formula for
// the click track's bytes, math.remainder and statistics.pstdev for the analysis.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/calibration.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace kro {
namespace {

// Each test gets its own temporary folder (folder_). The C++ side writes its files there and the
// Python script runs there, so the script opens them by bare name.
class CalibrationPythonTools : public ::testing::Test {
protected:
    // Runs the script in the test's folder and returns what it prints.
    std::string python(const std::string& script) {
        test::write_text(folder_ / "check.py", script);
        // The cd lets the script open click.wav and write out.txt by relative name. The folder
        // path is wrapped in single quotes for the shell.
        const std::string command = "cd '" + folder_.path().string() + "' && python3 check.py > out.txt";
        // A failed or missing python3 returns a fixed string that cannot equal any expected
        // output, so the test's EXPECT_EQ fails instead of reading an absent out.txt.
        if (std::system(command.c_str()) != 0) return "python failed";
        const std::vector<uint8_t> out = test::read_file(folder_ / "out.txt");
        return std::string(out.begin(), out.end());
    }
    test::TempFolder folder_;
};

// Python rebuilds the whole file on its own: 40 clicks of 3,969 samples, one every 26,460 samples
// (0.6 s at 44,100 Hz, the 600 ms period of the tap phases). Each sample is the decaying sine
// scaled to 0.7 of full scale and truncated toward zero by int(). The samples are packed as 16-bit
// little-endian after a 44-byte PCM header.
TEST_F(CalibrationPythonTools, ClickTrackBytes) {
    const std::string wav = make_click_track();
    test::write_text(folder_ / "click.wav", wav);
    const std::string out = python(
        "import math, struct, wave\n"
        "w = wave.open('click.wav', 'rb')\n"
        "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes(), w.getcomptype())\n"
        "frames = w.readframes(w.getnframes())\n"
        "samples = [0] * 1058400\n"
        "for i in range(3969):\n"
        "    v = int(math.exp(-(i / 44100) * 1000 / 18) * math.sin((i / 44100) * 9424.77796076938) * 0.7 * 32767)\n"
        "    for k in range(40):\n"
        "        samples[26460 * k + i] = v\n"
        "expected = struct.pack('<%dh' % len(samples), *samples)\n"
        "header = (b'RIFF' + struct.pack('<I', 36 + 2116800) + b'WAVEfmt ' +\n"
        "          struct.pack('<IHHIIHH', 16, 1, 1, 44100, 88200, 2, 16) + b'data' + struct.pack('<I', 2116800))\n"
        "data = open('click.wav', 'rb').read()\n"
        "print(len(data), frames == expected, data == header + expected)\n");
    // The first line is the wave module's own reading: mono, 2-byte samples, 44,100 Hz, 1,058,400
    // frames, uncompressed. 2,116,844 is 44 header bytes plus 1,058,400 × 2 data bytes.
    EXPECT_EQ(out, "1 2 44100 1058400 NONE\n2116844 True True\n");
}

// Tables of sixteen phases: steady and unsteady, across the wrap at 0 / 600, with wild taps, and
// spreads on both sides of the 35 ms limit.
std::vector<std::vector<double>> tap_tables() {
    std::vector<std::vector<double>> tables;
    uint32_t x = 12345;
    // A linear congruential generator with a fixed seed, so every run builds the same tables and
    // the expected output never changes.
    auto noise = [&x]() {  // -1 .. 1
        x = x * 1103515245u + 12345u;
        // Bits 16 to 30 give 0 to 32767. Dividing by 16383.5 maps them to 0 to 2, and subtracting
        // 1 gives -1 to 1.
        return double((x >> 16) & 0x7fff) / 16383.5 - 1.0;
    };
    auto phase = [](double t) {
        // fmod keeps the sign of t, so a tap before zero comes out negative and is moved up one
        // period: -5 gives 595.
        const double p = std::fmod(t, 600.0);
        return p < 0.0 ? p + 600.0 : p;
    };
    // Centres 0 and 595.5 spread the taps across the wrap. Each centre gets every jitter, which
    // makes 48 tables; the alternating pair and the wild table bring the total to 51.
    for (double centre : {0.0, 13.0, 299.0, 301.0, 450.0, 595.5}) {
        for (double jitter : {0.0, 5.0, 40.0, 60.0, 61.5, 62.0, 63.0, 120.0}) {
            std::vector<double> taps;
            for (int i = 0; i < 16; ++i) taps.push_back(phase(centre + jitter * noise()));
            tables.push_back(taps);
        }
    }
    // Alternating by ±d around 100: the spread is exactly d, so 34.99 and 35.01 fall either side.
    for (double d : {34.99, 35.01}) {
        std::vector<double> taps;
        for (int i = 0; i < 16; ++i) taps.push_back(100.0 + (i % 2 ? d : -d));
        tables.push_back(taps);
    }
    // Three wild taps among steady 580s. The tap at 20 lies only 40 ms past the wrap from 580, so
    // only 200 and 300 are far off.
    std::vector<double> wild(16, 580.0);
    wild[2] = 200.0;
    wild[9] = 20.0;
    wild[11] = 300.0;
    tables.push_back(wild);
    return tables;
}

TEST_F(CalibrationPythonTools, TapAnalysisMatchesPython) {
    std::string tables = "tables = [\n";
    std::string ours;
    int trusted = 0, refused = 0;
    for (const std::vector<double>& taps : tap_tables()) {
        tables += "  [";
        for (double t : taps) {
            char number[40];
            // %.17g prints enough digits for each double to read back in Python as the very same
            // value, so both sides analyse identical inputs.
            std::snprintf(number, sizeof number, "%.17g,", t);
            tables += number;
        }
        tables += "],\n";
        const TapAnalysis a = analyse_taps(taps);
        char line[120];
        // Same format as the Python print, so the two outputs compare as whole strings to six
        // decimals.
        std::snprintf(line, sizeof line, "%d %d %.6f %.6f\n", a.offset, a.valid ? 1 : 0, a.centre, a.spread);
        ours += line;
        (a.valid ? trusted : refused) += 1;
    }
    tables += "]\n";
    // Requiring both counts makes sure the tables reach both the trusted and the refused outcome.
    EXPECT_GT(trusted, 10);
    EXPECT_GT(refused, 5);
    // The reference takes the circular mean of the phases through atan2, then each tap's distance
    // from it by math.remainder (range -300 to 300, so taps across the wrap stay close). It drops
    // the two lowest and two highest distances and takes the mean and population deviation of the
    // rest. The offset rounds half away from zero (not Python's round-half-to-even) and is clamped
    // to -150..400; a spread of at most 35 counts as steady.
    const std::string out = python(
        "import math, statistics\n" + tables +
        "for taps in tables:\n"
        "    s = sum(math.sin(p * 2 * math.pi / 600) for p in taps)\n"
        "    c = sum(math.cos(p * 2 * math.pi / 600) for p in taps)\n"
        "    centre = math.atan2(s, c) * 600 / (2 * math.pi)\n"
        "    d = sorted(math.remainder(p - centre, 600) for p in taps)[2:-2]\n"
        "    m = statistics.fmean(d)\n"
        "    spread = statistics.pstdev(d)\n"
        "    v = centre + m\n"
        "    r = math.floor(v + 0.5) if v >= 0 else -math.floor(-v + 0.5)\n"
        "    offset = min(max(r, -150), 400)\n"
        "    print('%d %d %.6f %.6f' % (offset, 1 if spread <= 35 else 0, centre, spread))\n");
    EXPECT_EQ(out, ours);
}

}  // namespace
}  // namespace kro
