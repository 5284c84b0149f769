// The PNG writer: exact layout, stored-block boundaries, and files that libpng, pngcheck and Python's
// zlib accept with the same pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <png.h>
#include <zlib.h>

#include "chd/test_tools.h"
#include "extract/png_test_files.h"
#include "extract/png_writer.h"

namespace kro::extract {
namespace {

struct Size {
    int32_t width, height, channels;
};

// Raw stream sizes 5, 65,535 (one full block), 65,536 (a second block of one byte), several blocks.
const Size sizes[] = {{1, 1, 4}, {64, 255, 4}, {21, 1024, 3}, {300, 250, 3}, {7, 3, 3}, {517, 301, 4}};

// The expected IDAT is the zlib header 0x78 0x01, then a final stored block of LEN 5 with NLEN
// 0xFFFA, then filter byte 0 and the four samples. It ends with the big-endian Adler-32 of those
// five raw bytes, starting from 1.
TEST(PngWriter, OnePixelRgbaFileByteForByte) {
    const std::vector<uint8_t> file = encode_png(1, 1, 4, std::vector<uint8_t>{10, 20, 30, 40});
    const uint32_t adler = uint32_t(adler32(1, std::vector<uint8_t>{0, 10, 20, 30, 40}.data(), 5));
    const std::vector<uint8_t> idat = {0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 0, 10, 20, 30, 40,
                                       uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)};
    const std::vector<uint8_t> expected =
        test::assemble_png({{"IHDR", test::ihdr_data(1, 1, 8, 6)}, {"IDAT", idat}, {"IEND", {}}});
    EXPECT_EQ(file, expected);
    // The IEND chunk's CRC is a well-known constant.
    EXPECT_EQ(std::vector<uint8_t>(file.end() - 4, file.end()), (std::vector<uint8_t>{0xAE, 0x42, 0x60, 0x82}));
}

struct Block {
    uint8_t header;
    uint32_t length;
};

// The stored blocks of a file's single IDAT chunk.
std::vector<Block> stored_blocks(const std::vector<uint8_t>& file) {
    const auto chunks = test::split_png(file);
    EXPECT_EQ(chunks.size(), 3u);
    const std::vector<uint8_t>& z = chunks.at(1).data;
    std::vector<Block> blocks;
    size_t p = 2;
    while (p + 5 <= z.size() - 4) {
        const uint32_t length = z[p + 1] | uint32_t(z[p + 2]) << 8;
        const uint32_t complement = z[p + 3] | uint32_t(z[p + 4]) << 8;
        EXPECT_EQ(length ^ complement, 0xFFFFu);
        blocks.push_back({z[p], length});
        p += 5 + length;
    }
    EXPECT_EQ(p, z.size() - 4);
    return blocks;
}

// 64 × 255 × 4 gives a raw size of 255 × 257 = 65,535, which fits one final block. 21 × 1024 × 3
// gives 1024 × 64 = 65,536, so a non-final block of 65,535 is followed by a final block of 1.
TEST(PngWriter, StoredBlockBoundaries) {
    const auto one = stored_blocks(encode_png(64, 255, 4, test::test_pixels(64, 255, 4)));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].header, 1);
    EXPECT_EQ(one[0].length, 65535u);

    const auto two = stored_blocks(encode_png(21, 1024, 3, test::test_pixels(21, 1024, 3)));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].header, 0);
    EXPECT_EQ(two[0].length, 65535u);
    EXPECT_EQ(two[1].header, 1);
    EXPECT_EQ(two[1].length, 1u);
}

// Four channels give colour type 6 (RGBA) and three give colour type 2 (RGB), both at depth 8.
TEST(PngWriter, ChannelCountChoosesColourType) {
    EXPECT_EQ(test::split_png(encode_png(2, 2, 4, test::test_pixels(2, 2, 4)))[0].data,
              test::ihdr_data(2, 2, 8, 6));
    EXPECT_EQ(test::split_png(encode_png(2, 2, 3, test::test_pixels(2, 2, 3)))[0].data,
              test::ihdr_data(2, 2, 8, 2));
}

// The raw stream is 2 × (1 + 6) = 14 bytes. It is read after the 7 bytes of zlib and block header,
// and the missing samples come out as zeros. A zero width gives no file at all.
TEST(PngWriter, ShortPixelDataIsWrittenAsZeros) {
    const auto blocks = test::split_png(encode_png(2, 2, 3, std::vector<uint8_t>{1, 2, 3}));
    const std::vector<uint8_t>& z = blocks.at(1).data;
    const std::vector<uint8_t> raw(z.begin() + 7, z.end() - 4);
    EXPECT_EQ(raw, (std::vector<uint8_t>{0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(encode_png(0, 5, 3, {}).empty());
}

// libpng's simplified API: the format is set before finish_read so that samples come back packed
// as RGB or RGBA, and a row stride of 0 means tightly packed rows.
TEST(PngWriter, LibpngReadsTheSamePixels) {
    for (const Size& s : sizes) {
        const std::vector<uint8_t> pixels = test::test_pixels(s.width, s.height, s.channels);
        const std::vector<uint8_t> file = encode_png(s.width, s.height, s.channels, pixels);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << image.message;
        ASSERT_EQ(int32_t(image.width), s.width);
        ASSERT_EQ(int32_t(image.height), s.height);
        image.format = s.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) << image.message;
        EXPECT_TRUE(decoded == pixels) << s.width << " x " << s.height;
    }
}

// pngcheck checks the structure and CRCs; Python's zlib checks the stream, its Adler-32 and the raw bytes.
TEST(PngWriterTools, PngcheckAndPythonZlibAcceptTheFiles) {
    const kro::test::TempFolder folder;
    const std::string check = R"(
import sys, zlib
png = open(sys.argv[1], 'rb').read()
raw = open(sys.argv[2], 'rb').read()
p, idat = 8, b''
while p < len(png):
    n = int.from_bytes(png[p:p+4], 'big')
    kind, data = png[p+4:p+8], png[p+8:p+8+n]
    assert int.from_bytes(png[p+8+n:p+12+n], 'big') == zlib.crc32(kind + data), kind
    if kind == b'IDAT':
        idat += data
    p += 12 + n
assert zlib.decompress(idat) == raw
)";
    kro::test::write_text(folder / "check.py", check);
    int index = 0;
    for (const Size& s : sizes) {
        const std::vector<uint8_t> pixels = test::test_pixels(s.width, s.height, s.channels);
        const std::string png = folder / ("picture" + std::to_string(index) + ".png");
        // The png name takes index before the increment, so each .png and its .raw share a number.
        const std::string raw = folder / ("picture" + std::to_string(index++) + ".raw");
        kro::test::write_file(png, encode_png(s.width, s.height, s.channels, pixels));
        kro::test::write_file(raw, test::raw_stream(pixels, size_t(s.width) * size_t(s.channels)));
        EXPECT_EQ(std::system(("pngcheck -v " + png + " > " + png + ".log").c_str()), 0) << png;
        EXPECT_EQ(std::system(("python3 " + (folder / "check.py") + " " + png + " " + raw).c_str()), 0) << png;
    }
}

}  // namespace
}  // namespace kro::extract
