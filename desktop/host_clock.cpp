#include "desktop/host_clock.h"

#include <SDL.h>

#include "desktop/app.h"

namespace kro::desktop {

uint64_t host_counter_base(uint64_t counter, uint64_t ticks_ms, uint64_t frequency) {
    // ticks x frequency / 1000, truncated, without forming the product: the product of a long
    // uptime and a nanosecond counter frequency would not fit in 64 bits.
    const uint64_t ticks_counts = ticks_ms / 1000 * frequency + ticks_ms % 1000 * frequency / 1000;
    return counter - ticks_counts;  // modulo 2^64; host_ms_at undoes it the same way
}

double host_ms_at(uint64_t counter, uint64_t counter_base, double ms_per_count) {
    // The difference is taken modulo 2^64 and read as signed, so a base above the counter
    // gives a small negative time instead of a wrapped huge one.
    return double(int64_t(counter - counter_base)) * ms_per_count;
}

void start_host_clock(App& app) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t counter = SDL_GetPerformanceCounter();
    const uint64_t ticks = SDL_GetTicks64();
    app.counter_base = host_counter_base(counter, ticks, frequency);
    app.ms_per_count = 1000.0 / double(frequency);
}

double host_now_ms(const App& app) { return host_ms_at(SDL_GetPerformanceCounter(), app.counter_base, app.ms_per_count); }

}  // namespace kro::desktop
