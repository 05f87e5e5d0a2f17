#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/frame_phase.h"
#include "engine/app/time.h"
#include "engine/object/object_fetch.h"
#include "engine/tasks/completion_source.h"
#include "engine/tween/sequence.h"
#include "engine/tween/target_tweens.h"

namespace engine {

class TweenDone {
public:
    CompletionSource<> source;
};

// Every tween made, in creation order; sequences run their own children, the runner the rest.
std::vector<Ref<Tween>>& RunningTweens() {
    static std::vector<Ref<Tween>> running;
    return running;
}

namespace {

struct ListEnds {
    Tween* first = nullptr;
    Tween* last = nullptr;
};

// By object slot; grows with the highest slot a target has had, never shrinks.
std::vector<ListEnds>& ListsBySlot() {
    static auto* lists = new std::vector<ListEnds>();  // never freed: tweens may outlive statics
    return *lists;
}

// A crowd's battle runs thousands of tweens, most of them the damage flashes of the enemies that
// its hits reach, each a sequence of its own lying cold somewhere on the heap. The walk asks for a
// tween's generation and its object, as far as a sequence's step reads it, this many places ahead,
// and half as far ahead, once the object is at hand, for what the step reads beyond it (a
// sequence's items): the misses overlap rather than come one after another.
constexpr std::size_t kStepFetchAhead = 8;
constexpr std::size_t kStepFetchBytes = sizeof(Sequence);

void StepAll() {
    auto& running = RunningTweens();
    const float scaled = Time::Delta(), real = Time::UnscaledDelta();
    // Tweens made by a callback during this walk wait for the next frame. A callback's tween may
    // move the list as it joins, so each place is read from the list as it comes.
    const std::size_t count = running.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kStepFetchAhead < count) FetchAhead(running[i + kStepFetchAhead].Fetch(), kStepFetchBytes);
        // This one reads the tween's own fields (its target's handle, a sequence's item list),
        // so only a tween alive now is asked; one that a callback frees before its step is
        // passed over there as ever, and what was fetched for it is only a wasted fetch.
        if (i + kStepFetchAhead / 2 < count)
            if (const Tween* ahead = running[i + kStepFetchAhead / 2].Get();
                ahead && ahead->IsPlaying() && !ahead->InSequence())
                ahead->FetchAheadOfStep();
        Tween* tween = running[i].Get();
        if (!tween || !tween->IsPlaying() || tween->InSequence()) continue;
        tween->Step(tween->IsUnscaled() ? real : scaled);
    }
    std::erase_if(running, [](const Ref<Tween>& ref) {
        Tween* tween = ref.Get();
        if (tween && tween->IsActive() && !tween->InSequence()) return false;
        if (tween) TargetTweens::Unlink(*tween);
        return true;
    });
}

const PhaseRegistration kTweens(Phase::Tweens, "tweens", &StepAll);

}  // namespace

void TargetTweens::Link(Tween& tween, const Object* target) {
    if (!target || target->IsDestroyed()) return;
    const uint32_t slot = target->Slot();
    std::vector<ListEnds>& lists = ListsBySlot();
    if (slot >= lists.size()) lists.resize(std::max<size_t>(slot + 1, lists.size() * 2));
    ListEnds& list = lists[slot];
    tween.targetSlot_ = slot;
    tween.madeAt_ = made_++;
    tween.prevOfTarget_ = list.last;
    (list.last ? list.last->nextOfTarget_ : list.first) = &tween;
    list.last = &tween;
}

void TargetTweens::Unlink(Tween& tween) {
    if (tween.targetSlot_ == 0) return;
    ListEnds& list = ListsBySlot()[tween.targetSlot_];
    (tween.prevOfTarget_ ? tween.prevOfTarget_->nextOfTarget_ : list.first) = tween.nextOfTarget_;
    (tween.nextOfTarget_ ? tween.nextOfTarget_->prevOfTarget_ : list.last) = tween.prevOfTarget_;
    tween.prevOfTarget_ = tween.nextOfTarget_ = nullptr;
    tween.targetSlot_ = 0;
}

Tween* TargetTweens::First(uint32_t slot) {
    const std::vector<ListEnds>& lists = ListsBySlot();
    return slot < lists.size() ? lists[slot].first : nullptr;
}

Tween::Tween(const Object* target, float duration) : target_(target), duration_(std::max(0.f, duration)) {
    RunningTweens().push_back(Ref<Tween>(this));
    TargetTweens::Link(*this, target);
}

Tween::~Tween() { TargetTweens::Unlink(*this); }

Tween* Tween::SetEase(Ease ease) {
    ease_ = ease;
    curve_.reset();
    return this;
}
Tween* Tween::SetEase(Curve curve) {
    curve_ = std::make_unique<Curve>(std::move(curve));
    return this;
}
Tween* Tween::SetDelay(float seconds) {
    delay_ = std::max(0.f, seconds);
    return this;
}
Tween* Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return this;
}
Tween* Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return this;
}
Tween* Tween::SetSpeed(float speed) {
    speed_ = std::isfinite(speed) ? std::max(0.f, speed) : 1.f;
    return this;
}
Tween* Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return this;
}

