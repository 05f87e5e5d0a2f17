#include "engine/tasks/scheduler.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/tasks/wait_node.h"

namespace engine {

namespace {

struct SchedulerState {
    WaitList timed;       // frames, delays and predicates, in the order they began
    WaitList endOfFrame;  // resumed in the end-of-frame step
    WaitList woken;       // cancelled or otherwise woken; resumed first in the next task step

    std::mutex postMutex;
    std::condition_variable postArrived;
    std::vector<std::function<void()>> posted;
    int outsideWork = 0;
    bool deterministic = false;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

// A delay is due when no more than this is left of it. The clock adds each frame's delta, rounded
// to single precision, so a delay that a whole number of frames spans can come up a hair short of
// it (five frames of 1/25 s, or of 1/50 s at double speed, sum to less than 0.2 s) and would wait
// a whole frame more. Ten microseconds hold that rounding over a wait of minutes and lie far inside
// the shortest frame, so no wait ends a frame early.
constexpr double kDueTolerance = 1e-5;

bool IsDue(WaitNode& node) {
    // Every wait yields at least one frame, so "0 ms" never resumes in the frame that began it.
    if (Time::FrameCount() <= node.startFrame) return false;
    switch (node.kind) {
        case WaitKind::Frames:
            return Time::FrameCount() >= node.dueFrame;
        case WaitKind::GameTime:
            return Time::GameTime() + kDueTolerance >= node.dueTime;
        case WaitKind::RealTime:
            return Time::RealTime() + kDueTolerance >= node.dueTime;
        case WaitKind::Until:
            try {
                return (*node.until)();
            } catch (...) {
                node.error = std::current_exception();
                return true;
            }
        default:
            return true;
    }
}

void ResumeNode(WaitNode* node) {
    node->tokenLink.Unlink();
    node->handle.resume();
}

void RunPosted(SchedulerState& s) {
    std::vector<std::function<void()>> work;
    {
        std::unique_lock lock(s.postMutex);
        if (s.deterministic) s.postArrived.wait(lock, [&] { return s.outsideWork == 0; });
        work.swap(s.posted);
    }
    for (auto& item : work) {
        try {
            item();
        } catch (const std::exception& e) {
            Log::Error("Work posted to the main loop failed: {}", e.what());
        }
    }
}

// Work on other threads belongs to the game that began it: it is let finish, and what it posted
// back is dropped unrun. A dropped result cancels its task, so its waiter unwinds here, on this
// stack, instead of resuming in the next game with the old game's answer.
void DropOutsideWork(SchedulerState& s) {
    std::vector<std::function<void()>> dropped;
    {
        std::unique_lock lock(s.postMutex);
        s.postArrived.wait(lock, [&] { return s.outsideWork == 0; });
        dropped.swap(s.posted);
    }
    dropped.clear();
}

}  // namespace

void Scheduler::Add(WaitNode* node) {
    node->startFrame = Time::FrameCount();
    State().timed.PushBack(&node->link);
}

void Scheduler::AddEndOfFrame(WaitNode* node) {
    node->startFrame = Time::FrameCount();
    node->kind = WaitKind::EndOfFrame;
    State().endOfFrame.PushBack(&node->link);
}

void Scheduler::Wake(WaitNode* node) { State().woken.PushBack(&node->link); }

void Scheduler::Post(std::function<void()> work) {
    SchedulerState& s = State();
    std::lock_guard lock(s.postMutex);
    s.posted.push_back(std::move(work));
}

void Scheduler::BeginOutsideWork() {
    std::lock_guard lock(State().postMutex);
    ++State().outsideWork;
}

void Scheduler::EndOutsideWork() {
    SchedulerState& s = State();
    {
        std::lock_guard lock(s.postMutex);
        --s.outsideWork;
    }
    s.postArrived.notify_all();
}

void Scheduler::SetDeterministic(bool deterministic) {
    std::lock_guard lock(State().postMutex);
    State().deterministic = deterministic;
}

void Scheduler::StepTasks() {
    SchedulerState& s = State();
    RunPosted(s);

    // Woken waits go first; those woken while this runs wait for the next step.
    WaitList woken;
    woken.Append(s.woken);
    while (WaitLink* link = woken.PopFront()) ResumeNode(WaitNode::From(link));

    // Walk a detached copy: waits begun while it runs join `s.timed` and are due next frame at
    // the earliest; waits that are not due go back in front of them, keeping the order.
    WaitList walking, kept;
    walking.Append(s.timed);
    while (WaitLink* link = walking.PopFront()) {
        WaitNode* node = WaitNode::From(link);
        if (IsDue(*node))
            ResumeNode(node);
        else
            kept.PushBack(link);
    }
    kept.Append(s.timed);
    s.timed.Append(kept);
}

void Scheduler::StepEndOfFrame() {
    SchedulerState& s = State();
    WaitList walking;
    walking.Append(s.endOfFrame);
    while (WaitLink* link = walking.PopFront()) ResumeNode(WaitNode::From(link));
}

std::size_t Scheduler::AbandonAll() {
    // A coroutine that answers cancellation with another wait gets that one ended too; one that
    // keeps doing so is left waiting after these rounds.
    constexpr int kRounds = 16;
    SchedulerState& s = State();
    for (int round = 0; round < kRounds; ++round) {
        DropOutsideWork(s);
        WaitList ending;
        for (WaitList* list : {&s.woken, &s.timed, &s.endOfFrame}) ending.Append(*list);
        if (ending.Empty()) break;
        while (WaitLink* link = ending.PopFront()) {
            WaitNode* node = WaitNode::From(link);
            node->cancelled = true;
            ResumeNode(node);
        }
    }
    return WaitingCount();
}

std::size_t Scheduler::WaitingCount() {
    std::size_t count = 0;
    SchedulerState& s = State();
    for (WaitList* list : {&s.timed, &s.endOfFrame, &s.woken})
        for (WaitLink* l = list->Front(); l; l = l->next) ++count;
    return count;
}

}  // namespace engine
