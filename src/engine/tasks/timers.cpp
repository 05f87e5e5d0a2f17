/*
 * Each routine waits first and calls afterwards.
 */
#include "engine/tasks/timers.h"

#include "engine/tasks/waits.h"

namespace engine {

Routine After(Object& owner, double seconds, std::function<void()> call) {
    co_await Delay(seconds);
    call();
}

Routine AfterReal(Object& owner, double seconds, std::function<void()> call) {
    co_await RealDelay(seconds);
    call();
}

// The next delay starts only once the call returns, so lateness adds up; an exception from the
// call ends the loop.
Routine Every(Object& owner, double seconds, std::function<void()> call) {
    for (;;) {
        co_await Delay(seconds);
        call();
    }
}

Routine EveryReal(Object& owner, double seconds, std::function<void()> call) {
    for (;;) {
        co_await RealDelay(seconds);
        call();
    }
}

}  // namespace engine
