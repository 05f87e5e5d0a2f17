/*
 * Switches an animator between idle and limit by comparing a stored end tick with the server
 * clock. Setup or OnEnable forces a fresh evaluation, and while the result is idle the display
 * listens to time changes to evaluate again. Reaching the limit, being disabled or losing the
 * target ends the listening.
 */
#include "modes/dungeons/ui/remaining_time_display.h"

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "core/time/time_manager.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/values/time_span.h"

namespace cb {

REGISTER_COMPONENT(RemainingTimeDisplay);

namespace {
constexpr int kIdle = 0, kLimit = 1, kUnapplied = -1;
}

void RemainingTimeDisplay::Awake() {
    _animator = engine::Ref<engine::Animator>(GetNode()->GetComponent<engine::Animator>());
}

void RemainingTimeDisplay::Setup(int64_t expireAtTick) {
    // Setup may run before Awake, so the animator is looked up here too.
    if (!_animator) _animator = engine::Ref<engine::Animator>(GetNode()->GetComponent<engine::Animator>());
    if (expireAtTick > 0) {
        _expireAtTick = expireAtTick;
        _hasTarget = true;
        _appliedState = kUnapplied;
        Evaluate();
        return;
    }
    _hasTarget = false;
    Listen(false);
    Apply(kIdle);
}

void RemainingTimeDisplay::OnEnable() {
    if (!_hasTarget) return;
    // Forgetting the applied state makes Evaluate drive the animator again even when the state is
    // unchanged.
    _appliedState = kUnapplied;
    Evaluate();
}

void RemainingTimeDisplay::OnDisable() { Listen(false); }

// The display switches once, when the last day begins, and then stops listening.
void RemainingTimeDisplay::Evaluate() {
    auto clock = Managers::Find<ServerTimeManager>();
    if (!_hasTarget || !_animator || !clock || !clock->IsServerTimeSynced()) return;
    const int64_t remaining = _expireAtTick - clock->NowUnscaledTick();
    // 24 hours are 864,000,000,000 ticks; with exactly that much left the display is still idle,
    // one tick less is the limit.
    const int64_t warning = static_cast<int64_t>(FALLBACK_WARNING_HOURS * engine::TimeSpan::kTicksPerHour);
    const int state = remaining < warning ? kLimit : kIdle;
    if (state != _appliedState) Apply(state);
    Listen(state == kIdle);
}

void RemainingTimeDisplay::Apply(int state) {
    _appliedState = state;
    if (!_animator) return;
    if (state == kLimit) {
        _animator->SetTrigger(LimitTrigger);
        return;
    }
    // A trigger still pending would pull the animator out of idle again.
    _animator->ResetTrigger(LimitTrigger);
    _animator->Play(IDLE_STATE, 0);
}

void RemainingTimeDisplay::Listen(bool on) {
    if (on == _subscribed) return;
    if (!_timeManager) _timeManager = Managers::Find<TimeManager>();
    if (!_timeManager) return;
    if (on)
        _timeManager->RegisterHandlerOnTimeChanged(this, [this](int32_t) { Evaluate(); });
    else
        _timeManager->UnregisterHandlerOnTimeChanged(this);
    // Reached only when a time manager was found, so a failed attempt is tried again by the next
    // call.
    _subscribed = on;
}

}  // namespace cb
