// The calibration's click track and tap analysis, and the calibration screen's rules and drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ui/ui_kit.h"
#include "engine/ui/ui_palette.h"
#include "screens/calibration.h"
#include "screens/calibration_screen.h"
#include "screens/screen_quads.h"

namespace kro {
namespace {

const Texture atlas{3, 1024, 273};

// Sample i of the data: a 16-bit little-endian value after the 44-byte header. Going through
// uint16_t and then int16_t gives negative samples their sign.
int16_t sample_at(const std::string& wav, size_t i) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(wav.data()) + 44 + 2 * i;
    return int16_t(uint16_t(p[0] | p[1] << 8));
}

TEST(ClickTrack, LayoutAndClicks) {
    const std::string wav = make_click_track();
    // 44 header bytes plus 1,058,400 two-byte samples.
    ASSERT_EQ(wav.size(), 2116844u);
    const uint8_t header[44] = {'R', 'I', 'F', 'F', 0xE4, 0x4C, 0x20, 0x00, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                16,  0,   0,   0,   1,    0,    1,    0,    0x44, 0xAC, 0, 0, 0x88, 0x58, 0x01, 0,
                                2,   0,   16,  0,   'd',  'a',  't',  'a',  0xC0, 0x4C, 0x20, 0x00};
    EXPECT_EQ(std::memcmp(wav.data(), header, 44), 0);
    // Forty identical clicks of 3,969 samples every 26,460 samples, silence everywhere else.
    for (size_t i = 0; i < 1058400; ++i) {
        // Position within the 26,460-sample period, that is, within the click this sample belongs
        // to.
        const size_t in_click = i % 26460;
        if (in_click >= 3969) {
            ASSERT_EQ(sample_at(wav, i), 0) << i;
        } else {
            // Compared with the same position in the first click, so every click must equal click
            // 0.
            ASSERT_EQ(sample_at(wav, i), sample_at(wav, in_click)) << i;
        }
    }
    // A 1,500 Hz tone at 70 % of full scale decaying over 18 ms: the first peak, a quarter period in.
    EXPECT_EQ(sample_at(wav, 0), 0);
    const double quarter = 44100.0 / 1500.0 / 4.0;  // 7.35 samples
    // 7 / 44.1 turns 7 samples into milliseconds (44.1 samples per ms) for the 18 ms decay. Seven
    // samples is 7 / 7.35 of a quarter period, just before the sine's first peak. The tolerance of
    // 1 allows for truncation to an integer.
    EXPECT_NEAR(sample_at(wav, 7), 0.7 * 32767 * std::exp(-7.0 / 44.1 / 18.0) * std::sin(7.0 / quarter * M_PI / 2), 1.0);
    EXPECT_GT(sample_at(wav, 7), 0.7 * 32767 * 0.9);
    // The last click sample, 90 ms in, has decayed by about exp(-90 / 18) = exp(-5) ≈ 0.0067,
    // under the 1 % bound.
    EXPECT_LT(std::abs(sample_at(wav, 3968)), 0.7 * 32767 * 0.01);
    // Two calls must produce identical bytes.
    EXPECT_EQ(make_click_track(), wav);
}

TEST(TapAnalysis, EdgeCases) {
    struct Case {
        const char* what;
        std::vector<double> phases;
        int32_t offset;
        bool valid;
    };
    // Repeats the pattern until there are at least n values, then cuts the excess: {590, 10} with
    // n = 16 gives eight of each.
    auto repeat = [](std::initializer_list<double> pattern, size_t n) {
        std::vector<double> out;
        while (out.size() < n) out.insert(out.end(), pattern.begin(), pattern.end());
        out.resize(n);
        return out;
    };
    // The tap at 350 is the only far value, so trimming drops it. The 12 equal distances that
    // remain give a spread of exactly 0.
    std::vector<double> one_wild = repeat({50.0}, 16);
    one_wild[7] = 350.0;
    // With 13 taps at 50 and 3 at 250, the angles 30° and 150° sum to a vector at 30°, so the
    // circular mean is exactly 50. The distances are 13 zeros and three 200s. Trimming leaves 11
    // zeros and one 200, so the mean is 16.7, the offset 50 + 16.7 rounds to 67, and the spread is
    // about 55, over 35.
    std::vector<double> three_wild = repeat({50.0}, 16);
    three_wild[3] = three_wild[8] = three_wild[12] = 250.0;
    // 590 and 10 average to 300 arithmetically but to 0 on the circle, each 10 away, hence the
    // centre of 0 and spread of 10 checked below. A phase of 400 is 200 ms early and is clamped to
    // -150; 450 is exactly 150 early, inside the range.
    const Case cases[] = {
        {"on the clicks", repeat({0.0}, 16), 0, true},
        {"around the wrap: circular mean 0, not 300", repeat({590.0, 10.0}, 16), 0, true},
        {"50 ms late", repeat({50.0}, 16), 50, true},
        {"200 ms early clamps to -150", repeat({400.0}, 16), -150, true},
        {"450 ms late reads as 150 early", repeat({450.0}, 16), -150, true},
        {"one wild tap is dropped", one_wild, 50, true},
        {"of three wild taps on one side, one stays in", three_wild, 67, false},
        {"four taps are too few", repeat({50.0}, 4), 0, false},
        {"no taps", {}, 0, false},
    };
    for (const Case& c : cases) {
        const TapAnalysis a = analyse_taps(c.phases);
        EXPECT_EQ(a.offset, c.offset) << c.what;
        EXPECT_EQ(a.valid, c.valid) << c.what << " spread " << a.spread;
    }
    EXPECT_NEAR(analyse_taps(repeat({590.0, 10.0}, 16)).centre, 0.0, 1e-9);
    EXPECT_NEAR(analyse_taps(repeat({590.0, 10.0}, 16)).spread, 10.0, 1e-9);
    EXPECT_EQ(analyse_taps(one_wild).spread, 0.0);
    EXPECT_TRUE(spread_trusted(35.0));
    EXPECT_FALSE(spread_trusted(35.01));
    // NaN fails every comparison, so it is never trusted, while 35.0 itself is.
    EXPECT_FALSE(spread_trusted(std::nan("")));
}

TEST(TapAnalysis, OffsetText) {
    const std::pair<int32_t, const char*> cases[] = {{35, "+35 ms"}, {1, "+1 ms"}, {0, "0 ms"}, {-1, "-1 ms"},
                                                     {-20, "-20 ms"}, {400, "+400 ms"}, {-150, "-150 ms"}};
    // Positive offsets carry a plus sign and zero has none.
    for (const auto& [ms, text] : cases) EXPECT_EQ(offset_text(ms), text);
}

class CalibrationScreenTest : public ::testing::Test {
protected:
    // Saved offset 12, drawn as "+12 ms", with English text; true gives Spanish.
    void SetUp() override { screen.start(12, false, atlas); }
    void tap_round(double phase, int count = 20) {
        // Taps one period apart starting at 1,800 ms. The screen keeps only the phase, so each
        // records as `phase`.
        for (int k = 0; k < count; ++k) screen.record_tap(600.0 * (k + 3) + phase);
    }
    bool drawn(const DrawList& part) {
        DrawList list;
        screen.draw(list);
        return test::contains_run(list, part);
    }
    CalibrationScreen screen;
};

TEST_F(CalibrationScreenTest, TapsAndRounds) {
    // Negative times are refused, not wrapped.
    screen.record_tap(-0.001);
    screen.record_tap(-600.0);
    EXPECT_TRUE(screen.taps().empty());
    // 1250 is two periods plus 50 ms, so it is stored as phase 50.
    screen.record_tap(1250.0);
    screen.record_tap(0.0);
    ASSERT_EQ(screen.taps().size(), 2u);
    EXPECT_EQ(screen.taps()[0], 50.0);
    EXPECT_EQ(screen.taps()[1], 0.0);
    // 2 + 17 = 19 taps, one short of a full round.
    tap_round(50.0, 17);
    EXPECT_FALSE(screen.finished());
    EXPECT_TRUE(screen.wants_click_track());
    screen.record_tap(650.0);  // the twentieth
    EXPECT_TRUE(screen.finished());
    EXPECT_FALSE(screen.wants_click_track());
    EXPECT_EQ(screen.offset(), 50);  // the first four (50, 0, 50, 50) are warm-up
    EXPECT_TRUE(screen.valid());
    // A finished round ignores further taps.
    screen.record_tap(700.0);
    EXPECT_EQ(screen.taps().size(), 20u);
}

TEST_F(CalibrationScreenTest, ButtonsFollowTheResult) {
    // The buttons are Set to 0 (32, 412, 150, 36), Repeat (245, 412) and Save (458, 412). The
    // three clicks after Repeat fall just left of Set to 0, just above it, and on its bottom edge,
    // which counts as outside.
    screen.click(533, 430);  // Save before a result
    screen.click(320, 430);  // Repeat before a result
    screen.click(31.9f, 430);
    screen.click(100, 411.9f);
    screen.click(100, 448);
    // None of the clicks above acted: no action, and the value is still the saved 12.
    EXPECT_EQ(screen.action(), 0);
    EXPECT_EQ(screen.value(), 12);

    tap_round(200.0 + 0.0);
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(screen.taps()[i], 200.0);
    ASSERT_TRUE(screen.valid());
    screen.click(320, 430);  // Repeat: collecting again, the old result kept until the next one
    EXPECT_FALSE(screen.finished());
    EXPECT_TRUE(screen.taps().empty());
    EXPECT_EQ(screen.offset(), 200);
    EXPECT_TRUE(screen.wants_click_track());
    screen.click(533, 430);  // Save does nothing while collecting
    EXPECT_EQ(screen.action(), 0);

    tap_round(0.0);
    // Just inside Save's right and bottom edges (608, 448). It saves the new result, 0.
    screen.click(607.9f, 447.9f);
    EXPECT_EQ(screen.action(), 1);
    EXPECT_EQ(screen.value(), 0);
}

TEST_F(CalibrationScreenTest, UnsteadyTapsCannotBeSaved) {
    // Phases alternate between 0 and 100. The 16 counted taps split 8 and 8 around a centre of 50,
    // and trimming leaves six at each of ±50, so the spread is 50, over the limit.
    for (int k = 0; k < 20; ++k) screen.record_tap(600.0 * k + (k % 2 ? 100.0 : 0.0));
    ASSERT_TRUE(screen.finished());
    EXPECT_FALSE(screen.valid());
    screen.click(533, 430);
    EXPECT_EQ(screen.action(), 0);
    screen.click(32, 412);  // Set to 0 always works
    EXPECT_EQ(screen.action(), 1);
    EXPECT_EQ(screen.value(), 0);
    screen.cancel();
    // Cancel gives action 2 and stops the click track.
    EXPECT_EQ(screen.action(), 2);
    EXPECT_FALSE(screen.wants_click_track());
}

TEST_F(CalibrationScreenTest, Drawing) {
    // Progress dots are 20 px squares, 27 px apart from x = 53.5. The twentieth ends at 586.5,
    // which leaves 53.5 px on the right of the 640-wide screen as well. Pending dots are framed
    // and done ones filled.
    auto dot = [](int i, const Rgba& colour, bool framed) {
        DrawList list;
        const UiRect r{53.5f + 27.0f * float(i), 150.0f, 20.0f, 20.0f};
        if (framed) draw_framed_rect(list, atlas, r, 3.0f, ui_fill, ui_border);
        else draw_rounded_rect(list, atlas, r, 3.0f, colour);
        return list;
    };
    auto centred = [](const UiRect& r, float size, const char* text, const Rgba& colour) {
        DrawList list;
        draw_text_centered(list, atlas, r, size, text, colour);
        return list;
    };
    auto button = [](const UiRect& r, const char* label, bool primary, bool enabled) {
        DrawList list;
        draw_button(list, atlas, r, label, primary, enabled);
        return list;
    };
    const UiRect save{458, 412, 150, 36}, repeat{245, 412, 150, 36};
    EXPECT_TRUE(drawn(centred({0, 194, 640, 124}, 18, "Get the rhythm", ui_text)));
    EXPECT_TRUE(drawn(centred({0, 336, 640, 18}, 13, "Saved now: +12 ms", ui_text_dim)));
    EXPECT_TRUE(drawn(dot(0, ui_fill, true)));
    EXPECT_TRUE(drawn(button(save, "Save", true, false)));
    // Before a result, Repeat is not drawn enabled.
    EXPECT_FALSE(drawn(button(repeat, "Repeat", false, true)));

    tap_round(50.0, 5);
    // After five taps the earlier dots are dim, the latest (index 4) is blue, and the next is
    // framed. The count "1 / 16" leaves out the four warm-up taps.
    EXPECT_TRUE(drawn(dot(3, ui_text_dim, false)));
    EXPECT_TRUE(drawn(dot(4, ui_blue, false)));
    EXPECT_TRUE(drawn(dot(5, ui_fill, true)));
    EXPECT_TRUE(drawn(centred({0, 194, 640, 124}, 40, "1 / 16", ui_text)));

    tap_round(50.0, 15);
    // After 20 taps the offset takes the count's place, larger and in its own colour.
    EXPECT_TRUE(drawn(centred({0, 210, 640, 60}, 44, "+50 ms", {0.529f, 0.808f, 0.922f, 1.0f})));
    EXPECT_TRUE(drawn(centred({0, 280, 640, 18}, 13, "Press Save to use it", ui_text_dim)));
    EXPECT_TRUE(drawn(button(save, "Save", true, true)));
    EXPECT_TRUE(drawn(button(repeat, "Repeat", false, true)));

    // A saved -7 ms in Spanish. The alternating taps give an unsteady result, so Save is drawn
    // disabled and the status asks for a repeat.
    CalibrationScreen spanish;
    spanish.start(-7, true, atlas);
    for (int k = 0; k < 20; ++k) spanish.record_tap(600.0 * k + (k % 2 ? 100.0 : 0.0));
    DrawList list;
    spanish.draw(list);
    EXPECT_TRUE(test::contains_run(list, centred({0, 226, 640, 28}, 18, "Muy irregular", {1.0f, 0.541f, 0.361f, 1.0f})));
    EXPECT_TRUE(test::contains_run(list, centred({0, 264, 640, 18}, 13, "Presiona Repetir e intenta otra vez", ui_text_dim)));
    EXPECT_TRUE(test::contains_run(list, centred({0, 336, 640, 18}, 13, "Guardado: -7 ms", ui_text_dim)));
    EXPECT_TRUE(test::contains_run(list, centred({0, 110, 640, 16}, 13, "Guíate por el oído, no por la vista", ui_text_dim)));
    EXPECT_TRUE(test::contains_run(list, button({32, 412, 150, 36}, "Poner en 0", false, true)));
    EXPECT_TRUE(test::contains_run(list, button(save, "Guardar", true, false)));
}

}  // namespace
}  // namespace kro
