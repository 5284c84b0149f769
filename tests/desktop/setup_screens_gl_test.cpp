// One golden frame of each setup screen, drawn by the real engine through its interface on Mesa's
// offscreen OpenGL and compared with a tolerance. VELOSTEP_UPDATE_GOLDEN=1 rewrites the goldens;
// a frame that differs is written beside the build as a PPM for inspection.

#include <gtest/gtest.h>

#include <SDL.h>
#include <zlib.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/app.h"
#include "desktop/game_window.h"
#include "desktop/host_clock.h"
#include "engine/engine_interface.h"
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

class SetupScreensGl : public testing::Test {
protected:
    static void SetUpTestSuite() { kro::test::open_gl_window(app, width, height); }
    static void TearDownTestSuite() { kro::test::close_gl_window(app); }
    void SetUp() override {
        if (!app || !app->window) GTEST_SKIP() << "no window";
    }
    static std::unique_ptr<App> app;
};
std::unique_ptr<App> SetupScreensGl::app;

TEST_F(SetupScreensGl, KeyMappingFrame) {
    keymap_start("", 0);
    keymap_click(100.0, 140.0, width, height);  // player 1's up-left panel
    keymap_key("KeyS");                         // held by the centre panel: a conflict
    engine_tick(1000.0, -1.0, width, height);
    expect_golden("key_mapping", read_frame());
}

TEST_F(SetupScreensGl, CalibrationFrame) {
    calibration_start(-20, 1);
    engine_tick(1000.0, 0.0, width, height);  // the click track's position 0 played at 1000 ms
    for (int k = 1; k <= 20; ++k) calibration_tap(1000.0 + 600.0 * k + 50.0);
    engine_tick(1020.0, 20.0, width, height);
    expect_golden("calibration", read_frame());
}

}  // namespace
}  // namespace kro::desktop
