// Where every launcher control goes at 96 and 144 pixels per inch.
#include <gtest/gtest.h>

#include "desktop/launcher_layout.h"

namespace {

using namespace kro::desktop;
using C = LauncherControl;

// Pairs a control with the rectangle it is expected to get.
struct Placed {
    C control;
    LauncherRect rect;
};

// Every wrapped text is one 20-pixel line at 96 dpi (30 at 144).
LauncherLayout layout_at(int dpi, bool progress_visible) {
    // The height callback ignores the control and the width. 20 * dpi / 96 gives 20 at 96 dpi and
    // 30 at 144.
    return layout_launcher(dpi, progress_visible, [dpi](C, int) { return 20 * dpi / 96; });
}

void expect_rects(const LauncherLayout& layout, std::initializer_list<Placed> expected) {
    for (const Placed& p : expected) {
        // Rects are indexed by the control's enum value.
        const LauncherRect& r = layout.rects[static_cast<int>(p.control)];
        EXPECT_EQ(r, p.rect) << "control " << static_cast<int>(p.control) << ": " << r.x << "," << r.y << " " << r.width
                             << "x" << r.height;
    }
}

TEST(LauncherLayout, At96Dpi) {
    const LauncherLayout layout = layout_at(96, true);
    // At 96 dpi the left column sits at x 36 and is 400 wide. The right column starts at 484 (36 +
    // 400 + 48), and the title spans 848 (920 - 2 * 36). Rows stack with a 12-pixel gap:
    // instructions at 101 and 20 high put the next row at 101 + 20 + 12 = 133.
    expect_rects(layout, {
        {C::title, {36, 32, 848, 44}},         {C::top_rule, {36, 88, 848, 1}},
        {C::instructions, {36, 101, 400, 20}}, {C::load_originals, {36, 133, 400, 20}},
        {C::chd_use, {36, 165, 400, 20}},      {C::rom_use, {36, 197, 400, 20}},
        {C::left_rule, {36, 229, 400, 1}},     {C::file_selection, {36, 242, 400, 20}},
        {C::status, {36, 274, 400, 20}},       {C::progress, {36, 306, 400, 12}},
        {C::choose_disc, {36, 330, 400, 36}},  {C::choose_sounds, {36, 378, 400, 36}},
        {C::sounds_label, {36, 426, 400, 20}}, {C::extract_note, {36, 458, 400, 20}},
        {C::legal_note, {36, 490, 400, 20}},
        {C::additional_settings, {484, 101, 400, 20}}, {C::aspect_label, {484, 133, 400, 20}},
        {C::aspect, {484, 165, 400, 26}},       {C::language_label, {484, 203, 400, 20}},
        {C::language, {484, 235, 400, 26}},     {C::display_label, {484, 273, 400, 20}},
        {C::display, {484, 305, 400, 26}},      {C::opacity_label, {484, 343, 400, 20}},
        {C::opacity, {484, 375, 400, 30}},      {C::unlock_all, {484, 417, 400, 24}},
        {C::quorvex, {484, 453, 400, 24}},      {C::map_controls, {484, 489, 400, 36}},
        {C::calibrate, {484, 537, 400, 36}},    {C::right_rule, {484, 585, 400, 1}},
        {C::launch, {484, 598, 400, 36}},
    });
    // Width is 484 + 400 + 36. Height is the launch button's bottom, 598 + 36 = 634, plus a
    // 12-pixel gap and a 24-pixel margin, giving 670.
    EXPECT_EQ(layout.client_width, 920);
    EXPECT_EQ(layout.client_height, 670);
}

TEST(LauncherLayout, At144DpiEverySizeIsOneAndAHalfTimes) {
    // Most numbers are 1.5 times those at 96 dpi, but the rules stay 1 pixel tall. So instructions
    // sit at 132 + 1 + 18 = 151, not 151.5 rounded up.
    const LauncherLayout layout = layout_at(144, true);
    expect_rects(layout, {
        {C::title, {54, 48, 1272, 66}},        {C::top_rule, {54, 132, 1272, 1}},
        {C::instructions, {54, 151, 600, 30}}, {C::load_originals, {54, 199, 600, 30}},
        {C::chd_use, {54, 247, 600, 30}},      {C::rom_use, {54, 295, 600, 30}},
        {C::left_rule, {54, 343, 600, 1}},     {C::file_selection, {54, 362, 600, 30}},
        {C::status, {54, 410, 600, 30}},       {C::progress, {54, 458, 600, 18}},
        {C::choose_disc, {54, 494, 600, 54}},  {C::choose_sounds, {54, 566, 600, 54}},
        {C::sounds_label, {54, 638, 600, 30}}, {C::extract_note, {54, 686, 600, 30}},
        {C::legal_note, {54, 734, 600, 30}},
        {C::additional_settings, {726, 151, 600, 30}}, {C::aspect_label, {726, 199, 600, 30}},
        {C::aspect, {726, 247, 600, 39}},       {C::language_label, {726, 304, 600, 30}},
        {C::language, {726, 352, 600, 39}},     {C::display_label, {726, 409, 600, 30}},
        {C::display, {726, 457, 600, 39}},      {C::opacity_label, {726, 514, 600, 30}},
        {C::opacity, {726, 562, 600, 45}},      {C::unlock_all, {726, 625, 600, 36}},
        {C::quorvex, {726, 679, 600, 36}},      {C::map_controls, {726, 733, 600, 54}},
        {C::calibrate, {726, 805, 600, 54}},    {C::right_rule, {726, 877, 600, 1}},
        {C::launch, {726, 896, 600, 54}},
    });
    // 920 * 1.5 = 1380. The height is 896 + 54 + 18 + 36 = 1004, one less than 670 * 1.5 because
    // of the unscaled rules.
    EXPECT_EQ(layout.client_width, 1380);
    EXPECT_EQ(layout.client_height, 1004);
}

TEST(LauncherLayout, HiddenProgressBarTakesNoRow) {
    // With the bar hidden, its rect is all zeros. Its 12-pixel height and 12-pixel gap are
    // removed, so choose_disc moves up from 330 to 306 and legal_note from 490 to 466.
    const LauncherLayout layout = layout_at(96, false);
    expect_rects(layout, {
        {C::progress, {}},
        {C::choose_disc, {36, 306, 400, 36}},
        {C::legal_note, {36, 466, 400, 20}},
        {C::launch, {484, 598, 400, 36}},  // the right column does not move
    });
    // The right column is taller, so the height stays 670.
    EXPECT_EQ(layout.client_height, 670);
}

TEST(LauncherLayout, TextsAreMeasuredAtTheirColumnsWidthAndTheTallerColumnSetsTheHeight) {
    // A long left column: every left text wraps to ten lines.
    const LauncherLayout layout = layout_launcher(120, false, [](C control, int width) {
        const bool left = launcher_spec(control).column == LauncherColumn::left;
        EXPECT_EQ(width, 500) << static_cast<int>(control);  // s(400) at 120 dpi
        return left ? 200 : 10;
    });
    const LauncherRect& legal = layout.rects[static_cast<int>(C::legal_note)];
    // The client height follows the taller column's last control: its bottom plus the scaled gap
    // and the scaled bottom margin.
    EXPECT_EQ(layout.client_height, legal.y + legal.height + launcher_scale(12, 120) + launcher_scale(24, 120));
    // 848 * 120 / 96 is exactly 1060.
    EXPECT_EQ(launcher_scale(848, 120), 1060);
    // 1 * 144 / 96 = 1.5 rounds to 2, whereas truncation would give 1.
    EXPECT_EQ(launcher_scale(1, 144), 2);  // rounded to nearest, like the platform's MulDiv
}

}  // namespace