float Tween::Eased(float t) const { return curve_ ? curve_->Evaluate(t) : EvaluateEase(ease_, t); }

void Tween::RenderAt(float position, int loop) {
    float t = duration_ > 0 ? std::clamp(position / duration_, 0.f, 1.f) : 1.f;
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    Render(Eased(t), t, loop);
}

float Tween::Span() const { return delay_ + duration_ * float(loops_ < 0 ? 1 : loops_); }

void Tween::FetchAheadOfStep() const { FetchAhead(target_.Fetch(), 0); }

void Tween::Step(float seconds) {
    if (killed_ || finished_) return;
    // A target that died takes its tweens with it, quietly.
    if (target_ != RefBase() && !target_) {
        Kill();
        return;
    }
    float left = seconds * speed_;
    if (delayElapsed_ < delay_) {
        float used = std::min(left, delay_ - delayElapsed_);
        delayElapsed_ += used;
        left -= used;
        if (delayElapsed_ < delay_) return;
    }
    if (!started_) {
        started_ = true;
        Startup();
    }
    position_ += left;
    while (position_ >= duration_) {
        bool last = loops_ >= 0 && completedLoops_ + 1 >= loops_;
        // A callback may kill or complete it at each of these, a sequence's own callbacks as it
        // shows: once ended it reports nothing more, a second completion least of all.
        if (last) {
            position_ = duration_;
            RenderAt(position_, completedLoops_);
            if (Ended()) return;
            onUpdate.Emit();
            if (Ended()) return;
            if (position_ < duration_) return;  // a sequence's last callback added to it: it plays on
            onStepComplete.Emit();
            if (!Ended()) Finish();
            return;
        }
        const float loopEnd = duration_;
        RenderAt(duration_, completedLoops_);
        if (Ended()) return;
        // As in the last loop: a callback that restarted it leaves its start to the next step, and
        // this loop plays on to what one added.
        if (position_ < loopEnd) return;
        if (position_ < duration_) break;
        onStepComplete.Emit();
        if (Ended()) return;
        ++completedLoops_;
        position_ = duration_ > 0 ? position_ - duration_ : 0;
        if (duration_ <= 0) break;  // an endless zero-length tween shows its end once a step
    }
    RenderAt(position_, completedLoops_);
    if (!Ended()) onUpdate.Emit();
}

void Tween::GotoTime(float seconds) {
    if (killed_) return;
    if (!started_) {
        started_ = true;
        Startup();
    }
    float run = std::max(0.f, seconds - delay_);
    delayElapsed_ = std::min(seconds, delay_);
    int loop = duration_ > 0 ? int(run / duration_) : 0;
    if (loops_ > 0) loop = std::min(loop, loops_ - 1);
    completedLoops_ = loop;
    position_ = std::min(duration_, run - duration_ * float(loop));
    finished_ = false;
    RenderAt(position_, loop);
}

void Tween::Finish() {
    finished_ = true;
    onComplete.Emit();
    if (autoKill_ && !inSequence_)
        Die();
    else if (done_)
        done_->source.TrySetResult();
}

void Tween::Complete() {
    if (killed_ || finished_) return;
    if (!started_) {
        started_ = true;
        Startup();
    }
    delayElapsed_ = delay_;
    // An endless tween completes at the end of the loop it is in.
    if (loops_ > 0) completedLoops_ = loops_ - 1;
    completing_ = true;
    // A sequence that took in a length its yoyo's pass held back, or that its callbacks lengthened
    // as it showed the end, ends further on: shown again at the end it has now, until it grows no
    // more. A callback that restarts it ends the completion there, the sequence at its start, and
    // one may kill it or complete it itself.
    float shownEnd = 0;
    do {
        shownEnd = duration_;
        position_ = duration_;
        RenderAt(position_, completedLoops_);
    } while (completing_ && !Ended() && duration_ > shownEnd);
    completing_ = false;
    if (!Ended()) Finish();
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete) {
        bool autoKill = autoKill_;
        autoKill_ = false;  // finish without dying, then die below
        Complete();
        autoKill_ = autoKill;
    }
    Die();
}

void Tween::Die() {
    if (killed_) return;
    killed_ = true;
    onKill.Emit();
    if (done_) done_->source.TrySetResult();
    Destroy();
}

void Tween::Restart() {
    if (killed_) return;
    if (started_) Rewind();
    completing_ = false;  // a completion under way ends here
    delayElapsed_ = 0;
    position_ = 0;
    completedLoops_ = 0;
    finished_ = false;
    paused_ = false;
}

Task<> Tween::AsTask() {
    if (!done_) {
        done_ = std::make_unique<TweenDone>();
        if (killed_ || (finished_ && !autoKill_)) done_->source.TrySetResult();
    }
    return done_->source.GetTask();
}

}  // namespace engine
