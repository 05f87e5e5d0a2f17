// Resumes suspended waits on the main loop: frame waits, delays and until-predicates in the task
// step, end-of-frame waits in their own step, and cancelled waits first thing in the next task
// step. Resumption follows the order in which the waits began. Main thread only, except Post.
#pragma once
#include <cstddef>
#include <functional>

namespace engine {

struct WaitNode;

class Scheduler {
public:
    // Suspends until the next task step in which the node is due (frames, times, until).
    static void Add(WaitNode* node);
    // Suspends until the next end-of-frame step.
    static void AddEndOfFrame(WaitNode* node);
    // Resumes the node at the start of the next task step, whatever it was waiting for.
    static void Wake(WaitNode* node);

    // Runs `work` on the main thread at the start of the next task step; safe from any thread.
    static void Post(std::function<void()> work);
    // Work handed to other threads that will Post back; a deterministic run waits for it.
    static void BeginOutsideWork();
    static void EndOutsideWork();
    // When set, a task step waits for outside work in flight, so one seed gives one run.
    static void SetDeterministic(bool deterministic);

    static void StepTasks();
    static void StepEndOfFrame();

    // Ends a game's waits: every suspended wait resumes as cancelled, so the coroutines behind
    // them unwind and free their frames instead of lingering into the next game (or past the end
    // of the process). Outside work in flight is let finish and its results dropped, so their
    // tasks end as cancelled too. Waits begun while they unwind are ended in turn, for a bounded
    // number of rounds. Returns how many are still waiting after that.
    static std::size_t AbandonAll();

    // Waits currently suspended in the scheduler; for tests and the frame overlay.
    static std::size_t WaitingCount();
};

}  // namespace engine
