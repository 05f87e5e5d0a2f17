// An effect play's sequence: pre-delay, particles, the running time (timed, until the particles
// die out, or until stopped), post-delay, completion. Each step either begins the next wait or
// goes on at once; the wait's end calls the step it named.
//
// A stop cancels the play's token, and a wait answers that with "did not run its course" rather
// than a thrown cancellation. A timed wait that a stop ends leaves the play there, to the stopper;
// the until-stopped wait and the particle poll go on to see whether the play is still their own.
#include <algorithm>

#include "battle/flow/effects/effect_instance.h"

namespace cb {

namespace {
// Real-time waits of an effect are whole milliseconds, the fraction dropped.
int EffectWaitMs(float seconds) { return static_cast<int>(std::min(seconds * 1000.0f, 2.0e9f)); }
double MillisecondsToSeconds(int milliseconds) { return milliseconds / 1000.0; }
}  // namespace

engine::Task<> EffectInstance::ExecuteEffectSequenceAsync(float customDuration, uint32_t play) {
    // Held while the sequence runs, as a coroutine of the object would hold it: a destroyed object's
    // sequence still ends, in the next task step.
    Pin();
    // The object has one wait for its sequence: an earlier play's wait that a stop woke, not yet
    // resumed by the scheduler, sees now that its play is over.
    _sequenceWait->EndNow();
    Sequence& sequence = _sequence.Get();
    sequence.play = play;
    sequence.data = _currentEffectData;
    sequence.runningTime = RunningTime(customDuration);
    sequence.token = BeginCancellation();
    engine::Task<> task = sequence.ended.emplace().GetTask();
    RunSequence(SequenceStep::Start, true);
    return task;
}

engine::CancelToken EffectInstance::BeginCancellation() {
    _cancellationTokenSource.Get().emplace();
    return _cancellationTokenSource.Get()->Token();
}

float EffectInstance::RunningTime(float customDuration) const {
    return customDuration > 0 ? customDuration : _currentEffectData->duration;
}

void EffectInstance::ContinueSequence(void* self, bool ranItsCourse) {
    auto* effect = static_cast<EffectInstance*>(self);
    effect->RunSequence(effect->_sequence->resumeAt, ranItsCourse);
}

void EffectInstance::RunSequence(SequenceStep step, bool ranItsCourse) {
    std::exception_ptr failure;
    try {
        if (StepSequence(step, ranItsCourse)) return;
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception&) {
        try {
            if (IsCurrentPlay(_sequence->play)) CompleteEffect();
        } catch (...) {
            failure = std::current_exception();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    EndSequence(failure);
}

bool EffectInstance::StepSequence(SequenceStep step, bool ranItsCourse) {
    Sequence& sequence = _sequence.Get();
    const EffectDataSO& data = *sequence.data;
    switch (step) {
        case SequenceStep::Start:
            if (data.preDelay > 0) return WaitSecondsThen(data.preDelay, SequenceStep::AfterPreDelay);
            return StepSequence(SequenceStep::AfterPreDelay, true);
        case SequenceStep::AfterPreDelay:
            if (!ranItsCourse) return false;
            PlayEffect();
            if (sequence.runningTime < 0) return WaitThen(engine::HeldCall::kUntilStopped, SequenceStep::AfterRun);
            if (sequence.runningTime == 0) return StepSequence(SequenceStep::PollParticles, true);
            return WaitSecondsThen(sequence.runningTime, SequenceStep::AfterTimedRun);
        case SequenceStep::PollParticles:
            if (ranItsCourse && !sequence.token.IsCancelled() && ParticlesAlive())
                return WaitThen(MillisecondsToSeconds(kParticlePollMs), SequenceStep::PollParticles);
            return StepSequence(SequenceStep::AfterRun, true);
        case SequenceStep::AfterTimedRun:
            if (!ranItsCourse) return false;
            return StepSequence(SequenceStep::AfterRun, true);
        case SequenceStep::AfterRun:
            // A stop (or a later play of this object) has already ended this play.
            if (IsDestroyed() || !IsCurrentPlay(sequence.play)) return false;
            if (data.postDelay > 0) return WaitSecondsThen(data.postDelay, SequenceStep::AfterPostDelay);
            return StepSequence(SequenceStep::AfterPostDelay, true);
        case SequenceStep::AfterPostDelay:
            if (ranItsCourse && IsCurrentPlay(sequence.play)) CompleteEffect();
            return false;
    }
    return false;
}

bool EffectInstance::WaitThen(double seconds, SequenceStep next) {
    Sequence& sequence = _sequence.Get();
    sequence.resumeAt = next;
    if (_sequenceWait->Begin(seconds, sequence.token, &ContinueSequence, this)) return true;
    return StepSequence(next, false);
}

bool EffectInstance::WaitSecondsThen(float seconds, SequenceStep next) {
    return WaitThen(MillisecondsToSeconds(EffectWaitMs(seconds)), next);
}

// The play's task ends after the sequence's own clean-up, and the object is let go last: it may be
// freed with it.
void EffectInstance::EndSequence(std::exception_ptr failure) {
    Sequence& sequence = _sequence.Get();
    sequence.token = {};
    sequence.data = nullptr;
    std::optional<engine::CompletionSource<>> ended = std::move(sequence.ended);
    sequence.ended.reset();
    if (failure)
        ended->TrySetException(std::move(failure));
    else
        ended->TrySetResult();
    ended.reset();
    Unpin();
}

}  // namespace cb
