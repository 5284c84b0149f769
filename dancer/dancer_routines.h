#pragma once
// The fixed tables of the dancer's dances: seven routines of three motions, the frame counts at
// which each motion cuts the camera, and the camera-path frames a cut jumps to.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kro {

inline constexpr int32_t routine_count = 7;
inline constexpr int32_t cut_count = 30;

using RoutineMotions = std::array<std::string_view, 3>;

inline constexpr std::array<RoutineMotions, routine_count> routine_table{{
    {"b17", "b11", "b21"},
    {"b17", "b06", "b07"},
    {"b18", "b19", "b20"},
    {"b16", "b14", "b15"},
    {"b22", "b25", "b31"},
    {"b17", "b21", "b25"},
    {"b22", "b23", "b33"},
}};

// Frame counters at which the motion of (routine, motion index) cuts the camera.
std::span<const int32_t> cut_list(int32_t routine, int32_t motion_index);

inline constexpr std::array<int32_t, cut_count> cut_table{
    0,    301,  601,  901,  1201, 1501, 1801, 2101, 2401, 2701, 3001, 3301, 3601, 3901, 4201,
    4501, 5001, 5301, 5601, 5901, 6201, 6501, 6801, 7101, 7401, 8001, 8301, 8601, 8901, 9201,
};

}  // namespace kro
