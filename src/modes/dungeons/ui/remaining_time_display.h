// An animator switch for a countdown: idle while more than a day is left, the "Limit" animation
// once the last day begins (an end in the past included), and it stays there. Nothing of the game
// sets a countdown on it yet; the debug tools and tests do.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
}

namespace cb {

class TimeManager;

class RemainingTimeDisplay : public engine::Component {
public:
    static constexpr std::string_view IDLE_STATE = "RemainingTimeDisplay_Idle";
    static constexpr std::string_view LimitTrigger = "Limit";
    static constexpr double FALLBACK_WARNING_HOURS = 24.0;

    FIELDS()

    // The end in 100-ns ticks of the server clock; 0 or less leaves the display idle.
    void Setup(int64_t expireAtTick);
    // -1 before the first evaluation, 0 idle, 1 limit.
    int AppliedState() const { return _appliedState; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Evaluate();
    void Apply(int state);
    void Listen(bool on);

    engine::Ref<engine::Animator> _animator;
    engine::Ref<TimeManager> _timeManager;
    int64_t _expireAtTick = 0;
    bool _hasTarget = false;
    int _appliedState = -1;
    bool _subscribed = false;
};

}  // namespace cb
