// Conversion of a full-size chart and animation, reading them back, and sound ROM decoding, in the
// program's own process setup (which decides whether freed memory is handed back to the system).

#include <benchmark/benchmark.h>

#include <random>

#include "extract/bga_converter.h"
#include "extract/chart_converter.h"
#include "desktop/platform/process_setup.h"
#include "extract/sound_rom.h"
#include "play/bga_document.h"
#include "play/chart_document.h"
#include "play/document_fixtures.h"

namespace {

// Every one of the 2,048 rows carries a step.
std::vector<uint8_t> full_chart() {
    kro::test::StfFile stf(145.5f, 4, 12, 150);
    std::mt19937 random(1);
    for (size_t r = 0; r < 2048; ++r) {
        std::string chars(13, '0');
        chars[random() % 10] = '1';
        stf.set_row(r, chars);
    }
    return stf.bytes;
}

// 50 slots (the most a file holds) of 200 keys each.
std::vector<uint8_t> full_animation() {
    std::vector<kro::test::BgaSlotBytes> slots(50);
    std::mt19937 random(2);
    std::uniform_real_distribution<float> value(-640.0f, 640.0f);
    for (size_t s = 0; s < slots.size(); ++s) {
        slots[s].name = "layer" + std::to_string(s) + ".tga";
        for (uint16_t k = 0; k < 200; ++k) {
            kro::test::BgaKeyBytes key;
            key.tick = static_cast<uint16_t>(k * 15);
            for (float& v : key.values) v = value(random);
            slots[s].keys.push_back(key);
        }
    }
    return kro::test::bga_file(128, 5, 0, slots);
}

void BM_ChartToJson(benchmark::State& state) {
    auto bytes = full_chart();
    for (auto _ : state) benchmark::DoNotOptimize(kro::extract::chart_to_json(bytes, "song_1.stf"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ChartToJson)->Unit(benchmark::kMicrosecond);

void BM_ParseChart(benchmark::State& state) {
    std::string text = kro::extract::chart_to_json(full_chart(), "song_1.stf");
    for (auto _ : state) benchmark::DoNotOptimize(kro::parse_chart(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseChart)->Unit(benchmark::kMicrosecond);

void BM_BgaToJson(benchmark::State& state) {
    auto bytes = full_animation();
    for (auto _ : state) benchmark::DoNotOptimize(kro::extract::bga_to_json(bytes, "song.bga"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BgaToJson)->Unit(benchmark::kMicrosecond);

void BM_ParseBga(benchmark::State& state) {
    std::string text = kro::extract::bga_to_json(full_animation(), "song.bga");
    for (auto _ : state) benchmark::DoNotOptimize(kro::parse_bga(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseBga)->Unit(benchmark::kMicrosecond);

// A 4 MiB ROM cut into 32 sounds; throughput counts ROM bytes (each becomes 4 bytes of WAV).
void BM_DecodeSoundRom(benchmark::State& state) {
    constexpr uint32_t rom_size = 4u << 20;
    constexpr uint32_t sounds = 32;
    std::vector<uint8_t> rom(rom_size);
    std::mt19937 random(3);
    for (uint8_t& b : rom) b = static_cast<uint8_t>(random());
    std::vector<uint8_t> table(16 * sounds, 0);
    for (uint32_t i = 0; i < sounds; ++i) {
        uint32_t start = i * (rom_size / sounds);
        uint32_t end = start + rom_size / sounds - 1;
        uint8_t* r = table.data() + 16 * i;
        r[0] = 127;
        r[4] = static_cast<uint8_t>(start >> 16), r[8] = static_cast<uint8_t>(start >> 8), r[12] = static_cast<uint8_t>(start);
        r[7] = static_cast<uint8_t>(end >> 16), r[11] = static_cast<uint8_t>(end >> 8), r[15] = static_cast<uint8_t>(end);
    }
    // Random bytes clip too often to be accepted; the decoding work is the same.
    for (auto _ : state) benchmark::DoNotOptimize(kro::extract::decode_sound_rom(table, rom));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rom_size);
}
BENCHMARK(BM_DecodeSoundRom)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    kro::desktop::platform::prepare_process();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
