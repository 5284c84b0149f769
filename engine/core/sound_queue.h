#pragma once
// Sound events that the engine and its screens leave for the host's mixer.

#include <cstdint>
#include <optional>
#include <vector>

namespace kro {

inline constexpr int32_t stop_voice_slot = 255;
inline constexpr uint32_t no_sound_event = 0xFFFFFFFFu;

struct SoundEvent {
    int32_t slot = 0;   // 0..254 plays imported sound n, 255 stops the voice
    int32_t voice = 0;  // 0..15
    bool loop = false;
};

struct SoundQueue {
    std::vector<SoundEvent> events;  // in the order appended
    uint64_t next = 0;               // index of the next event to hand out
};

void append_sound(SoundQueue& queue, int32_t slot, int32_t voice, bool loop);

// slot | voice << 8 | loop << 16, as the mixer takes it (slot and voice are not masked).
uint32_t pack_sound_event(const SoundEvent& event);

// The next event of the queue, packed; none when it has nothing left, in which case the queue is
// emptied in place (its storage kept) so drained queues do not grow.
std::optional<uint32_t> take_sound(SoundQueue& queue);

}  // namespace kro
