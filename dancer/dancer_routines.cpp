/*
 * Backs cut_list with one constant array of cut frames per motion, and a table whose rows name the
 * same motions as routine_table. It also maps a routine name to its index.
 */
#include "dancer/dancer_routines.h"

#include <algorithm>

#include "dancer/dancer.h"

namespace kro {

namespace {

// Each motion keeps its cuts wherever it plays: b17 at 1123, b21 at 2076, b25 at 947, b22 at 1474.
constexpr int32_t cuts_b17[] = {1123};
constexpr int32_t cuts_b11[] = {314, 646, 1015, 1381};
constexpr int32_t cuts_b21[] = {2076};
constexpr int32_t cuts_b06[] = {952};
constexpr int32_t cuts_b07[] = {254, 520, 773, 1044};
constexpr int32_t cuts_b18[] = {2499};
constexpr int32_t cuts_b19[] = {2118};
constexpr int32_t cuts_b20[] = {1285};
constexpr int32_t cuts_b16[] = {1639};
constexpr int32_t cuts_b14[] = {817};
constexpr int32_t cuts_b15[] = {1200};
constexpr int32_t cuts_b22[] = {1474};
constexpr int32_t cuts_b25[] = {947};
constexpr int32_t cuts_b31[] = {1047};
constexpr int32_t cuts_b23[] = {672};
constexpr int32_t cuts_b33[] = {946};

// Rows must stay in step with routine_table. A motion used in several routines points at one
// shared array: b17 appears in three rows.
const std::array<std::array<std::span<const int32_t>, 3>, routine_count> cut_lists{{
    {cuts_b17, cuts_b11, cuts_b21},
    {cuts_b17, cuts_b06, cuts_b07},
    {cuts_b18, cuts_b19, cuts_b20},
    {cuts_b16, cuts_b14, cuts_b15},
    {cuts_b22, cuts_b25, cuts_b31},
    {cuts_b17, cuts_b21, cuts_b25},
    {cuts_b22, cuts_b23, cuts_b33},
}};

}  // namespace

std::span<const int32_t> cut_list(int32_t routine, int32_t motion_index) {
    // Out-of-range indexes are clamped, not rejected: routine 9 reads row 6, and motion index -1
    // reads column 0.
    return cut_lists[size_t(std::clamp(routine, 0, routine_count - 1))][size_t(std::clamp(motion_index, 0, 2))];
}

int32_t dancer_routine_from_name(std::string_view name) {
    // The fourth character picks the routine, so '3' there gives 2. A shorter name, or any other
    // character, gives routine 0.
    if (name.size() > 3 && name[3] >= '1' && name[3] <= '7') return name[3] - '1';
    return 0;
}

}  // namespace kro
