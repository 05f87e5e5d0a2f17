/*
 * Runs state machines that pose nodes from animation clips. Once a frame the animation phase walks
 * a shared list of enabled animators and advances each one: time moves on, passed clip events go
 * to listeners, transitions are followed, and the resulting pose is sampled once. A controller has
 * to be set, with its transitions checked, before any of this happens; until then advancing and
 * sampling do nothing. Shared controller data is only read, while each animator keeps its own
 * parameter values, current state and time. Every clip lookup for playback passes through the
 * overrides, so a swapped set changes poses, lengths and events together.
 */
#include "engine/animation/animator.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "engine/app/frame_phase.h"
#include "engine/app/time.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(Animator);

namespace {

constexpr int kMaxTransitionsPerStep = 8;  // a machine that keeps switching stops here for the frame
constexpr int kMaxLoopsPerStep = 64;       // events of a looping clip are raised for this many passes at most

// A function-local static is built on first use, so the list exists whenever the first animator is
// enabled.
std::vector<Ref<Animator>>& LiveAnimators() {
    static std::vector<Ref<Animator>> live;
    return live;
}

void StepAnimators() {
    auto& live = LiveAnimators();
    // The count is fixed up front and entries are reached by index, because an event listener may
    // enable another animator during the loop. That push_back can reallocate the list, and the
    // newcomer is first advanced next frame.
    const std::size_t count = live.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = live[i].Get();
        if (!animator || !animator->IsLive()) continue;
        animator->Advance(animator->unscaledTime ? Time::UnscaledDelta() : Time::Delta());
    }
    // Dead and disabled entries are swept after the loop, since erasing inside it would shift the
    // indices still to be visited. A disabled animator comes back through OnEnable.
    std::erase_if(live, [](const Ref<Animator>& a) { return !a || !a->IsLive(); });
}

const PhaseRegistration kAnimation(Phase::Animation, "animators", &StepAnimators);

AnimatorParameterType ParseType(const std::string& type) {
    if (type == "Trigger") return AnimatorParameterType::Trigger;
    if (type == "Bool") return AnimatorParameterType::Bool;
    if (type == "Float") return AnimatorParameterType::Float;
    if (type == "Int") return AnimatorParameterType::Int;
    throw std::runtime_error(fmt::format("unknown parameter type '{}'", type));
}

// Every parameter type is stored as a float, so triggers and bools are tested as zero or non-zero.
// A mode that matches none of these names gives false, which keeps its transition from being
// taken.
bool Holds(const std::string& mode, float value, float threshold) {
    if (mode == "If") return value != 0;
    if (mode == "IfNot") return value == 0;
    if (mode == "Greater") return value > threshold;
    if (mode == "Less") return value < threshold;
    if (mode == "Equals") return value == threshold;
    if (mode == "NotEqual") return value != threshold;
    return false;
}

// Has static lifetime because CurrentState returns a reference, which must stay valid when there
// is no state.
const std::string kNoState;

}  // namespace

// The copied states point into the controller's data, which stays alive because the copy shares
// its ownership. The copy starts in the same state at the same time, with parameter values of its
// own.
Animator::Animator(const Animator& other)
    : Component(other),
      speed(other.speed),
      unscaledTime(other.unscaledTime),
      controllerPath(other.controllerPath),
      onEvent(other.onEvent),
      controller_(other.controller_),
      states_(other.states_),
      parameters_(other.parameters_),
      overrides_(other.overrides_),
      current_(other.current_),
      time_(other.time_) {}

void Animator::Awake() {
    // A controller set in code or brought along by copying wins over the path, so its state and
    // time are not reset here.
    if (controllerPath.empty() || HasController()) return;
    Assets* assets = Assets::Current();
    auto data = assets ? assets->Load<AnimatorControllerData>(controllerPath) : nullptr;
    if (!data) return;  // the load has said why
    try {
        SetController(std::move(data), *assets);
    } catch (const std::runtime_error& e) {
        Log::Error("{}: {}", GetNode()->Name(), e.what());
    }
}

