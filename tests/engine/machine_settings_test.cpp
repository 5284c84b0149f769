// The rule that accepts or replaces a set of machine settings.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/machine_settings.h"

namespace kro {
namespace {

using Values = std::array<int32_t, 12>;
// The twelve values every rejected input is replaced with; slot 6 holds 4 and slot 5 holds 5.
constexpr Values defaults{0, 1, 1, 1, 0, 5, 4, 2, 0, 0, 0, 0};

// make_machine_settings takes up to twelve values and fills the remaining slots from the defaults,
// then replaces the whole set with the defaults if any checked value is out of range. With count
// 6, for example, slots 6 to 11 come from the defaults.
TEST(MachineSettings, Validation) {
    struct Case {
        const char* what;
        std::vector<int32_t> given;
        int32_t count;  // as passed; may differ from given.size()
        Values stored;
    };
    const Case cases[] = {
        {"count 0 gives the defaults", {3, 2, 4}, 0, defaults},
        {"negative count gives the defaults", {3, 2, 4}, -5, defaults},
        {"count 6 completes with the defaults", {1, 2, 4, 0, 1, 10}, 6, {1, 2, 4, 0, 1, 10, 4, 2, 0, 0, 0, 0}},
        {"count 7 with STAGE NUMBER 0", {1, 2, 4, 0, 1, 10, 0}, 7, defaults},
        {"STAGE NUMBER 6", {0, 1, 1, 1, 0, 5, 6}, 7, defaults},
        {"STAGE NUMBER 1 and 5 are kept", {0, 1, 1, 1, 0, 5, 1, 5}, 8, {0, 1, 1, 1, 0, 5, 1, 5, 0, 0, 0, 0}},
        {"COIN SETTING -1 compares as a large unsigned number", {0, 1, 1, 1, 0, -1}, 6, defaults},
        {"DIFFICULTY 3", {0, 3}, 2, defaults},
        {"STAGE BREAK 5", {0, 1, 5}, 3, defaults},
        {"SHOW HELP 2", {0, 1, 1, 2}, 4, defaults},
        {"a counter of 250 is kept", {0, 1, 1, 1, 0, 5, 4, 2, 0, 0, 250, 7}, 12, {0, 1, 1, 1, 0, 5, 4, 2, 0, 0, 250, 7}},
        {"a counter of 251", {0, 1, 1, 1, 0, 5, 4, 2, 0, 0, 0, 251}, 12, defaults},
        {"unchecked values pass as they are", {-7, 0, 0, 0, 99, 0, 3, -1, 42, 13}, 10, {-7, 0, 0, 0, 99, 0, 3, -1, 42, 13, 0, 0}},
        {"more than twelve values: the extra ones are ignored",
         {2, 0, 0, 0, 0, 0, 2, 3, 1, 0, 9, 8, 777, 888},
         14,
         {2, 0, 0, 0, 0, 0, 2, 3, 1, 0, 9, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(make_machine_settings(c.given.data(), c.count).values, c.stored);
    }
    // A null pointer gives the defaults even when the count is positive.
    EXPECT_EQ(make_machine_settings(nullptr, 5).values, defaults);
}

// Each tested value just inside and just outside its range; negatives compare as large unsigned numbers.
TEST(MachineSettings, ValidAtEveryBoundary) {
    // One slot set to one value, and whether that alone makes the set valid.
    struct Case {
        int32_t index, value;
        bool valid;
    };
    // Together these cases give the accepted ranges: slot 1 0..2, slot 2 0..4, slot 3 0..1, slot 5
    // 0..10, slot 6 1..5, slots 10 and 11 0..250; slots 0, 4, 7, 8 and 9 accept anything.
    const Case cases[] = {
        {1, 2, true},    {1, 3, false},   {1, -1, false},  {2, 4, true},    {2, 5, false},  {2, -1, false},
        {3, 1, true},    {3, 2, false},   {3, -1, false},  {5, 10, true},   {5, 11, false}, {5, -1, false},
        {6, 1, true},    {6, 5, true},    {6, 0, false},   {6, 6, false},   {6, -1, false}, {10, 250, true},
        {10, 251, false}, {10, -1, false}, {11, 250, true}, {11, 251, false}, {11, -1, false},
        {0, -9, true},   {4, 77, true},   {7, -3, true},   {8, 99, true},   {9, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.index << " = " << c.value);
        // A default-constructed MachineSettings holds the defaults (slot 6 reads 4 below), so only
        // the slot set next differs from a valid set.
        MachineSettings settings;
        settings.values[static_cast<size_t>(c.index)] = c.value;
        EXPECT_EQ(machine_settings_valid(settings), c.valid);
        // validated_machine_settings keeps a valid set as it is and otherwise returns all twelve
        // defaults, never a mix.
        EXPECT_EQ(validated_machine_settings(settings).values, c.valid ? settings.values : defaults);
    }
}

// Indices outside 0..11 give 0; negative indices, INT32_MIN included, fall outside as large
// unsigned numbers.
TEST(MachineSettings, ValueByIndexComparesUnsigned) {
    MachineSettings settings;
    settings.values[11] = 33;
    EXPECT_EQ(machine_setting_value(settings, 0), 0);
    EXPECT_EQ(machine_setting_value(settings, 6), 4);
    EXPECT_EQ(machine_setting_value(settings, 11), 33);
    EXPECT_EQ(machine_setting_value(settings, 12), 0);
    EXPECT_EQ(machine_setting_value(settings, -1), 0);
    EXPECT_EQ(machine_setting_value(settings, INT32_MIN), 0);
}

}  // namespace
}  // namespace kro
