// Jobs run side by side on a bounded number of threads, for work that one frame needs at once.
#pragma once
#include <functional>

namespace engine {

// Runs job(0) to job(count - 1) on the caller's thread and at most `mostThreads - 1` others, each
// taking the next job not yet begun. Once every thread has ended, the first exception a job threw
// is rethrown here; the jobs not yet begun by then are left undone. A thread that cannot be started
// leaves its jobs to the threads that did start.
void RunSideBySide(int count, int mostThreads, const std::function<void(int)>& job);

}  // namespace engine
