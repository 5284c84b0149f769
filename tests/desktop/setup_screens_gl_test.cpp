// One golden frame of each setup screen, drawn by the real engine through its interface on Mesa's
// offscreen OpenGL and compared with a tolerance. VELOSTEP_UPDATE_GOLDEN=1 rewrites the goldens;
// a frame that differs is written beside the build as a PPM for inspection.

#include <gtest/gtest.h>

#include <SDL.h>
#include <zlib.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/app.h"
#include "desktop/game_window.h"
#include "desktop/host_clock.h"
#include "engine/engine.h"
#include "engine/engine_interface.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_font.h"
#include "engine/ui_text_ink.h"
#include "gl_window.h"
#include "support/test_files.h"

namespace kro::desktop {
namespace {

namespace fs = std::filesystem;

constexpr int width = 640, height = 480;

fs::path golden_path(const std::string& name) {
    return fs::path(VELOSTEP_SOURCE_DIR) / "tests" / "desktop" / "golden" / (name + ".rgb.z");
}

// The back buffer as RGB rows from the top.
std::vector<uint8_t> read_frame() {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* from = &rgba[(size_t(height - 1 - y) * width + x) * 4];
            uint8_t* to = &rgb[(size_t(y) * width + x) * 3];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return rgb;
}

std::vector<uint8_t> deflate(const std::vector<uint8_t>& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 9) != Z_OK) return {};
    packed.resize(size);
    return packed;
}

std::vector<uint8_t> inflate(const std::vector<uint8_t>& packed, size_t raw_size) {
    std::vector<uint8_t> raw(raw_size);
    uLongf size = uLongf(raw_size);
    if (packed.empty() || uncompress(raw.data(), &size, packed.data(), uLong(packed.size())) != Z_OK ||
        size != raw_size)
        return {};
    return raw;
}

void write_ppm(const fs::path& path, const std::vector<uint8_t>& rgb) {
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), rgb.begin(), rgb.end());
    test::write_file(path, bytes);
}

// Rendering may differ by a rounding step between drivers, and antialiased text edges a little
// more; a misplaced or missing element changes thousands of pixels by far more.
void expect_golden(const std::string& name, const std::vector<uint8_t>& frame) {
    if (std::getenv("VELOSTEP_UPDATE_GOLDEN") != nullptr) test::write_file(golden_path(name), deflate(frame));
    const std::vector<uint8_t> golden = inflate(test::read_file(golden_path(name)), frame.size());
    ASSERT_EQ(golden.size(), frame.size()) << "missing or damaged golden " << golden_path(name);
    size_t off = 0;
    for (size_t i = 0; i < frame.size(); i += 3) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(frame[i + c]) - int(golden[i + c])) > 12) {
                ++off;
                break;
            }
        }
    }
    if (off > 200) write_ppm(fs::path(VELOSTEP_BINARY_DIR) / (name + ".actual.ppm"), frame);
    EXPECT_LE(off, 200u) << name << ": pixels off the golden frame";
}

// How far from the background a pixel must lie to count as ink, summed over red, green and blue.
constexpr int ink_contrast = 48;

// Each thin stroke of every small glyph the frame draws below 16 px shows (see missing_strokes):
// the minus of a saved offset, the hyphen and full stop of a status line, the bar of a T in a
// caption. A glyph's background is the colour at its box's top left, on the cap line before the
// pen's first stroke.
void expect_small_text_shown(const std::vector<uint8_t>& frame, const DrawList& list, const UiAtlasImage& atlas) {
    auto sum_at = [&frame](int32_t x, int32_t y) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const uint8_t* p = &frame[(size_t(y) * width + size_t(x)) * 3];
        return int(p[0]) + int(p[1]) + int(p[2]);
    };
    for (const UiGlyph& glyph : ui_small_font.glyphs) {
        for (const test::PlacedGlyph& placed : test::find_placed_glyphs(list, glyph)) {
            if (placed.scale >= 16.0f / 28.0f) continue;
            const int background = sum_at(int32_t(placed.left), int32_t(placed.top));
            auto inked = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
                for (int32_t y = y0; y <= y1; ++y) {
                    for (int32_t x = x0; x <= x1; ++x) {
                        if (std::abs(sum_at(x, y) - background) >= ink_contrast) return true;
                    }
                }
                return false;
            };
            for (const std::string& stroke : test::missing_strokes(atlas, placed, inked))
                ADD_FAILURE() << "U+" << std::hex << glyph.code_point << std::dec << " at " << placed.left << ","
                              << placed.top << ": no ink in " << stroke;
        }
    }
}

