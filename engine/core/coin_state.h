#pragma once
// The coin counter: coins inserted and not yet spent, and what a credit costs.

#include <cstdint>

#include "engine/core/sound_queue.h"

namespace kro {

inline constexpr int32_t coin_sound_slot = 0;
inline constexpr int32_t credit_sound_slot = 21;  // the coin that completes a credit

struct CoinState {
    int32_t coins = 0;
    int32_t coins_per_credit = 5;  // 0..10; 0 means no charge and coin keys are ignored
    bool no_charge = false;        // joining takes no coins (the EVENT game mode)
};

// Counts one coin and queues its sound on voice 0; ignored while a credit costs nothing.
void insert_coin(CoinState& state, SoundQueue& sounds);

// Coins per credit clamped to 0..10, and the no-charge flag.
void set_coin_mode(CoinState& state, int32_t coins_per_credit, bool no_charge);

// Adds n credits' worth of coins (n may be negative), saturating to the int32 range.
void add_credits(CoinState& state, int32_t n);

}  // namespace kro
