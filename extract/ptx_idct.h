#pragma once
// The fast integer inverse DCT of PTX pictures (Arai-Agui-Nakajima, 8 fractional bits, truncating
// shifts). Values are 32-bit two's complement held in uint32_t, so that crafted coefficients wrap
// instead of overflowing; shifts act on the signed value.

#include <cstdint>

namespace kro::extract {

// One 8-point pass: in[i * in_stride] -> out[i * out_stride], i = 0..7.
void idct_1d(const uint32_t* in, int in_stride, uint32_t* out, int out_stride);

// A block of 64 coefficients in natural order, dequantised with `quant`, into 8 rows of 8 samples.
void idct_block(const uint32_t* coefficients, const int32_t* quant, const uint8_t* range_limit, uint8_t* out,
                int out_stride);

}  // namespace kro::extract
