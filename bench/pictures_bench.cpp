// PTX decoding in megapixels per second; PNG writing next to a plain copy of the same bytes, the limit
// for a file of stored blocks.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "extract/png_writer.h"
#include "extract/ptx_decoder.h"
#include "extract/ptx_test_encoder.h"

namespace {

using namespace kro::extract;

// A 640 x 480 colour picture of sparse blocks, like the disc's photographs and backgrounds.
std::vector<uint8_t> sample_ptx(uint16_t type) {
    std::mt19937 rng(42);
    test::PtxPicture picture;
    picture.blocks_wide = 80;
    picture.blocks_high = 60;
    picture.type = type;
    const int sets[4] = {0, 1, 1, 0};
    for (int p = 0; p < (type == 0x82 ? 4 : 3); ++p) {
        picture.planes.emplace_back(sets[p]);
        for (int b = 0; b < 80 * 60; ++b) {
            test::CoefficientBlock block{};
            block[0] = int32_t(rng() % 41) - 20;
            for (int i = 0, terms = int(rng() % 10); i < terms; ++i) block[rng() % 20 + 1] = int32_t(rng() % 9) - 4;
            picture.planes.back().block(block);
        }
    }
    return test::encode_ptx(picture);
}

void ptx_decode(benchmark::State& state) {
    const std::vector<uint8_t> bytes = sample_ptx(uint16_t(state.range(0)));
    for (auto _ : state) {
        Image image = decode_ptx(bytes);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["Mpixel/s"] = benchmark::Counter(640.0 * 480.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ptx_decode)->Arg(0x81)->Arg(0x82);

constexpr int32_t png_width = 1024, png_height = 1024;

std::vector<uint8_t> sample_pixels() {
    std::vector<uint8_t> pixels(size_t(png_width) * png_height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
    return pixels;
}

void png_encode(benchmark::State& state) {
    const std::vector<uint8_t> pixels = sample_pixels();
    for (auto _ : state) {
        std::vector<uint8_t> file = encode_png(png_width, png_height, 4, pixels);
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}
BENCHMARK(png_encode);

// The same bytes copied into a fresh buffer, as the writer does.
void png_memcpy_peer(benchmark::State& state) {
    const std::vector<uint8_t> pixels = sample_pixels();
    for (auto _ : state) {
        std::vector<uint8_t> copy(pixels.size());
        std::memcpy(copy.data(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}
BENCHMARK(png_memcpy_peer);

}  // namespace

BENCHMARK_MAIN();
