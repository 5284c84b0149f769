#pragma once
// GL pictures against images stored in the source tree: the colour buffer read back as rows from
// the top, and the comparison that allows an edge pixel here and there (rasterisers differ there,
// never in the picture). Each run writes its own image into the build folder for a look.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "extract/png_reader.h"
#include "extract/png_writer.h"
#include "support/test_files.h"

namespace kro::test {

// The colour buffer as RGBA rows from the top.
inline std::vector<uint8_t> read_rgba_rows(int32_t width, int32_t height) {
    std::vector<uint8_t> bottom_up(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    std::vector<uint8_t> rows(bottom_up.size());
    const size_t stride = size_t(width) * 4;
    for (int32_t y = 0; y < height; ++y) {
        std::copy_n(bottom_up.begin() + std::ptrdiff_t(size_t(height - 1 - y) * stride), stride,
                    rows.begin() + std::ptrdiff_t(size_t(y) * stride));
    }
    return rows;
}

// `stored` is the PNG's path below the source folder; this run's image goes to the build folder
// under its file name.
inline void expect_stored_image(const std::vector<uint8_t>& rgba, int32_t width, int32_t height,
                                const std::string& stored_in_source) {
    const std::string stored = std::string(VELOSTEP_SOURCE_DIR) + "/" + stored_in_source;
    const std::string written =
        std::string(VELOSTEP_BINARY_DIR) + "/" + stored_in_source.substr(stored_in_source.find_last_of('/') + 1);
    write_file(written, extract::encode_png(width, height, 4, rgba));
    const extract::Image expected = extract::decode_png(read_file(stored));
    ASSERT_TRUE(expected.ok) << "no stored image at " << stored << "; this run's image is " << written;
    ASSERT_EQ(expected.width, width);
    ASSERT_EQ(expected.height, height);
    ASSERT_EQ(expected.channels, 4);
    size_t differing = 0;
    for (size_t i = 0; i < rgba.size(); ++i) {
        if (std::abs(int(rgba[i]) - int(expected.pixels[i])) > 8) ++differing;
    }
    EXPECT_LE(differing, rgba.size() / 200) << "compare " << written << " with " << stored;
}

}  // namespace kro::test
