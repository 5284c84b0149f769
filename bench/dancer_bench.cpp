// One 60 Hz step of a 5,000-vertex dancer (motion, cuts, skinning of 20 bones), and a whole dancer
// frame (step plus the lit stage into the draw list), with the heap allocations each makes once
// warmed up.
//
//   ninja -C <build> bench_dancer && <build>/bench/bench_dancer

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/counting_allocator.h"
#include "dancer/dancer.h"
#include "dancer/dancer_routines.h"
#include "engine/render/draw_list.h"
#include "tests/dancer/dancer_file_builder.h"

namespace {

using namespace kro;

// These sizes tie the mesh, the bone lists and the motion together; changing one changes the
// ranges built below.
constexpr uint32_t vertex_count = 5000;
constexpr uint32_t bone_count = 20;

// A chain of 20 bones, every one moving through 1,200 file frames.
std::string busy_motion() {
    // Bone 0 has an empty parent name and every other bone's parent is the one before it, which
    // makes a single chain.
    std::vector<test::MotionBoneSpec> bones;
    for (uint32_t b = 0; b < bone_count; ++b) {
        bones.push_back({"bone" + std::to_string(b), b == 0 ? "" : "bone" + std::to_string(b - 1),
                         BonePose{0.1f * float(b), 1.0f, 0.0f, 5.0f, 0.0f, 0.0f}});
    }
    std::vector<std::vector<BonePose>> frames(1200);
    for (size_t f = 0; f < frames.size(); ++f) {
        for (uint32_t b = 0; b < bone_count; ++b) {
            // Each value depends on the frame and the bone: frame 100 of bone 3 gives t = 4.0 and
            // the pose {4, 2, -4, 12, 28, -8}.
            const float t = float(f) * 0.01f + float(b);
            frames[f].push_back(BonePose{t, 0.5f * t, -t, 3.0f * t, 7.0f * t, -2.0f * t});
        }
    }
    return test::motion_file(bones, frames);
}

// 5,000 vertices in 10 parts of 1,000 triangles; every bone moves 200 vertices, 200 are shared.
Dancer busy_dancer() {
    test::MeshSpec mesh;
    // Vertices lie on a grid 50 wide: v = 123 gives x = 2.3, y = -0.2, z = (123 % 7) * 0.05 = 0.2.
    for (uint32_t v = 0; v < vertex_count; ++v) {
        mesh.vertices.push_back(Vec3{float(v % 50) * 0.1f, -float(v / 50) * 0.1f, float(v % 7) * 0.05f});
        mesh.uvs.push_back(Vec2{float(v % 50) / 50.0f, float(v / 50) / 100.0f});
    }
    for (uint32_t t = 0; t < 10000; ++t) {
        // a stays below 4,949, so a + 51 is at most 4,999 and every index is within the 5,000
        // vertices.
        const uint32_t a = (t * 7) % (vertex_count - 51);
        mesh.triangles.push_back({a, a + 1, a + 51, a, a + 1, a + 51});
    }
    // The ranges {g * 1000, 1000} of the ten groups together span exactly the 10,000 triangles.
    for (uint32_t g = 0; g < 10; ++g) mesh.groups.push_back({"part" + std::to_string(g), {{g * 1000, 1000}}});
    std::vector<test::BoneListSpec> lists(bone_count);
    for (uint32_t b = 0; b < bone_count; ++b) {
        // Bone b owns vertices b * 200 to b * 200 + 199, so the lists cover 0 to 3,999 and
        // vertices 4,000 to 4,999 belong to no bone.
        for (uint32_t i = 0; i < 200; ++i) lists[b].vertices.push_back(b * 200 + i);
        lists[b].pivot = Vec3{0.0f, -float(b), 0.0f};
    }
    std::vector<uint32_t> shared;
    // The shared indices are 0, 20, ..., 3,980, one in every ten of the vertices owned by each
    // bone.
    for (uint32_t i = 0; i < 200; ++i) shared.push_back(i * 20);
    std::vector<CameraKey> keys(9300, CameraKey{0, -2, -22, 0, 0, 0});

    DancerFiles files;
    files.mesh = test::mesh_file(mesh);
    files.bones = test::bone_lists_file(lists, shared);
    files.camera = test::camera_file(keys);
    const std::string motion = busy_motion();
    // Every motion name of every routine maps to the same motion text, so whichever routine is
    // chosen finds its files.
    for (const RoutineMotions& routine : routine_table) {
        for (const std::string_view name : routine) files.motions[std::string(name) + ".mcf"] = motion;
    }
    Dancer dancer = load_dancer(files);
    for (size_t p = 0; p < dancer.parts.size(); ++p) dancer.parts[p].texture_id = int32_t(p + 1);
    dancer.nonspot_texture = 20;
    dancer.nonlight_texture = 21;
    return dancer;
}

void BM_DancerStep(benchmark::State& state) {
    Dancer dancer = busy_dancer();
    if (!dancer.loaded) {
        state.SkipWithError("the dancer did not load");
        return;
    }
    // The 120 warm-up steps let the buffers grow to full size, so the timed loop counts only
    // allocations made in steady state.
    for (int warm = 0; warm < 120; ++warm) dancer.update();
    uint64_t step_allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::heap_allocations();
        dancer.update();
        step_allocations += bench::heap_allocations() - before;
        benchmark::DoNotOptimize(dancer.skinned_vertices.data());
    }
    state.counters["allocations_per_step"] =
        benchmark::Counter(static_cast<double>(step_allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DancerStep)->Unit(benchmark::kMicrosecond);

void BM_DancerFrame(benchmark::State& state) {
    Dancer dancer = busy_dancer();
    if (!dancer.loaded) {
        state.SkipWithError("the dancer did not load");
        return;
    }
    StageLevels full;
    full.fill(3.0f);
    DrawList list;
    for (int warm = 0; warm < 120; ++warm) {
        dancer.update();
        clear_draw_list(list);
        dancer.draw_stage(list, full);
    }
    uint64_t frame_allocations = 0;
    // Each timed frame updates, clears and redraws the same list, so its arrays are reused from
    // one frame to the next.
    for (auto _ : state) {
        const uint64_t before = bench::heap_allocations();
        dancer.update();
        clear_draw_list(list);
        dancer.draw_stage(list, full);
        frame_allocations += bench::heap_allocations() - before;
        benchmark::DoNotOptimize(list.vertices_3d.data());
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(frame_allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DancerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
