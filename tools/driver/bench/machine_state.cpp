#include "driver/bench/machine_state.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace driver {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTries = 5;
constexpr int kMultiplySteps = 1'000'000;
// Twice the largest last-level cache of the machines we measure on, so that nearly every read
// goes to memory.
constexpr size_t kWalkBytes = size_t{64} << 20;
constexpr int kWalkSteps = 20'000;

// Keeps the reference work's results alive, so that the compiler cannot leave the work out.
volatile uint64_t g_kept;

double ProcessorMs(clockid_t whose) {
    timespec now{};
    clock_gettime(whose, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

rusage ThreadAccounts() {
    rusage use{};
    getrusage(RUSAGE_THREAD, &use);
    return use;
}

template <typename Work>
double BestNsPerStep(Work work, int steps) {
    double best = 0;
    for (int i = 0; i < kTries; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / steps;
        best = i == 0 ? ns : std::min(best, ns);
    }
    return best;
}

}  // namespace

ThreadUse::ThreadUse()
    : wallStart_(Clock::now()),
      processorStartMs_(ProcessorMs(CLOCK_THREAD_CPUTIME_ID)),
      processStartMs_(ProcessorMs(CLOCK_PROCESS_CPUTIME_ID)) {
    const rusage now = ThreadAccounts();
    switchedAwayStart_ = now.ru_nivcsw;
    faultsStart_ = now.ru_minflt + now.ru_majflt;
}

std::string ThreadUse::Report() const {
    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - wallStart_).count();
    const double processorMs = ProcessorMs(CLOCK_THREAD_CPUTIME_ID) - processorStartMs_;
    // The game's other threads (the local server, the worker, sound) share its core when the whole
    // process is pinned to one.
    const double othersMs =
        std::max(0.0, ProcessorMs(CLOCK_PROCESS_CPUTIME_ID) - processStartMs_ - processorMs);
    const rusage now = ThreadAccounts();
    return fmt::format(
        "ran {:.0f} % of the time on the processor, {} switches to other work, {} page faults, the process's "
        "other threads {:.0f} ms",
        wallMs > 0 ? 100 * processorMs / wallMs : 0, now.ru_nivcsw - switchedAwayStart_,
        now.ru_minflt + now.ru_majflt - faultsStart_, othersMs);
}

// One cycle through every slot in a random order (Sattolo's shuffle), so that each read's address
// is the one before's value and the hardware cannot guess the next.
ReferenceWork::ReferenceWork() : ring_(kWalkBytes / sizeof(uint32_t)) {
    std::iota(ring_.begin(), ring_.end(), 0u);
    std::mt19937 random(1);
    for (size_t i = ring_.size() - 1; i > 0; --i)
        std::swap(ring_[i], ring_[std::uniform_int_distribution<size_t>(0, i - 1)(random)]);
}

MachineSpeed ReferenceWork::Time() {
    MachineSpeed speed;
    speed.multiplyNs = BestNsPerStep(
        [] {
            uint64_t x = g_kept | 1;
            for (int i = 0; i < kMultiplySteps; ++i) {
                x ^= x >> 13;
                x *= 6364136223846793005ull;
            }
            g_kept = x;
        },
        kMultiplySteps);
    // Walked on from where it stopped, every read is new; walked again from the start, the same
    // 1.3 MB of lines are read again, which a core's share of the last-level cache holds.
    uint32_t at = 0;
    speed.memoryReadNs = BestNsPerStep(
        [&] {
            for (int i = 0; i < kWalkSteps; ++i) at = ring_[at];
            g_kept = at;
        },
        kWalkSteps);
    speed.cachedReadNs = BestNsPerStep(
        [&] {
            uint32_t again = 0;
            for (int i = 0; i < kWalkSteps; ++i) again = ring_[again];
            g_kept = again;
        },
        kWalkSteps);
    return speed;
}

std::string CompareSpeeds(const MachineSpeed& before, const MachineSpeed& after) {
    return fmt::format(
        "{:.2f} and {:.2f} ns a multiply, {:.0f} and {:.0f} ns a cached read, {:.0f} and {:.0f} ns a memory "
        "read",
        before.multiplyNs, after.multiplyNs, before.cachedReadNs, after.cachedReadNs, before.memoryReadNs,
        after.memoryReadNs);
}

}  // namespace driver
