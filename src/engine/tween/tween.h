// A tween moves a value over time. Tweens are objects the engine runs in its tween phase: make one
// with the helpers of tweens.h, set it up with the chained setters, keep it as Ref<Tween>. A tween
// names a target and dies with it; every callback has an owner and ends with it.
//
//     Tweens::Move(node, {0, 400}, 0.3f)->SetEase(Ease::OutBack)->OnComplete(this, &Popup::Shown);
//     co_await Tweens::ScaleTo(node, {1, 1}, 0.2f)->AsTask();   // resumes on finish or kill
//
// Finishing (reaching the end, or Complete()) runs the completion callbacks; Kill() stops the tween
// where it is and runs none. Either way the tween's task resumes its waiters.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/frame_pool.h"
#include "engine/tasks/task.h"
#include "engine/tween/curve.h"
#include "engine/tween/ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

class Sequence;

// A crowded battle makes tweens by the hundred a second (every hit flashes, every word pops), so
// their memory comes from the kernel's free lists kept per size, as task frames do.
class Tween : public Object, public detail::PooledFrame {
    // What every step and restart reads comes first, on the lines of the object's header: a
    // crowd's flashes restart and step by the thousand a frame.
    RefBase target_;
    float duration_;
    float delay_ = 0;
    float delayElapsed_ = 0;
    float position_ = 0;
    float speed_ = 1;
    int loops_ = 1;
    int completedLoops_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    std::unique_ptr<Curve> curve_;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool paused_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool killed_ = false;
    bool inSequence_ = false;
    bool completing_ = false;  // in Complete(): a sequence then stands at the end of its last pass

public:
    ~Tween() override;

    // Setters return the tween, for chaining.
    Tween* SetEase(Ease ease);
    Tween* SetEase(Curve curve);  // the curve maps progress 0..1 to eased progress
    Tween* SetDelay(float seconds);
    // `loops` plays in all; -1 repeats for ever.
    Tween* SetLoops(int loops, LoopType type = LoopType::Restart);
    // On real time: keeps its pace while the game is slowed, sped up or stopped.
    Tween* SetUnscaled(bool unscaled = true);
    Tween* SetSpeed(float speed);
    // By default a tween is killed when it finishes; a kept one can be restarted.
    Tween* SetAutoKill(bool autoKill);

    template <typename Owner, typename Fn>
    Tween* OnComplete(Owner* owner, Fn&& fn) {
        onComplete.Connect(owner, std::forward<Fn>(fn));
        return this;
    }
    template <typename Owner, typename Fn>
    Tween* OnUpdate(Owner* owner, Fn&& fn) {
        onUpdate.Connect(owner, std::forward<Fn>(fn));
        return this;
    }
    template <typename Owner, typename Fn>
    Tween* OnStepComplete(Owner* owner, Fn&& fn) {
        onStepComplete.Connect(owner, std::forward<Fn>(fn));
        return this;
    }

    Signal<> onUpdate;        // after each step that moved it (first: every step emits it)
    Signal<> onComplete;      // reached the end of its last loop
    Signal<> onStepComplete;  // at the end of every loop
    Signal<> onKill;          // once, when it stops for good (finished or killed)

    void Play() { paused_ = false; }
    void Pause() { paused_ = true; }
    bool IsPlaying() const { return !paused_ && !killed_ && !finished_; }
    bool IsActive() const { return !killed_; }
    bool IsFinished() const { return finished_; }
    // Repeats for ever: it ends only when it is killed.
    bool IsEndless() const { return loops_ < 0; }

    // Jumps to the end, runs the completion callbacks, and dies unless auto-kill is off.
    void Complete();
    // Stops where it is. With `complete` it first jumps to the end and runs the completion.
    void Kill(bool complete = false);
    // From the start again (a kept tween, or a running one).
    void Restart();

    // Resumes when the tween finishes or is killed (then without its completion having run).
    Task<> AsTask();

    // Seconds of one loop, without delay.
    float Duration() const { return duration_; }
    // Seconds into the current loop.
    float Elapsed() const { return position_; }
    const RefBase& Target() const { return target_; }
    bool IsUnscaled() const { return unscaled_; }
    bool InSequence() const { return inSequence_; }

    // Moves the tween on by `seconds` of its own time. The runner calls it; so does a sequence.
    void Step(float seconds);
    // Asks, without waiting, for what a step reads beyond the tween's own object (its target's
    // generation; a sequence's items): the runner's walk calls it a few tweens ahead of the step.
    virtual void FetchAheadOfStep() const;

protected:
    Tween(const Object* target, float duration);

    // Reads start values; called once, when the tween first moves after its delay.
    virtual void Startup() {}
    // Shows the tween at eased progress `eased` of loop `loop`; `progress` is the same before easing.
    virtual void Render(float eased, float progress, int loop) = 0;
    // Back to the values before the first step (Restart).
    virtual void Rewind() {}

    LoopType LoopKind() const { return loopType_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    // Shows the tween at `seconds` into its whole run (delay excluded), without callbacks;
    // sequences use it to move their children backwards.
    void GotoTime(float seconds);
    // Seconds of the whole run: delay and every loop (an endless tween counts one loop).
    float Span() const;

private:
    friend class Sequence;
    friend class TargetTweens;

    float Eased(float t) const;
    // Killed, or finished: a callback may end it in the middle of a step or a completion.
    bool Ended() const { return killed_ || finished_; }
    void RenderAt(float position, int loop);
    void Finish();
    void Die();

    std::unique_ptr<class TweenDone> done_;
    // The link in its target's list of running tweens (target_tweens.h).
    Tween* prevOfTarget_ = nullptr;
    Tween* nextOfTarget_ = nullptr;
    uint64_t madeAt_ = 0;
    uint32_t targetSlot_ = 0;  // 0: in no list
};

}  // namespace engine
