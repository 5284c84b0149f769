// Decoding every hunk of a CD image, against `chdman extractcd` of the same image, alternating
// the two. The image comes from bench/make_cd_bench_image.sh; its path is taken from
// VELOSTEP_BENCH_CHD (default /tmp/velostep-bench/bench.chd).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chd/chd.h"

namespace {

std::string image_path() {
    const char* path = std::getenv("VELOSTEP_BENCH_CHD");
    return path && *path ? path : "/tmp/velostep-bench/bench.chd";
}

uint64_t file_size_cb(void* user) {
    FILE* f = static_cast<FILE*>(user);
    if (std::fseek(f, 0, SEEK_END) != 0) return UINT64_MAX;
    return uint64_t(std::ftell(f));
}
size_t file_read_cb(void* ptr, size_t size, size_t count, void* user) { return std::fread(ptr, size, count, static_cast<FILE*>(user)); }
int file_close_cb(void* user) { return std::fclose(static_cast<FILE*>(user)); }
int file_seek_cb(void* user, int64_t offset, int whence) { return std::fseek(static_cast<FILE*>(user), long(offset), whence); }
const kro::core_file_callbacks file_callbacks = {file_size_cb, file_read_cb, file_close_cb, file_seek_cb};

// The image, or null when it cannot be opened (a failed open closes the file itself).
kro::chd_file* open_image() {
    FILE* file = std::fopen(image_path().c_str(), "rb");
    kro::chd_file* chd = nullptr;
    if (!file || kro::chd_open_core_file_callbacks(&file_callbacks, file, kro::CHD_OPEN_READ, nullptr, &chd) != kro::CHDERR_NONE)
        return nullptr;
    return chd;
}

void decode_every_hunk(benchmark::State& state) {
    uint64_t bytes = 0;
    for (auto _ : state) {
        kro::chd_file* chd = open_image();
        if (!chd) {
            state.SkipWithError("cannot open the benchmark image (run bench/make_cd_bench_image.sh)");
            return;
        }
        const kro::chd_header* header = kro::chd_get_header(chd);
        std::vector<uint8_t> hunk(header->hunkbytes);
        for (uint32_t h = 0; h < header->totalhunks; ++h) {
            if (kro::chd_read(chd, h, hunk.data()) != kro::CHDERR_NONE) {
                state.SkipWithError("a hunk failed to decode");
                break;
            }
            benchmark::DoNotOptimize(hunk.data());
        }
        bytes += header->logicalbytes;
        kro::chd_close(chd);
    }
    state.SetBytesProcessed(int64_t(bytes));
}

void chdman_extractcd(benchmark::State& state) {
    // The same logical size as the decode above, so that the two rates compare; read once,
    // outside the timed runs of the tool.
    uint64_t image_bytes = 0;
    if (kro::chd_file* chd = open_image()) {
        image_bytes = kro::chd_get_header(chd)->logicalbytes;
        kro::chd_close(chd);
    }
    uint64_t bytes = 0;
    for (auto _ : state) {
        const std::string command = "chdman extractcd -f -i '" + image_path() +
                                    "' -o /dev/shm/velostep-bench.cue -ob /dev/shm/velostep-bench.bin >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("chdman extractcd failed");
            return;
        }
        state.PauseTiming();
        std::remove("/dev/shm/velostep-bench.cue");
        std::remove("/dev/shm/velostep-bench.bin");
        state.ResumeTiming();
        bytes += image_bytes;
    }
    state.SetBytesProcessed(int64_t(bytes));
}

// Alternate the two, three rounds each; compare the medians.
const bool registered = [] {
    for (int round = 1; round <= 3; ++round) {
        benchmark::RegisterBenchmark(("decode_every_hunk/round:" + std::to_string(round)).c_str(), decode_every_hunk)
            ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("chdman_extractcd/round:" + std::to_string(round)).c_str(), chdman_extractcd)
            ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
