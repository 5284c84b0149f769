/*
 * Builds the byte streams the PTX tests feed to both decoders. It reads libjpeg's standard Huffman
 * and quantisation tables once and turns them into canonical codes, which PlaneWriter uses to
 * append coded symbols one bit per entry. encode_ptx writes a 16-byte header and then each plane's
 * bits, padded with zeros. encode_jpeg wraps the same plane bits in a baseline JPEG with one scan
 * per plane, padded with ones and byte-stuffed. decode_jpeg_ifast decodes that JPEG, and libjpeg
 * errors longjmp back to it so it returns an empty Image. standard_tables and code_tables are
 * function-local statics built on first use, and the second is built from the first.
 */
#include "extract/ptx_test_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include <jpeglib.h>

extern "C" const int jpeg_natural_order[];  // libjpeg's own zig-zag table

namespace kro::extract::test {

namespace {

struct Code {
    uint32_t bits = 0;
    int length = 0;
};

struct CodeTables {
    std::map<int, Code> dc[2], ac[2];
};

// Assigns codes the canonical JPEG way: codes of one length are consecutive, and each step to the
// next length doubles the counter. For counts {1, 2}, the first value gets 0 at length 1; the
// counter becomes 1 and then 2, so the next two values get 10 and 11. values must hold at least as
// many entries as the counts add up to.
std::map<int, Code> canonical_codes(const std::array<uint8_t, 16>& counts, const std::vector<uint8_t>& values) {
    std::map<int, Code> codes;
    uint32_t code = 0;
    size_t next = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int n = 0; n < counts[size_t(length - 1)]; ++n) codes[values[next++]] = {code++, length};
        // The shift runs for every length, including lengths with no codes.
        code <<= 1;
    }
    return codes;
}

// Creates a compressor only to read the default tables that jpeg_set_defaults installs; nothing is
// ever compressed.
StandardTables load_standard_tables() {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 50, TRUE);  // quality 50 keeps the tables unscaled
    StandardTables t;
    for (int set = 0; set < 2; ++set) {
        const JHUFF_TBL* dc = cinfo.dc_huff_tbl_ptrs[set];
        const JHUFF_TBL* ac = cinfo.ac_huff_tbl_ptrs[set];
        size_t dc_total = 0, ac_total = 0;
        // libjpeg's bits[] is indexed by code length 1..16 with bits[0] unused. The sums give how
        // many huffval entries to copy.
        for (int l = 1; l <= 16; ++l) {
            t.dc_counts[set][size_t(l - 1)] = dc->bits[l];
            t.ac_counts[set][size_t(l - 1)] = ac->bits[l];
            dc_total += dc->bits[l];
            ac_total += ac->bits[l];
        }
        t.dc_values[set].assign(dc->huffval, dc->huffval + dc_total);
        t.ac_values[set].assign(ac->huffval, ac->huffval + ac_total);
        // quantval is held in natural order, so it is copied as it stands.
        for (size_t i = 0; i < 64; ++i) t.quant[set][i] = cinfo.quant_tbl_ptrs[set]->quantval[i];
    }
    // Maps each zig-zag position to its natural (row-major) index.
    for (size_t i = 0; i < 64; ++i) t.natural_order[i] = jpeg_natural_order[i];
    jpeg_destroy_compress(&cinfo);
    return t;
}

const CodeTables& code_tables() {
    static const CodeTables tables = [] {
        const StandardTables& s = standard_tables();
        CodeTables t;
        for (int set = 0; set < 2; ++set) {
            t.dc[set] = canonical_codes(s.dc_counts[set], s.dc_values[set]);
            t.ac[set] = canonical_codes(s.ac_counts[set], s.ac_values[set]);
        }
        return t;
    }();
    return tables;
}

// JPEG's magnitude category and the bits that follow the code.
std::pair<int, uint32_t> category(int32_t value) {
    // Negating in 64 bits keeps the most negative int32 from overflowing.
    const uint32_t magnitude = uint32_t(value < 0 ? -int64_t(value) : value);
    int size = 0;
    while ((magnitude >> size) != 0) ++size;
    // Negative values send value - 1 masked to size bits, the complement of the magnitude. For -3,
    // size is 2 and the bits are 00; for +3 they are 11. A zero gives size 0 and no extra bits.
    const uint32_t bits = value < 0 ? uint32_t(value - 1) & ((1u << size) - 1) : uint32_t(value);
    return {size, bits};
}

