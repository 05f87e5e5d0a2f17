// What the machine did beside a timed stretch of frames: whether the thread had its core to
// itself, and how fast the core and the memory answered just before and after. The game's work in
// those frames is the same from run to run; these say when the time was not.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace driver {

// The calling thread's own accounts over a stretch: started by the constructor, read by `Report`.
class ThreadUse {
public:
    ThreadUse();
    // "ran 98 % of the time on the processor, 3 switches to other work, 0 page faults, the
    // process's other threads 2 ms".
    std::string Report() const;

private:
    std::chrono::steady_clock::time_point wallStart_;
    double processorStartMs_, processStartMs_;
    long switchedAwayStart_ = 0, faultsStart_ = 0;
};

// Nanoseconds a step of a chain of multiplies (the core's speed) and a step of walks each read of
// which waits on the one before: over lines the last-level cache holds (its latency, or the
// memory's when other work has taken the cache) and over memory far larger than the caches (the
// memory's latency).
struct MachineSpeed {
    double multiplyNs = 0;
    double cachedReadNs = 0;
    double memoryReadNs = 0;
};

// That fixed reference work, timed when asked, the best of a few tries. Holds the walk's memory.
class ReferenceWork {
public:
    ReferenceWork();
    MachineSpeed Time();

private:
    std::vector<uint32_t> ring_;
};

// "1.57 and 1.58 ns a multiply, 40 and 41 ns a cached read, 131 and 140 ns a memory read".
std::string CompareSpeeds(const MachineSpeed& before, const MachineSpeed& after);

}  // namespace driver
