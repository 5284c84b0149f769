// The attract sequence on screen: the logo animation, the intro movie under a line raster, and
// the title with its overlay and build date.

#include <algorithm>

#include "screens/attract_sequence.h"
#include "screens/flat_rect.h"

namespace kro {

namespace {

// The intro sheet holds 16 frames per row, each 160 x 120 texels, so frame f sits at column f % 16
// and row f / 16 of the sheet.
constexpr int32_t movie_columns = 16;
constexpr float movie_frame_w = 160.0f;
constexpr float movie_frame_h = 120.0f;
constexpr Rgba black_colour{0.0f, 0.0f, 0.0f, 1.0f};

void draw_movie(const AttractSequence& sequence, DrawList& list) {
    if (texture_loaded(sequence.intro)) {
        // Clamping keeps a frame number outside 0..303 from sampling beyond the sheet. For
        // example, frame 37 reads from column 5 and row 2, so its source rectangle starts at texel
        // (800, 240).
        const int32_t f = std::clamp(sequence.movie_frame, 0, attract_last_movie_frame);
        const float sx = static_cast<float>(f % movie_columns) * movie_frame_w;
        const float sy = static_cast<float>(f / movie_columns) * movie_frame_h;
        // The 160 x 120 frame is stretched over the whole 640 x 480 screen, four times in each
        // direction.
        add_quad(list, sequence.intro, 0.0f, 0.0f, 640.0f, 480.0f,
                 QuadRect{sx, sy, sx + movie_frame_w, sy + movie_frame_h}, identity_transform, white_colour, 0);
    }
    // The raster: every other row and every fourth column black.
    for (int32_t y = 1; y < 480; y += 2)
        fill_flat_rect(list, sequence.white, 0.0f, static_cast<float>(y), 640.0f, 1.0f, black_colour);
    // Column lines start at x = 3, so each four-pixel group ends in a black line: 160 lines across
    // 640 pixels. The loop above it draws 240 row lines on the odd rows.
    for (int32_t x = 3; x < 640; x += 4)
        fill_flat_rect(list, sequence.white, static_cast<float>(x), 0.0f, 1.0f, 480.0f, black_colour);
}

void draw_title(const AttractSequence& sequence, DrawList& list) {
    // The alpha passed here is the one from before the last fade step, so the picture runs one
    // step behind the fade counter.
    sequence.title_player.draw(list, static_cast<float>(sequence.title_time), sequence.drawn_alpha);
    sequence.sprites.draw_overlay(list, *sequence.coins, OverlayScreen::attract_title, sequence.joined_1,
                                  sequence.joined_2, false, sequence.frame_counter, overlay_default_font);
    draw_glyph_text(list, sequence.glyphs, -1.0f, 471.0f, "Feb 28 2000", white_colour, glyph_text_small);
}

}  // namespace

// States other than logo, movie and title draw nothing. The logo is drawn with its step count as
// the animation time.
void AttractSequence::draw(DrawList& list) const {
    switch (state) {
    case attract_state_logo: logo_player.draw(list, static_cast<float>(logo_frames), logo_alpha); return;
    case attract_state_movie: draw_movie(*this, list); return;
    case attract_state_title: draw_title(*this, list); return;
    default: return;
    }
}

}  // namespace kro
