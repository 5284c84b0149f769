// Stepping the dancer: motion frames, routine changes, camera path, timed and random cuts.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "dancer/dancer.h"
#include "dancer/dancer_routines.h"
#include "dancer_test_support.h"

namespace kro {
namespace {

DancerMotion motion_of(int32_t frames) {
    DancerMotion motion;
    motion.bones = {DancerBone{}};
    motion.frames.assign(size_t(frames), BonePose{});
    motion.frame_count = frames;
    return motion;
}

// Routine 0's motions b17, b11, b21 with the given frame counts and a long camera path.
Dancer stepping_dancer(int32_t b17, int32_t b11, int32_t b21, int32_t camera_keys = 10000) {
    Dancer dancer = test::posed_dancer({{0, 0, 0}}, {}, motion_of(b17));
    dancer.motions.emplace("b11", motion_of(b11));
    dancer.motions.emplace("b21", motion_of(b21));
    dancer.select_routine(0);
    dancer.camera_key_count = camera_keys;
    dancer.generator_state = 1;
    return dancer;
}

TEST(DancerMotion, GeneratorFromSeedOne) {
    // x = x * 1103515245 + 12345, output (x >> 16) & 0x7fff: 16838, 5758, 10113, 17515.
    Dancer dancer = stepping_dancer(10, 10, 10);
    const int32_t cuts[] = {8, 28, 3, 25};
    for (const int32_t expected : cuts) {
        dancer.camera_cut();
        EXPECT_EQ(dancer.cut_index, expected);
        EXPECT_EQ(dancer.camera_frame, cut_table[size_t(expected)]);
    }
    Dancer again = stepping_dancer(10, 10, 10);
    again.camera_cut();
    EXPECT_EQ(again.camera_frame, 2401);
    EXPECT_EQ(again.generator_state >> 16 & 0x7fff, 16838u);
}

TEST(DancerMotion, FramesLastTwoStepsAndMotionsFollowInTurn) {
    Dancer dancer = stepping_dancer(10, 1, 4);
    std::vector<int32_t> shown;
    for (int step = 1; step <= 19; ++step) {
        dancer.update();
        shown.push_back(dancer.motion_frame);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9}));
    EXPECT_EQ(dancer.motion_index, 0);
    EXPECT_EQ(dancer.camera_frame, 19);

    dancer.update();  // counter 20, h = 10 > 9: the next motion at its frame 1, with a cut
    EXPECT_EQ(dancer.motion_index, 1);
    EXPECT_EQ(dancer.motion_frame, 1);
    EXPECT_EQ(dancer.frame_counter, 1);
    EXPECT_EQ(dancer.camera_frame, 2401 + 1);

    dancer.update();  // a one-frame motion is left again on the very next step
    EXPECT_EQ(dancer.motion_index, 2);
    std::vector<int32_t> b21;
    for (int step = 0; step < 6; ++step) {
        dancer.update();
        b21.push_back(dancer.motion_frame);
    }
    EXPECT_EQ(b21, (std::vector<int32_t>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(dancer.motion_index, 2);
    EXPECT_EQ(dancer.motion_frame, 3);
    dancer.update();  // past b21's last frame: round to b17 again
    EXPECT_EQ(dancer.motion_index, 0);
    EXPECT_EQ(dancer.motion_frame, 1);
}

TEST(DancerMotion, TimedCutHappensBeforeTheCounterMoves) {
    Dancer dancer = stepping_dancer(1000, 10, 10);
    dancer.frame_counter = 1122;
    dancer.camera_frame = 50;
    dancer.update();  // begins with 1122: no cut
    EXPECT_EQ(dancer.camera_frame, 51);
    dancer.update();  // begins with 1123: b17's cut
    EXPECT_EQ(dancer.cut_index, 8);
    EXPECT_EQ(dancer.camera_frame, 2402);
    EXPECT_EQ(dancer.motion_frame, 562);
}

TEST(DancerMotion, CameraPathAndSpotWrap) {
    Dancer dancer = stepping_dancer(10000, 10, 10, 3);
    std::vector<int32_t> frames;
    for (int step = 0; step < 6; ++step) {
        dancer.update();
        frames.push_back(dancer.camera_frame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 0, 1, 2}));  // 0..K: drawing clamps K to the last key
    dancer.spot_angle = 359.5f;
    dancer.update();
    EXPECT_EQ(dancer.spot_angle, 360.0f);
    dancer.update();
    EXPECT_EQ(dancer.spot_angle, 0.0f);
    dancer.camera_cut();  // a cut may land beyond the path; drawing clamps it
    EXPECT_EQ(dancer.camera_frame, 2401);
}

TEST(DancerMotion, SelectRoutineKeepsCountersAndMissesAbsentMotions) {
    Dancer dancer = stepping_dancer(100, 10, 10);
    for (int step = 0; step < 7; ++step) dancer.update();
    dancer.motion_index = 2;
    dancer.select_routine(9);  // clamped to 6: b22, b23, b33, none of them here
    EXPECT_EQ(dancer.routine, 6);
    EXPECT_EQ(dancer.motion_index, 0);
    EXPECT_EQ(dancer.current_motions, (std::array<const DancerMotion*, 3>{}));
    EXPECT_EQ(dancer.frame_counter, 7);
    EXPECT_EQ(dancer.camera_frame, 7);
    EXPECT_EQ(dancer.spot_angle, 3.5f);
    dancer.select_routine(-3);
    EXPECT_EQ(dancer.routine, 0);
    EXPECT_EQ(dancer.current_motions[1], &dancer.motions.at("b11"));
    // Without a motion the step still runs: last counts as 0, so every second step moves on.
    dancer.select_routine(6);
    dancer.frame_counter = 0;
    dancer.update();
    EXPECT_EQ(dancer.motion_index, 0);
    dancer.update();
    EXPECT_EQ(dancer.motion_index, 1);
}

TEST(DancerMotion, CutListsAndCutTableInFull) {
    const std::vector<int32_t> lists[routine_count][3] = {
        {{1123}, {314, 646, 1015, 1381}, {2076}},
        {{1123}, {952}, {254, 520, 773, 1044}},
        {{2499}, {2118}, {1285}},
        {{1639}, {817}, {1200}},
        {{1474}, {947}, {1047}},
        {{1123}, {2076}, {947}},
        {{1474}, {672}, {946}},
    };
    for (int32_t routine = 0; routine < routine_count; ++routine) {
        for (int32_t m = 0; m < 3; ++m) {
            const std::span<const int32_t> cuts = cut_list(routine, m);
            EXPECT_EQ(std::vector<int32_t>(cuts.begin(), cuts.end()), lists[routine][m])
                << "routine " << routine << " motion " << m;
        }
    }
    EXPECT_EQ(cut_list(99, -5).front(), 1474);  // clamped to routine 6, motion 0

    const std::array<int32_t, cut_count> table{0,    301,  601,  901,  1201, 1501, 1801, 2101, 2401, 2701,
                                               3001, 3301, 3601, 3901, 4201, 4501, 5001, 5301, 5601, 5901,
                                               6201, 6501, 6801, 7101, 7401, 8001, 8301, 8601, 8901, 9201};
    EXPECT_EQ(cut_table, table);
}

}  // namespace
}  // namespace kro