// JPEG marker lengths are big-endian, unlike the little-endian words of the PTX header.
void put_be16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

// Packs bits most significant first; pads the last byte with `pad` bits.
std::vector<uint8_t> pack_bits(const std::vector<uint8_t>& bits, uint8_t pad) {
    // The byte count rounds up: 10 bits give 2 bytes, whose last 6 bits are pad. An empty plane
    // gives no bytes.
    std::vector<uint8_t> bytes((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bytes.size() * 8; ++i) {
        const uint8_t bit = i < bits.size() ? bits[i] : pad;
        if (bit) bytes[i / 8] |= uint8_t(0x80 >> (i % 8));
    }
    return bytes;
}

}  // namespace

const StandardTables& standard_tables() {
    static const StandardTables tables = load_standard_tables();
    return tables;
}

// Appends the low count bits of value, most significant first; a count of 0 appends nothing.
void PlaneWriter::raw_bits(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bits_.push_back(uint8_t((value >> i) & 1));
}

void PlaneWriter::dc_difference(int32_t difference) {
    const auto [size, extra] = category(difference);
    // at() throws if the category has no code in this table set.
    const Code code = code_tables().dc[set_].at(size);
    raw_bits(code.bits, code.length);
    raw_bits(extra, size);
}

void PlaneWriter::ac(int run, int32_t value) {
    const auto [size, extra] = category(value);
    // The symbol packs the zero run (0..15) in the high nibble and the size in the low nibble. For
    // example, run 2 with value -1 gives symbol 0x21 followed by the single bit 0.
    const Code code = code_tables().ac[set_].at(run << 4 | size);
    raw_bits(code.bits, code.length);
    raw_bits(extra, size);
}

void PlaneWriter::zero_run_16() {
    const Code code = code_tables().ac[set_].at(0xF0);
    raw_bits(code.bits, code.length);
}

void PlaneWriter::end_of_block() {
    const Code code = code_tables().ac[set_].at(0x00);
    raw_bits(code.bits, code.length);
}

// Coefficients are stored in natural order and read back in zig-zag order through natural[k].
void PlaneWriter::block(const CoefficientBlock& coefficients) {
    const auto& natural = standard_tables().natural_order;
    // The DC is coded as the difference from the previous block of this writer; the predictor
    // starts at 0. Blocks must therefore be written in raster order.
    dc_difference(coefficients[0] - predictor_);
    predictor_ = coefficients[0];
    int run = 0;
    for (size_t k = 1; k < 64; ++k) {
        const int32_t value = coefficients[size_t(natural[k])];
        if (value == 0) {
            ++run;
            continue;
        }
        // A run of 16 or more zeros becomes ZRLs only when a nonzero value follows it, so trailing
        // zeros never produce ZRLs.
        for (; run >= 16; run -= 16) zero_run_16();
        ac(run, value);
        run = 0;
    }
    // A block whose position 63 is nonzero ends without an end-of-block code, as JPEG allows.
    if (run > 0) end_of_block();
}

