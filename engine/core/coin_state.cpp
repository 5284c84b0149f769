/*
 * Keeps the coin count and a credit's price. insert_coin chooses the sound from the count before
 * adding, so at five coins per credit the fifth, tenth and later multiples play the credit sound.
 */
#include "engine/core/coin_state.h"

#include <algorithm>
#include <cstdint>

namespace kro {

void insert_coin(CoinState& state, SoundQueue& sounds) {
    const int32_t per_credit = state.coins_per_credit;
    if (per_credit == 0) return;
    const bool completes_credit = state.coins % per_credit == per_credit - 1;
    append_sound(sounds, completes_credit ? credit_sound_slot : coin_sound_slot, 0, false);
    // A counter already at the top stays there rather than wrapping to a negative count.
    if (state.coins < INT32_MAX) state.coins += 1;
}

void set_coin_mode(CoinState& state, int32_t coins_per_credit, bool no_charge) {
    state.coins_per_credit = std::clamp(coins_per_credit, 0, 10);
    state.no_charge = no_charge;
}

void add_credits(CoinState& state, int32_t n) {
    // Working in int64 keeps n times the price from overflowing before the clamp.
    const int64_t total = static_cast<int64_t>(state.coins) + static_cast<int64_t>(n) * state.coins_per_credit;
    state.coins = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

}  // namespace kro
