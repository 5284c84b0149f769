/*
 * Performs the separable 8 x 8 inverse DCT: idct_block dequantises each column, runs idct_pass
 * down it into a work block, then runs the pass across each work row and maps the results through
 * range_limit to 8-bit samples. idct_1d exposes the same pass on its own.
 */
#include "extract/ptx_idct.h"

namespace kro::extract {

namespace {

// (x * k) >> 8 on the signed value, wrapping like 32-bit hardware.
inline uint32_t scaled(uint32_t x, int32_t k) { return uint32_t(int32_t(x * uint32_t(k)) >> 8); }

// The pass itself, kept inline so that the block transform pays no call per row and column.
[[gnu::always_inline]] inline void idct_pass(const uint32_t* in, int in_stride, uint32_t* out, int out_stride) {
    const uint32_t i0 = in[0], i1 = in[in_stride], i2 = in[2 * in_stride], i3 = in[3 * in_stride];
    const uint32_t i4 = in[4 * in_stride], i5 = in[5 * in_stride], i6 = in[6 * in_stride], i7 = in[7 * in_stride];

    const uint32_t a = i0 + i4;
    const uint32_t b = i0 - i4;
    const uint32_t t13 = i2 + i6;
    // Multipliers are fixed point over 256; scaled truncates through the arithmetic shift of the
    // signed product.
    const uint32_t t12 = scaled(i2 - i6, 362) - t13;
    // The even part combines inputs 0, 2, 4 and 6 into four partial outputs.
    const uint32_t e0 = a + t13, e3 = a - t13, e1 = b + t12, e2 = b - t12;

    const uint32_t z13 = i5 + i3, z10 = i5 - i3, z11 = i1 + i7, z12 = i1 - i7;
    const uint32_t o7 = z11 + z13;
    const uint32_t u = scaled(z11 - z13, 362);
    const uint32_t z5 = scaled(z10 + z12, 473);
    const uint32_t v = scaled(z12, 277) - z5;
    const uint32_t w = scaled(z10, -669) + z5;
    // The odd terms are chained: o6 comes from o7, o5 from o6, o4 from o5.
    const uint32_t o6 = w - o7;
    const uint32_t o5 = u - o6;
    const uint32_t o4 = v + o5;

    out[0] = e0 + o7;
    out[7 * out_stride] = e0 - o7;
    out[1 * out_stride] = e1 + o6;
    out[6 * out_stride] = e1 - o6;
    out[2 * out_stride] = e2 + o5;
    out[5 * out_stride] = e2 - o5;
    out[4 * out_stride] = e3 + o4;
    out[3 * out_stride] = e3 - o4;
}

}  // namespace

void idct_1d(const uint32_t* in, int in_stride, uint32_t* out, int out_stride) {
    idct_pass(in, in_stride, out, out_stride);
}

void idct_block(const uint32_t* coefficients, const int32_t* quant, const uint8_t* range_limit, uint8_t* out,
                int out_stride) {
    uint32_t work[64];
    for (int c = 0; c < 8; ++c) {
        const uint32_t* column = coefficients + c;
        // A column whose AC terms are all zero skips the pass; its DC is dequantised with
        // quant[c], the row-0 entry of that column.
        if ((column[8] | column[16] | column[24] | column[32] | column[40] | column[48] | column[56]) == 0) {
            // Only the DC term: the pass would give it unchanged on every row.
            const uint32_t dc = column[0] * uint32_t(quant[c]);
            for (int r = 0; r < 8; ++r) work[r * 8 + c] = dc;
            continue;
        }
        uint32_t dequantised[8];
        for (int r = 0; r < 8; ++r) dequantised[r] = column[r * 8] * uint32_t(quant[r * 8 + c]);
        idct_pass(dequantised, 1, work + c, 8);
    }
    for (int r = 0; r < 8; ++r) {
        uint32_t samples[8];
        idct_pass(work + r * 8, 1, samples, 1);
        uint8_t* row = out + r * out_stride;
        // The shift drops 5 fractional bits and & 1023 wraps to a 10-bit index; 3200 gives 100 and
        // sample 228, while -64 gives -2, index 1022 and sample 126.
        for (int c = 0; c < 8; ++c) row[c] = range_limit[(int32_t(samples[c]) >> 5) & 1023];
    }
}

}  // namespace kro::extract
