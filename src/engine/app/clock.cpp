/*
 * Supplies real time in seconds from a clock that never goes back.
 */
#include "engine/app/clock.h"

#include <chrono>

namespace engine {

double SteadyClock::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
