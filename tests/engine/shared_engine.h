#pragma once
// The process's one engine for interface tests, with no screen engaged and no sound, asset or
// coin left from an earlier test.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_interface.h"

namespace kro::test {

inline Engine& cleared_engine() {
    engine_create();  // without an OpenGL context the renderer does not start; the engine exists
    Engine& engine = *current_engine();
    close_screens();
    while (poll_sound_event() != no_sound_event) {
    }
    engine.assets = AssetLibrary{};
    engine.coins = CoinState{};
    engine.machine_settings = MachineSettings{};
    return engine;
}

// Every pending sound event, packed, in the order the host takes them.
inline std::vector<uint32_t> all_sound_events() {
    std::vector<uint32_t> sounds;
    for (uint32_t s = poll_sound_event(); s != no_sound_event; s = poll_sound_event()) sounds.push_back(s);
    return sounds;
}

// A suite whose tests leave the shared engine cleared again, for the tests that follow in the
// same process.
class ClearedEngineTest : public ::testing::Test {
protected:
    void TearDown() override { cleared_engine(); }
};

}  // namespace kro::test
