/*
 * Keeps sound events in the order they were appended and hands them out one at a time through a
 * cursor, each packed into a 32-bit word.
 */
#include "engine/core/sound_queue.h"

namespace kro {

void append_sound(SoundQueue& queue, int32_t slot, int32_t voice, bool loop) {
    queue.events.push_back(SoundEvent{slot, voice, loop});
}

uint32_t pack_sound_event(const SoundEvent& event) {
    // Slot 255, voice 3 and loop pack to 0x103FF.
    return static_cast<uint32_t>(event.slot) | (static_cast<uint32_t>(event.voice) << 8) |
           (static_cast<uint32_t>(event.loop ? 1 : 0) << 16);
}

std::optional<uint32_t> take_sound(SoundQueue& queue) {
    if (queue.next < queue.events.size()) return pack_sound_event(queue.events[queue.next++]);
    queue.events.clear();
    queue.next = 0;
    return std::nullopt;
}

}  // namespace kro
