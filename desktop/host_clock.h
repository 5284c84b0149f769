#pragma once
// The one clock of a game process: host milliseconds from SDL's performance counter.

#include <cstdint>

namespace kro::desktop {

struct App;

// Aligns host time with SDL's millisecond tick count; call right after SDL is initialised.
void start_host_clock(App& app);

// Host time in ms: (performance counter - counter base) x ms per count.
double host_now_ms(const App& app);

// The clock's arithmetic for given readings, so it can be checked at any uptime.
uint64_t host_counter_base(uint64_t counter, uint64_t ticks_ms, uint64_t frequency);
double host_ms_at(uint64_t counter, uint64_t counter_base, double ms_per_count);

}  // namespace kro::desktop