// Loads each distinct path once, however many states use it. A state with an empty path is allowed
// and simply has no clip. A failed load throws before any member changes, so the previous machine
// stays in place.
void Animator::SetController(std::shared_ptr<const AnimatorControllerData> controller, Assets& assets) {
    std::unordered_map<std::string, AnimationClipPtr> clips;
    for (const auto& state : controller->states) {
        if (state.clip.empty() || clips.count(state.clip)) continue;
        auto clip = assets.Load<AnimationClip>(state.clip);
        if (!clip)
            throw std::runtime_error(fmt::format("animator '{}': state '{}' has no clip at '{}'",
                                                 controller->name, state.name, state.clip));
        clips[state.clip] = std::move(clip);
    }
    SetController(std::move(controller), std::move(clips));
}

// Builds and checks everything in locals and assigns the members only at the end, so a throw
// leaves the old machine intact. The checks let Advance rely on every transition target being
// found.
void Animator::SetController(std::shared_ptr<const AnimatorControllerData> controller,
                             std::unordered_map<std::string, AnimationClipPtr> clipsByPath) {
    std::vector<State> states;
    for (const auto& state : controller->states) {
        auto found = clipsByPath.find(state.clip);
        // The pointer refers to an element inside the controller's own vector. Moving the
        // shared_ptr later does not move that element, so it stays valid as long as controller_ is
        // held.
        states.push_back({&state, found == clipsByPath.end() ? nullptr : found->second});
    }
    std::unordered_map<std::string, Parameter> parameters;
    for (const auto& p : controller->parameters) parameters[p.name] = {ParseType(p.type), p.defaultValue};
    auto stateIndex = [&](const std::string& name) {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].data->name == name) return int(i);
        return -1;
    };
    for (const auto& t : controller->transitions) {
        if ((!t.from.empty() && stateIndex(t.from) < 0) || stateIndex(t.to) < 0)
            throw std::runtime_error(
                fmt::format("animator '{}': a transition names a missing state ('{}' to '{}')",
                            controller->name, t.from, t.to));
        for (const auto& c : t.conditions)
            if (!parameters.count(c.parameter))
                throw std::runtime_error(
                    fmt::format("animator '{}': a transition names a missing parameter '{}'",
                                controller->name, c.parameter));
    }
    // Must run before states is moved from, because the lookup reads that local. An unknown
    // default name falls back to the first state; with no states at all, current_ stays at -1.
    int start = stateIndex(controller->defaultState);
    if (start < 0 && !states.empty()) start = 0;
    controller_ = std::move(controller);
    states_ = std::move(states);
    parameters_ = std::move(parameters);
    current_ = -1;
    if (start >= 0) Enter(start, 0);
}

// Clip overrides survive a rebind. Nothing is sampled here, so the node keeps its pose until the
// next sample.
void Animator::Rebind() {
    if (!controller_) return;
    for (const auto& p : controller_->parameters) parameters_[p.name] = {ParseType(p.type), p.defaultValue};
    int start = FindState(controller_->defaultState);
    if (start < 0 && !states_.empty()) start = 0;
    current_ = -1;
    if (start >= 0) Enter(start, 0);
}

// Time is kept in seconds, not as a fraction: 1 s into a 2 s clip is half way, but after a swap to
// a 4 s clip it is a quarter. Sampling at once shows the new clip without waiting for the next
// frame.
void Animator::SetClipOverrides(std::unordered_map<std::string, AnimationClipPtr> byClipName) {
    overrides_ = std::move(byClipName);
    Sample();
}

// Overrides are keyed by the name of the state's own clip. A null override counts as none, and a
// state without a clip cannot gain one this way.
const AnimationClip* Animator::Clip(const State& state) const {
    if (!state.clip) return nullptr;
    auto found = overrides_.find(state.clip->Name());
    return found != overrides_.end() && found->second ? found->second.get() : state.clip.get();
}

Animator::Parameter* Animator::FindParameter(std::string_view name) {
    auto found = parameters_.find(std::string(name));
    return found == parameters_.end() ? nullptr : &found->second;
}
const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    // The cast is sound because the other overload only looks up and changes nothing.
    return const_cast<Animator*>(this)->FindParameter(name);
}