// How many `code_point` glyphs of the small font the list draws inside the rectangle.
size_t glyphs_within(const DrawList& list, uint32_t code_point, float x0, float y0, float x1, float y1) {
    size_t n = 0;
    for (const test::PlacedGlyph& placed : test::find_placed_glyphs(list, *find_glyph(ui_small_font, code_point))) {
        if (placed.left >= x0 && placed.left < x1 && placed.top >= y0 && placed.top < y1) ++n;
    }
    return n;
}

class SetupScreensGl : public testing::Test {
protected:
    static void SetUpTestSuite() {
        kro::test::open_gl_window(app, width, height);
        atlas_image = std::make_unique<UiAtlasImage>(make_ui_atlas());
    }
    static void TearDownTestSuite() {
        kro::test::close_gl_window(app);
        atlas_image.reset();
    }
    void SetUp() override {
        if (!app || !app->window) GTEST_SKIP() << "no window";
        // No screen of an earlier test stays engaged in front of the one under test.
        close_screens();
        current_engine()->key_mapping.reset();
        current_engine()->calibration.reset();
    }
    static const DrawList& drawn() { return current_engine()->draw_list; }

    static std::unique_ptr<App> app;
    static std::unique_ptr<UiAtlasImage> atlas_image;
};
std::unique_ptr<App> SetupScreensGl::app;
std::unique_ptr<UiAtlasImage> SetupScreensGl::atlas_image;

// A conflict's status line names the control with a hyphen in English ("P1 Up-left") and a full
// stop in Spanish ("izq."); the English frame is also the golden one.
TEST_F(SetupScreensGl, KeyMappingFrame) {
    struct Case {
        int32_t spanish;
        uint32_t mark;  // drawn in the status line, right of x 320 at the top
        const char* golden;
    } cases[] = {{0, '-', "key_mapping"}, {1, '.', nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spanish ? "Spanish" : "English");
        keymap_start("", c.spanish);
        keymap_click(170.0, 200.0, width, height);  // player 1's centre panel
        keymap_key("KeyQ");                         // held by the up-left panel: a conflict
        engine_tick(1000.0, -1.0, width, height);
        const std::vector<uint8_t> frame = read_frame();
        EXPECT_EQ(glyphs_within(drawn(), c.mark, 320.0f, 20.0f, 608.0f, 50.0f), 1u);
        expect_small_text_shown(frame, drawn(), *atlas_image);
        if (c.golden != nullptr) expect_golden(c.golden, frame);
    }
}

// The saved offset of -20 ms keeps its minus sign in both languages; the Spanish frame is golden.
TEST_F(SetupScreensGl, CalibrationFrame) {
    for (int32_t spanish : {0, 1}) {
        SCOPED_TRACE(spanish ? "Spanish" : "English");
        calibration_start(-20, spanish);
        engine_tick(1000.0, 0.0, width, height);  // the click track's position 0 played at 1000 ms
        for (int k = 1; k <= 20; ++k) calibration_tap(1000.0 + 600.0 * k + 50.0);
        engine_tick(1020.0, 20.0, width, height);
        const std::vector<uint8_t> frame = read_frame();
        EXPECT_EQ(glyphs_within(drawn(), '-', 0.0f, 330.0f, 640.0f, 356.0f), 1u);  // the saved line
        expect_small_text_shown(frame, drawn(), *atlas_image);
        if (spanish) expect_golden("calibration", frame);
    }
}

}  // namespace
}  // namespace kro::desktop
