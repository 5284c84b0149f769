/*
 * Decodes the intro animation's container into one RGB sheet. The header holds a tag, the frame
 * count and the size of the frame data, then one 32-bit offset per frame into that data. Frame i
 * runs from its offset to the next one, and the last frame runs to the data size. Each frame is
 * decoded as PTX, checked against the fixed frame size and copied into its grid cell with red and
 * blue exchanged and its levels reduced.
 */
#include "extract/intro_sheet.h"

#include "extract/little_endian.h"
#include "extract/ptx_decoder.h"

namespace kro::extract {

namespace {

constexpr uint64_t offsets_start = 12;
constexpr uint64_t data_start = offsets_start + 4 * uint64_t(intro_frame_count);  // 1228

// A sample reduced to a 5-bit (mask 0xF8) or 6-bit (mask 0xFC) level, low bits filled by replication.
inline uint8_t five_bit_level(uint8_t v) { return uint8_t((v & 0xF8) | (v >> 5)); }
// Example: 0x87 becomes 0x84 at five bits and 0x86 at six, while 0xFF stays 0xFF in both.
inline uint8_t six_bit_level(uint8_t v) { return uint8_t((v & 0xFC) | (v >> 6)); }

}  // namespace

Image decode_ani_sheet(std::span<const uint8_t> bytes) {
    // Twelve bytes cover the header fields read below. The offset table is covered by the size
    // check that follows, since data_start is 1228.
    if (bytes.size() <= 11) return {};
    const uint8_t* b = bytes.data();
    if (b[0] != 'P' || b[1] != 'T' || b[2] != 'X' || b[3] != 0) return {};
    if (read_le32(b + 4) != uint32_t(intro_frame_count)) return {};
    const uint32_t data_size = read_le32(b + 8);
    // In 64 bits: a huge declared size must not wrap into a match.
    if (data_start + data_size != bytes.size()) return {};

    Image sheet;
    sheet.width = intro_sheet_width;
    sheet.height = intro_sheet_height;
    sheet.channels = 3;
    sheet.pixels.assign(size_t(intro_sheet_width) * intro_sheet_height * 3, 0);
    const size_t sheet_stride = size_t(intro_sheet_width) * 3;

    for (int32_t i = 0; i < intro_frame_count; ++i) {
        const uint32_t begin = read_le32(b + offsets_start + 4 * uint32_t(i));
        const uint32_t end = i + 1 < intro_frame_count ? read_le32(b + offsets_start + 4 * uint32_t(i + 1)) : data_size;
        // Offsets must rise strictly and stay inside the data, so no frame is empty and none reads
        // past the end of bytes.
        if (!(begin < end && end <= data_size)) return {};
        const Image frame = decode_ptx(b + data_start + begin, end - begin);
        if (!frame.ok || frame.width != intro_frame_width || frame.height != intro_frame_height || frame.channels != 3)
            return {};
        // Example: frame 17 sits in column 1, row 1, with its top-left pixel at (160, 120).
        const size_t cell_x = size_t(intro_frame_width) * size_t(i % intro_sheet_columns);
        const size_t cell_y = size_t(intro_frame_height) * size_t(i / intro_sheet_columns);
        const uint8_t* source = frame.pixels.data();
        for (int32_t y = 0; y < intro_frame_height; ++y) {
            uint8_t* out = sheet.pixels.data() + (cell_y + size_t(y)) * sheet_stride + cell_x * 3;
            for (int32_t x = 0; x < intro_frame_width; ++x, source += 3, out += 3) {
                // Each frame's first sample goes to the sheet's third channel and its third sample
                // to the first, which exchanges red and blue.
                out[0] = five_bit_level(source[2]);
                out[1] = six_bit_level(source[1]);
                out[2] = five_bit_level(source[0]);
            }
        }
    }
    sheet.ok = true;
    return sheet;
}

}  // namespace kro::extract