// Setting a parameter the machine lacks does nothing, as callers often share code across machines.
void Animator::SetTrigger(std::string_view name) {
    // The value stays at 1 until a transition that tests it is taken or ResetTrigger clears it, so
    // a trigger set early waits for its transition.
    if (auto* p = FindParameter(name)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindParameter(name)) p->value = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = FindParameter(name)) p->value = value ? 1.f : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = FindParameter(name);
    return p && p->value != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = FindParameter(name)) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
    auto* p = FindParameter(name);
    return p ? p->value : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = FindParameter(name)) p->value = float(value);
}
int Animator::GetInteger(std::string_view name) const {
    auto* p = FindParameter(name);
    // The conversion drops the fraction, so a parameter set to 2.9 as a float reads as 2.
    return p ? int(p->value) : 0;
}
bool Animator::HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }

bool Animator::HasTrigger(std::string_view name) const {
    const Parameter* parameter = FindParameter(name);
    return parameter && parameter->type == AnimatorParameterType::Trigger;
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].data->name == name) return int(i);
    return -1;
}

bool Animator::HasState(std::string_view state) const { return FindState(state) >= 0; }

const std::string& Animator::CurrentState() const {
    return current_ < 0 ? kNoState : states_[size_t(current_)].data->name;
}

float Animator::CurrentClipLength() const {
    const AnimationClip* clip = current_ < 0 ? nullptr : Clip(states_[size_t(current_)]);
    return clip ? clip->Length() : 0.f;
}

float Animator::NormalizedTime() const {
    float length = CurrentClipLength();
    // Without a clip, or with one of zero length, the state counts as finished, so an exit time of
    // 1 or less is met immediately.
    return length > 0 ? time_ / length : 1.f;
}

std::vector<const AnimationClip*> Animator::Clips() const {
    std::vector<const AnimationClip*> clips;
    for (const auto& s : states_)
        if (const AnimationClip* clip = Clip(s)) clips.push_back(clip);
    return clips;
}

std::vector<std::pair<const AnimationClip*, const AnimationClip*>> Animator::ClipOverridePairs() const {
    std::vector<std::pair<const AnimationClip*, const AnimationClip*>> pairs;
    for (const auto& s : states_) {
        if (!s.clip) continue;
        auto found = overrides_.find(s.clip->Name());
        pairs.emplace_back(s.clip.get(), found != overrides_.end() ? found->second.get() : nullptr);
    }
    return pairs;
}

float Animator::ClipLength(std::string_view clipName) const {
    // The name is the original clip's name, the key of the override, not the name of the clip that
    // replaces it.
    if (auto found = overrides_.find(std::string(clipName)); found != overrides_.end() && found->second)
        return found->second->Length();
    for (const auto& s : states_)
        if (s.clip && s.clip->Name() == clipName) return s.clip->Length();
    return 0;
}

float Animator::FirstClipLengthContaining(std::string_view namePart) const {
    for (const auto& s : states_)
        if (const AnimationClip* clip = Clip(s); clip && clip->Name().find(namePart) != std::string::npos)
            return clip->Length();
    return 0;
}

// Negative start times are raised to 0. Starting at 0.5 in a 2 s clip sets the time to 1 s, and
// events before that point are not raised by the jump. Parameters and pending triggers are left
// alone.
bool Animator::Play(std::string_view state, float normalizedTime) {
    int index = FindState(state);
    if (index < 0) return false;
    current_ = -1;
    Enter(
        index, std::max(0.f, normalizedTime) * [&] {
            const AnimationClip* clip = Clip(states_[size_t(index)]);
            return clip ? clip->Length() : 0.f;
        }());
    Sample();
    return true;
}

void Animator::Enter(int state, float seconds) {
    current_ = state;
    time_ = seconds;
}