std::vector<uint8_t> encode_ptx(const PtxPicture& picture) {
    std::vector<uint8_t> out = {'P', 'T', 'X', 0, 0x00, 0x01};
    // Five little-endian words follow the six magic and version bytes, making a 16-byte header.
    for (uint16_t word : {picture.blocks_wide, picture.blocks_high, picture.type, picture.quality, uint16_t(0)}) {
        out.push_back(uint8_t(word));
        out.push_back(uint8_t(word >> 8));
    }
    for (const PlaneWriter& plane : picture.planes) {
        // Each plane is padded separately, so every plane starts on a byte boundary.
        const std::vector<uint8_t> bytes = pack_bits(plane.bits(), 0);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::vector<uint8_t> encode_jpeg(const PtxPicture& picture, int quant_multiplier) {
    const StandardTables& tables = standard_tables();
    const size_t components = picture.planes.size();
    std::vector<uint8_t> out = {0xFF, 0xD8};

    // DQT carries both tables: length 2 + 2 × (1 id byte + 64 values).
    out.insert(out.end(), {0xFF, 0xDB});
    put_be16(out, 2 + 65 * 2);
    for (int set = 0; set < 2; ++set) {
        out.push_back(uint8_t(set));
        // DQT entries go in zig-zag order, so each one is looked up through natural_order.
        for (size_t k = 0; k < 64; ++k)
            out.push_back(uint8_t(tables.quant[set][size_t(tables.natural_order[k])] * quant_multiplier));
    }

    // SOF0 gives 8-bit precision, the size in pixels (blocks × 8), and for each component an id of
    // c + 1, 1x1 sampling, and the plane's quantisation table.
    out.insert(out.end(), {0xFF, 0xC0});
    put_be16(out, uint32_t(8 + 3 * components));
    out.push_back(8);
    put_be16(out, picture.blocks_high * 8u);
    put_be16(out, picture.blocks_wide * 8u);
    out.push_back(uint8_t(components));
    for (size_t c = 0; c < components; ++c) {
        out.push_back(uint8_t(c + 1));
        out.push_back(0x11);
        out.push_back(uint8_t(picture.planes[c].table_set()));
    }

    for (int set = 0; set < 2; ++set) {
        for (int ac = 0; ac < 2; ++ac) {
            const auto& counts = ac ? tables.ac_counts[set] : tables.dc_counts[set];
            const auto& values = ac ? tables.ac_values[set] : tables.dc_values[set];
            out.insert(out.end(), {0xFF, 0xC4});
            put_be16(out, uint32_t(2 + 1 + 16 + values.size()));
            // The table class (0 for DC, 1 for AC) goes in the high nibble and the table id in the
            // low nibble.
            out.push_back(uint8_t(ac << 4 | set));
            out.insert(out.end(), counts.begin(), counts.end());
            out.insert(out.end(), values.begin(), values.end());
        }
    }

    // Each plane gets its own non-interleaved scan. Its blocks are then read in raster order,
    // which is the order PlaneWriter wrote them.
    for (size_t c = 0; c < components; ++c) {
        const int set = picture.planes[c].table_set();
        out.insert(out.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01});
        out.push_back(uint8_t(c + 1));
        // The DC and AC selectors both use the plane's set. The bytes that follow give spectral
        // selection 0..63 and no successive approximation.
        out.push_back(uint8_t(set << 4 | set));
        out.insert(out.end(), {0x00, 0x3F, 0x00});
        // The padding uses one bits, as JPEG expects before a marker.
        for (uint8_t byte : pack_bits(picture.planes[c].bits(), 1)) {
            out.push_back(byte);
            if (byte == 0xFF) out.push_back(0x00);  // byte stuffing
        }
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

namespace {

// manager is the first member, so the jpeg_error_mgr pointer that libjpeg holds can be cast back
// to the whole struct.
struct JumpingError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces error_exit, which must not return. It jumps back to the setjmp in decode_jpeg_ifast.
void jump_out(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JumpingError*>(cinfo->err)->jump, 1);
}

// Drops warnings so they are not printed.
void stay_silent(j_common_ptr, int) {}

}  // namespace

Image decode_jpeg_ifast(const std::vector<uint8_t>& jpeg) {
    // The SIMD IDCT and colour conversion round differently from the C code the format follows.
    setenv("JSIMD_FORCENONE", "1", 1);
    jpeg_decompress_struct cinfo{};
    JumpingError error{};
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jump_out;
    error.manager.emit_message = stay_silent;
    Image image;
    // A libjpeg error lands here with a nonzero return value; the decompressor is freed and a
    // default Image is returned.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_create_decompress(&cinfo);
    // libjpeg reads the caller's vector in place, so the vector must stay alive for the whole
    // decode.
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Set after jpeg_read_header, which resets the decompression parameters, and before
    // jpeg_start_decompress.
    cinfo.dct_method = JDCT_IFAST;
    cinfo.out_color_space = cinfo.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    image.width = int32_t(cinfo.output_width);
    image.height = int32_t(cinfo.output_height);
    image.channels = cinfo.output_components;
    const size_t stride = size_t(image.width) * size_t(image.channels);
    image.pixels.resize(stride * size_t(image.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each call decodes one scanline straight into its row of pixels.
        JSAMPROW row = image.pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // ok is set only after the whole image has been read without an error.
    image.ok = true;
    return image;
}

}  // namespace kro::extract::test
