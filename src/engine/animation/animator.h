// Plays an AnimatorControllerData on a node: the current state's clip is sampled every frame in
// the animation phase, clip events are raised for every key time the clip passes (however large
// the step, so events fire at any speed and with nothing drawn), and transitions are taken when
// their conditions hold. Clips can be swapped by name for another set (a skin's clips in place of
// the default ones) without changing the machine.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {

class Assets;

class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator& other);

    // Loads every state's clip through `assets`; throws std::runtime_error when a clip is missing
    // or the machine names a state or parameter it lacks.
    void SetController(std::shared_ptr<const AnimatorControllerData> controller, Assets& assets);
    // The same, with clips given by path (tests, generated machines).
    void SetController(std::shared_ptr<const AnimatorControllerData> controller,
                       std::unordered_map<std::string, AnimationClipPtr> clipsByPath);
    bool HasController() const { return controller_ != nullptr; }
    // Back to the machine's default state, its parameters at their defaults, as just after its set-up.
    void Rebind();
    // Whether a transition is under way: never, since every transition is taken at once.
    bool IsInTransition() const { return false; }

    // Swapped sets: a clip of these names plays in place of the state's own (by clip name).
    void SetClipOverrides(std::unordered_map<std::string, AnimationClipPtr> byClipName);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    bool HasTrigger(std::string_view name) const;

    // Jumps to a state at `normalizedTime` (0 its start, 1 its end); false for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0);
    bool HasState(std::string_view state) const;
    const std::string& CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    // Time in the current state in lengths of its clip: 2.5 is half way through a third loop.
    float NormalizedTime() const;
    float CurrentClipLength() const;
    // The length of the clip of that name in the current set, or 0.
    float ClipLength(std::string_view clipName) const;
    // The clips the states play, in state order, each after the swapped set.
    std::vector<const AnimationClip*> Clips() const;
    // Whether a swapped set is in place, and for each state's own clip (in state order) the clip
    // that replaces it, or null where it plays as it is.
    bool HasClipOverrides() const { return !overrides_.empty(); }
    std::vector<std::pair<const AnimationClip*, const AnimationClip*>> ClipOverridePairs() const;
    // The length of the first state's clip whose name contains `namePart`, or 0.
    float FirstClipLengthContaining(std::string_view namePart) const;

    float speed = 1;
    bool unscaledTime = false;
    // The state machine's asset path ("animation/snake/head"), loaded with its clips from the
    // current Assets when the animator wakes; a fault is logged. Empty: it is set in code.
    std::string controllerPath;  // "controller" in templates

    template <typename V>
    void VisitFields(V&& visit) {
        visit("speed", speed);
        visit("unscaledTime", unscaledTime);
        visit("controller", controllerPath);
    }
    // Raised for every event the clip passes, in order.
    Signal<const AnimationEvent&> onEvent;

    // Moves the machine on by `seconds` (the animation phase calls it for every live animator).
    void Advance(float seconds);

private:
    void Awake() override;
    struct State {
        const AnimatorStateData* data;
        AnimationClipPtr clip;
    };
    struct Parameter {
        AnimatorParameterType type;
        float value;
    };

    void OnEnable() override;
    const AnimationClip* Clip(const State& state) const;
    void Enter(int state, float seconds);
    void RaiseEvents(const AnimationClip& clip, float from, float to);
    bool ConditionsHold(const AnimatorTransitionData& t) const;
    void ConsumeTriggers(const AnimatorTransitionData& t);
    int FindState(std::string_view name) const;
    Parameter* FindParameter(std::string_view name);
    const Parameter* FindParameter(std::string_view name) const;
    void Sample();

    std::shared_ptr<const AnimatorControllerData> controller_;
    std::vector<State> states_;
    std::unordered_map<std::string, Parameter> parameters_;
    std::unordered_map<std::string, AnimationClipPtr> overrides_;
    int current_ = -1;
    float time_ = 0;  // seconds in the current state
};

}  // namespace engine