// Raises events in the half-open span from `from` up to but not including `to`, so an event on the
// border of two steps fires in the second one only.
void Animator::RaiseEvents(const AnimationClip& clip, float from, float to) {
    const auto& events = clip.Events();
    // A step of no length raises nothing; otherwise an event at the current time would repeat
    // every frame while time stands still.
    if (events.empty() || !(to > from)) return;
    const int state = current_;
    const float length = clip.Length();
    auto raise = [&](const AnimationEvent& e) {
        onEvent.Emit(e);
        return current_ == state && !IsDestroyPending();  // a listener may switch or end us
    };
    if (!clip.Loop() || length <= 0) {
        for (const auto& e : events) {
            // An event exactly at the end of a clip that does not loop fires when the end is
            // reached. With length 2, the step from 1.9 to 2.0 raises an event at 2, and the next
            // step, from 2.0, is stopped by the check below.
            bool passed = from <= e.time && (e.time < to || (to >= length && e.time >= length));
            if (passed && from < std::max(length, e.time) && !raise(e)) return;
        }
        return;
    }
    // Event times are laid out once per pass. With length 1 and a step from 0.9 to 2.1, passes 0
    // to 2 are tried: an event at 0.5 fires once, at 1.5, and an event at 0 fires twice, at 1 and
    // 2.
    int first = int(std::floor(from / length));
    int last = std::min(int(std::floor(to / length)), first + kMaxLoopsPerStep);
    for (int loop = first; loop <= last; ++loop) {
        float base = float(loop) * length;
        for (const auto& e : events) {
            float at = base + e.time;
            if (at >= from && at < to && !raise(e)) return;
        }
    }
}

bool Animator::ConditionsHold(const AnimatorTransitionData& t) const {
    for (const auto& c : t.conditions) {
        const Parameter* p = FindParameter(c.parameter);
        if (!p || !Holds(c.mode, p->value, c.threshold)) return false;
    }
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    // A transition with neither conditions nor an exit time is never taken.
    return !t.conditions.empty() || t.hasExitTime;
}

// Clears only the triggers this transition names; others stay set for later ones. Without this,
// one trigger could drive several hops in the same step.
void Animator::ConsumeTriggers(const AnimatorTransitionData& t) {
    for (const auto& c : t.conditions)
        if (Parameter* p = FindParameter(c.parameter); p && p->type == AnimatorParameterType::Trigger)
            p->value = 0;
}

void Animator::Advance(float seconds) {
    if (!controller_ || current_ < 0) return;
    ObjectPin pin(this);  // event listeners may destroy the node
    const State& state = states_[size_t(current_)];
    float from = time_;
    // The clamp keeps time from running backwards, so a negative speed holds the state where it
    // is.
    time_ += std::max(0.f, seconds * speed * state.data->speed);
    if (const AnimationClip* clip = Clip(state)) RaiseEvents(*clip, from, time_);
    if (IsDestroyPending() || IsDestroyed()) return;
    for (int hop = 0; hop < kMaxTransitionsPerStep; ++hop) {
        const AnimatorTransitionData* taken = nullptr;
        // The first transition that holds wins, so their order in the controller is their
        // priority.
        for (const auto& t : controller_->transitions) {
            bool fromHere =
                t.from.empty() ? (t.to != CurrentState() || t.canTransitionToSelf) : t.from == CurrentState();
            if (fromHere && ConditionsHold(t)) {
                taken = &t;
                break;
            }
        }
        if (!taken) break;
        // What the old clip ran past its exit carries on in the new state.
        float leftover =
            taken->hasExitTime ? std::max(0.f, time_ - taken->exitTime * CurrentClipLength()) : 0.f;
        // The leftover is worked out before Enter, which resets the time and changes the clip.
        // With exit time 1, a 1 s clip at 1.25 s hands 0.25 s to the new state.
        ConsumeTriggers(*taken);
        Enter(FindState(taken->to), 0);
        // Covers the events between 0 and the leftover, as the next step starts from the leftover.
        // With no leftover, an event at 0 waits for that next step.
        if (const AnimationClip* clip = Clip(states_[size_t(current_)])) RaiseEvents(*clip, 0, leftover);
        time_ = leftover;
        if (IsDestroyPending()) return;
    }
    Sample();
}

void Animator::Sample() {
    if (current_ < 0) return;
    const AnimationClip* clip = Clip(states_[size_t(current_)]);
    if (!clip || !GetNode()) return;
    float length = clip->Length();
    // At 5 s a 2 s clip is sampled at 1 s if it loops and held at 2 s if not. Zero length is
    // handled first, since fmod by zero gives NaN.
    float at = length <= 0 ? 0 : clip->Loop() ? std::fmod(time_, length) : std::min(time_, length);
    clip->Sample(GetNode(), at);
}

void Animator::OnEnable() { LiveAnimators().push_back(Ref<Animator>(this)); }

}  // namespace engine
