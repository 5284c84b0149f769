// The PNG reader: our writer's files, stored-block files of other writers, and the refusals.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "chd/test_tools.h"
#include "extract/png_reader.h"
#include "extract/png_test_files.h"
#include "extract/png_writer.h"

namespace kro::extract {
namespace {

using test::assemble_png;
using test::ihdr_data;
using test::PngChunk;

// Pixels are compared with == inside EXPECT_TRUE, so a mismatch does not print whole pixel
// vectors. The ASSERT returns only from this helper.
void expect_picture(const Image& image, int32_t width, int32_t height, int32_t channels,
                    const std::vector<uint8_t>& pixels) {
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.channels, channels);
    EXPECT_TRUE(image.pixels == pixels);
}

// Sizes cover one pixel in both channel counts and raw streams of one and of several stored
// blocks.
TEST(PngReader, ReadsBackTheWritersFiles) {
    const struct {
        int32_t width, height, channels;
    } sizes[] = {{1, 1, 4}, {1, 1, 3}, {64, 255, 4}, {21, 1024, 3}, {517, 301, 4}};
    for (const auto& s : sizes) {
        const std::vector<uint8_t> pixels = test::test_pixels(s.width, s.height, s.channels);
        expect_picture(decode_png(encode_png(s.width, s.height, s.channels, pixels)), s.width, s.height, s.channels,
                       pixels);
    }
}

// Stored data from zlib's own compressor at level 0, cut into IDAT chunks of `piece` bytes.
std::vector<PngChunk> idat_chunks(const std::vector<uint8_t>& zlib_data, size_t piece) {
    // The last piece can be shorter; std::min keeps its end inside the data.
    std::vector<PngChunk> chunks;
    for (size_t p = 0; p < zlib_data.size(); p += piece)
        chunks.push_back({"IDAT", std::vector<uint8_t>(zlib_data.begin() + std::ptrdiff_t(p),
                                                       zlib_data.begin() + std::ptrdiff_t(std::min(p + piece, zlib_data.size())))});
    return chunks;
}

// Rows are 40 × 3 = 120 bytes. The reader must gather IDAT data that comes before the IHDR and use
// the last 13-byte IHDR. It skips an IHDR of any other length, ignores unknown chunks and ignores
// anything after IEND.
TEST(PngReader, AcceptsOtherWritersStoredFilesInAnyChunkOrder) {
    const std::vector<uint8_t> pixels = test::test_pixels(40, 30, 3);
    const std::vector<uint8_t> stored = test::zlib_compress(test::raw_stream(pixels, 120), 0);
    std::vector<PngChunk> chunks = idat_chunks(stored, 1000);  // several IDAT chunks before the IHDR
    chunks.push_back({"tEXt", {'a', 0, 'b'}});
    chunks.push_back({"IHDR", ihdr_data(1, 1, 8, 6)});  // replaced by the later one
    chunks.push_back({"IHDR", ihdr_data(40, 30, 8, 2)});
    chunks.push_back({"IHDR", std::vector<uint8_t>(12, 0xFF)});  // other length: skipped
    chunks.push_back({"IEND", {}});
    chunks.push_back({"zzZz", {1, 2, 3}});  // after IEND
    expect_picture(decode_png(assemble_png(chunks)), 40, 30, 3, pixels);
}

// Rows are 5 × 4 = 20 bytes, so the raw size is 4 × (1 + 20) = 84. Two surplus bytes give 86,
// which still decodes; removing 3 leaves 83, one byte short.
TEST(PngReader, RawStreamMustReachTheRawSize) {
    const std::vector<uint8_t> pixels = test::test_pixels(5, 4, 4);
    std::vector<uint8_t> raw = test::raw_stream(pixels, 20);
    const std::vector<uint8_t> ihdr = ihdr_data(5, 4, 8, 6);
    raw.push_back(0x55);  // surplus is ignored
    raw.push_back(0x66);
    expect_picture(decode_png(assemble_png({{"IHDR", ihdr}, {"IDAT", test::zlib_compress(raw, 0)}, {"IEND", {}}})), 5,
                   4, 4, pixels);
    raw.erase(raw.end() - 3, raw.end());  // one byte short
    EXPECT_FALSE(decode_png(assemble_png({{"IHDR", ihdr}, {"IDAT", test::zlib_compress(raw, 0)}, {"IEND", {}}})).ok);
}

TEST(PngReader, RefusesFilesOutsideTheSubset) {
    const std::vector<uint8_t> pixels = test::test_pixels(30, 20, 3);
    const std::vector<uint8_t> raw = test::raw_stream(pixels, 90);
    const std::vector<uint8_t> stored = test::zlib_compress(raw, 0);
    const PngChunk ihdr = {"IHDR", ihdr_data(30, 20, 8, 2)};
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> other_filter = raw;
    // Each raw row is 1 + 90 = 91 bytes, so index 455 is the filter byte of row 5. Only filter 0
    // is accepted.
    other_filter[91 * 5] = 1;
    std::vector<uint8_t> fixed_block = stored;
    // Byte 2 follows the two-byte zlib header and is the first block's header. Setting bit 1
    // changes BTYPE from 00 (stored) to 01 (fixed Huffman).
    fixed_block[2] |= 0x02;
    const Case cases[] = {
        {"compressed data", assemble_png({ihdr, {"IDAT", test::zlib_compress(raw, 9)}, {"IEND", {}}})},
        {"filter type 1 on a row", assemble_png({ihdr, {"IDAT", test::zlib_compress(other_filter, 0)}, {"IEND", {}}})},
        {"block type 01", assemble_png({ihdr, {"IDAT", fixed_block}, {"IEND", {}}})},
        {"bit depth 16", assemble_png({{"IHDR", ihdr_data(30, 20, 16, 2)}, {"IDAT", stored}, {"IEND", {}}})},
        {"palette", assemble_png({{"IHDR", ihdr_data(30, 20, 8, 3)}, {"IDAT", stored}, {"IEND", {}}})},
        {"grey", assemble_png({{"IHDR", ihdr_data(30, 20, 8, 0)}, {"IDAT", stored}, {"IEND", {}}})},
        {"no IHDR", assemble_png({{"IDAT", stored}, {"IEND", {}}})},
        {"no IDAT", assemble_png({ihdr, {"IEND", {}}})},
        {"width 0", assemble_png({{"IHDR", ihdr_data(0, 20, 8, 2)}, {"IDAT", stored}, {"IEND", {}}})},
        {"negative height", assemble_png({{"IHDR", ihdr_data(30, 0x80000000u, 8, 2)}, {"IDAT", stored}, {"IEND", {}}})},
        // The raw size of a forged header is far beyond the data: refused before any allocation.
        {"huge dimensions", assemble_png({{"IHDR", ihdr_data(0x7FFFFFFF, 0x7FFFFFFF, 8, 6)}, {"IDAT", stored}})},
        {"wrong signature", [&] {
             auto file = assemble_png({ihdr, {"IDAT", stored}, {"IEND", {}}});
             file[1] = 'Q';
             return file;
         }()},
    };
    // A refused file must leave the result reset: width 0 and no pixels.
    for (const Case& c : cases) {
        const Image image = decode_png(c.file);
        EXPECT_FALSE(image.ok) << c.what;
        EXPECT_EQ(image.width, 0) << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
    }
}

// Prefixes at or beyond needed may decode or fail; only shorter ones must fail.
TEST(PngReader, TruncatedFilesFailWithoutCrashing) {
    const std::vector<uint8_t> file = encode_png(9, 7, 4, test::test_pixels(9, 7, 4));
    // The IEND chunk and the Adler-32 are not needed; every shorter prefix misses picture data.
    const size_t needed = file.size() - 12 - 4 - 4;
    for (size_t length = 0; length < file.size(); ++length) {
        const Image image = decode_png(file.data(), length);
        if (length < needed) {
            EXPECT_FALSE(image.ok) << length;
        }
    }
    EXPECT_FALSE(decode_png(nullptr, 0).ok);
}

TEST(PngReader, ChunkLengthPastTheEndFails) {
    std::vector<uint8_t> file = encode_png(2, 2, 3, test::test_pixels(2, 2, 3));
    // 8 signature bytes plus the 25-byte IHDR chunk (4 length, 4 type, 13 data, 4 CRC) put the
    // IDAT length at offset 33.
    file[8 + 25 + 3] = 0xFF;  // the IDAT length's low byte
    EXPECT_FALSE(decode_png(file).ok);
    // A length of 0xFFFFFFFF makes offset + 12 + length wrap when summed in 32 bits.
    file[8 + 25] = 0xFF;  // and a length that wraps 32-bit sums
    file[8 + 25 + 1] = 0xFF;
    file[8 + 25 + 2] = 0xFF;
    EXPECT_FALSE(decode_png(file).ok);
}

// Python's zlib writes the stored stream; the PNG is split into several IDAT chunks.
TEST(PngReaderTools, ReadsPythonWrittenStoredPngs) {
    // Needs python3 on the path. The rgb picture has a raw stream of 1000 × 211 = 211,000 bytes,
    // so its stored blocks are cut across 20,000-byte IDAT chunks that ignore block boundaries.
    const kro::test::TempFolder folder;
    const std::string script = R"(
import sys, zlib, struct
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
for name, w, h, ctype, ch in [('rgb', 70, 1000, 2, 3), ('rgba', 33, 17, 6, 4)]:
    pixels = bytes((x * 31 + y * 7 + c * 101) % 256 for y in range(h) for x in range(w) for c in range(ch))
    raw = b''.join(b'\0' + pixels[y * w * ch:(y + 1) * w * ch] for y in range(h))
    z = zlib.compress(raw, 0)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, ctype, 0, 0, 0))
    for i in range(0, len(z), 20000):
        png += chunk(b'IDAT', z[i:i + 20000])
    png += chunk(b'IEND', b'')
    open(sys.argv[1] + '/' + name + '.png', 'wb').write(png)
    open(sys.argv[1] + '/' + name + '.pixels', 'wb').write(pixels)
)";
    kro::test::write_text(folder / "make.py", script);
    ASSERT_EQ(std::system(("python3 " + (folder / "make.py") + " " + folder.path().string()).c_str()), 0);
    const struct {
        const char* name;
        int32_t width, height, channels;
    } files[] = {{"rgb", 70, 1000, 3}, {"rgba", 33, 17, 4}};
    for (const auto& f : files) {
        expect_picture(decode_png(kro::test::read_file(folder / (std::string(f.name) + ".png"))), f.width, f.height,
                       f.channels, kro::test::read_file(folder / (std::string(f.name) + ".pixels")));
    }
}

}  // namespace
}  // namespace kro::extract
