// Coins, credits and the sound events the host drains after each frame.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/coin_state.h"
#include "engine/engine.h"
#include "engine/core/sound_queue.h"

namespace kro {
namespace {

// Collects the slot of each queued event in queue order, so a test can compare a whole sequence of
// sounds at once.
std::vector<int32_t> queued_slots(const SoundQueue& queue) {
    std::vector<int32_t> slots;
    for (const SoundEvent& event : queue.events) slots.push_back(event.slot);
    return slots;
}

// Each coin queues slot 0 unless it completes a credit, which queues slot 21; at five per credit
// the 5th and 10th of 11 coins complete one. The counter keeps the raw coin count, not credits.
TEST(Coins, InsertSequences) {
    struct Case {
        int32_t per_credit;
        int coins_inserted;
        std::vector<int32_t> slots;
        int32_t coins_after;
    };
    const Case cases[] = {
        {0, 3, {}, 0},  // a credit costs nothing: coin keys change nothing, not even a sound
        {1, 3, {21, 21, 21}, 3},
        {2, 4, {0, 21, 0, 21}, 4},
        {5, 11, {0, 0, 0, 0, 21, 0, 0, 0, 0, 21, 0}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.per_credit);
        CoinState coins;
        coins.coins_per_credit = c.per_credit;
        SoundQueue sounds;
        for (int i = 0; i < c.coins_inserted; ++i) insert_coin(coins, sounds);
        EXPECT_EQ(queued_slots(sounds), c.slots);
        EXPECT_EQ(coins.coins, c.coins_after);
        for (const SoundEvent& event : sounds.events) {
            EXPECT_EQ(event.voice, 0);
            EXPECT_FALSE(event.loop);
        }
    }
}

TEST(Coins, CoinModeClampsAndSetsNoCharge) {
    struct Case {
        int32_t value;
        bool no_charge;
        int32_t per_credit;
    };
    // The value is clamped to the range 0 to 10, so -3 gives 0 and 12 gives 10, while the
    // no-charge flag is stored as passed.
    const Case cases[] = {{-3, false, 0}, {0, false, 0}, {3, false, 3}, {10, true, 10}, {12, true, 10}};
    for (const Case& c : cases) {
        CoinState coins;
        set_coin_mode(coins, c.value, c.no_charge);
        EXPECT_EQ(coins.coins_per_credit, c.per_credit) << c.value;
        EXPECT_EQ(coins.no_charge, c.no_charge);
    }
}

TEST(Coins, AddCreditsSaturates) {
    struct Case {
        int32_t coins;
        int32_t per_credit;
        int32_t credits;
        int32_t coins_after;
    };
    // Credits are converted to coins as credits times coins per credit and then added: 3 + 2 x 5 =
    // 13. The sum saturates at the int32 bounds, so 2000000000 + 10000000000 stops at INT32_MAX.
    const Case cases[] = {
        {3, 5, 2, 13},
        {13, 5, -2, 3},
        {0, 0, 1000, 0},
        {2000000000, 10, 1000000000, INT32_MAX},  // 10^10 past the top
        {-2000000000, 10, -1000000000, INT32_MIN},
        {0, 10, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        CoinState coins{c.coins, c.per_credit, false};
        add_credits(coins, c.credits);
        EXPECT_EQ(coins.coins, c.coins_after) << c.coins << " + " << c.credits << " x " << c.per_credit;
    }
}

TEST(Coins, CounterAtTheTopDoesNotWrap) {
    // A full counter stays at its maximum, yet the coin still queues its sound.
    CoinState coins{INT32_MAX, 2, false};
    SoundQueue sounds;
    insert_coin(coins, sounds);
    EXPECT_EQ(coins.coins, INT32_MAX);
    EXPECT_EQ(sounds.events.size(), 1u);
}

TEST(SoundEvents, Packing) {
    struct Case {
        SoundEvent event;
        uint32_t packed;
    };
    // The slot takes the low 8 bits, the voice bits 8 to 15 and the loop flag bit 16: slot 21,
    // voice 3 with loop gives 0x10000 | 0x300 | 0x15 = 0x10315.
    const Case cases[] = {
        {{0, 0, false}, 0x00000u},
        {{21, 0, false}, 0x00015u},
        {{21, 3, true}, 0x10315u},
        {{255, 15, false}, 0x00FFFu},  // stop voice 15
        {{254, 15, true}, 0x10FFEu},
    };
    for (const Case& c : cases) EXPECT_EQ(pack_sound_event(c.event), c.packed);
}

TEST(SoundEvents, EngineQueueDrainsInOrderThenEmptiesInPlace) {
    Engine engine;
    set_coin_mode(engine.coins, 2, false);
    insert_coin(engine.coins, engine.sounds);
    insert_coin(engine.coins, engine.sounds);
    append_sound(engine.sounds, 7, 4, true);
    EXPECT_EQ(poll_sound(engine), 0u);   // first coin
    EXPECT_EQ(poll_sound(engine), 21u);  // second coin completes the credit
    EXPECT_EQ(poll_sound(engine), 7u | 4u << 8 | 1u << 16);
    // An empty queue answers all ones. Draining also clears the events and resets the read index.
    EXPECT_EQ(poll_sound(engine), 0xFFFFFFFFu);
    EXPECT_TRUE(engine.sounds.events.empty());
    EXPECT_EQ(engine.sounds.next, 0u);
    EXPECT_EQ(poll_sound(engine), 0xFFFFFFFFu);  // stays drained

    // A drained queue takes new events from the start again.
    insert_coin(engine.coins, engine.sounds);
    // The third coin does not complete a credit at two per credit, so it queues slot 0, read from
    // index 0.
    EXPECT_EQ(poll_sound(engine), 0u);
    EXPECT_EQ(engine.coins.coins, 3);
}

}  // namespace
}  // namespace kro
