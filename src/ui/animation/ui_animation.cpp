/*
 * Plays a screen's lists of tween behaviours when its triggers fire. Each trigger passes its
 * template list through Built, which makes the behaviours on first use, and then to PlayEffects,
 * which numbers the play and starts PlayChain. PlayChain runs one entry and continues to the next
 * from that entry's completion step. Opened and Closed hand the base class its call as the end of
 * such a chain, and ClosedAsync waits for the closing chain with a time limit. The state shared by
 * these steps is the play counters, the closing flag and the completion source of the current
 * close.
 */
#include "ui/animation/ui_animation.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_event_handler.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(UIAnimation);

namespace {
constexpr double kMsPerSecond = 1000;
// Handler ids of the pointer triggers on the screen's own event handler.
engine::Task<> RealWaitMs(int ms) { co_await engine::RealDelayMs(ms); }

enum PointerTrigger : int { kClickTrigger = 1, kDownTrigger, kUpTrigger, kEnterTrigger, kExitTrigger };
}  // namespace

// Built lists hold behaviours made for the source's targets; a copy builds its own.
UIAnimation::UIAnimation(const UIAnimation& other)
    : UIBase(other),
      spawnVFX(other.spawnVFX),
      OnStartBehaviorFactoryList(other.OnStartBehaviorFactoryList),
      OnClickBehaviorFactoryList(other.OnClickBehaviorFactoryList),
      OnDownBehaviorFactoryList(other.OnDownBehaviorFactoryList),
      OnUpBehaviorFactoryList(other.OnUpBehaviorFactoryList),
      OnEnterBehaviorFactoryList(other.OnEnterBehaviorFactoryList),
      OnExitBehaviorFactoryList(other.OnExitBehaviorFactoryList),
      OnOpenBehaviorFactoryList(other.OnOpenBehaviorFactoryList),
      OnCloseBehaviorFactoryList(other.OnCloseBehaviorFactoryList),
      OnTriggerBehaviorFactoryList(other.OnTriggerBehaviorFactoryList),
      IgnoreExitEvent(other.IgnoreExitEvent),
      IgnoreEnterEvent(other.IgnoreEnterEvent) {}

void UIAnimation::OnCreate() {
    UIBase::OnCreate();
    auto bind = [this](UIEvent kind, int id, auto play) {
        UIEventHandler::BindEvent(GetNode(), kind, {this, id, [play](engine::PointerEvent&) { play(); }});
    };
    bind(UIEvent::Click, kClickTrigger,
         [this] { PlayTrigger(OnClickBehaviorFactoryList, onClickEffectList); });
    bind(UIEvent::Down, kDownTrigger, [this] { PlayTrigger(OnDownBehaviorFactoryList, onDownEffectList); });
    bind(UIEvent::Up, kUpTrigger, [this] { PlayTrigger(OnUpBehaviorFactoryList, onUpEffectList); });
    bind(UIEvent::Enter, kEnterTrigger, [this] {
        // The flag is read when the event arrives, not when the handler is bound, so it can be
        // changed while the screen is in use.
        if (!IgnoreEnterEvent) PlayTrigger(OnEnterBehaviorFactoryList, onEnterEffectList);
    });
    bind(UIEvent::Exit, kExitTrigger, [this] {
        if (!IgnoreExitEvent) PlayTrigger(OnExitBehaviorFactoryList, onExitEffectList);
    });
}

void UIAnimation::Start() { PlayTrigger(OnStartBehaviorFactoryList, onStartEffectList); }

void UIAnimation::OnTrigger() { PlayTrigger(OnTriggerBehaviorFactoryList, onTriggerEffectList); }

void UIAnimation::PlayTrigger(std::vector<BehaviorFactoryData>& source, std::vector<BehaviorData>& built) {
    PlayEffects(Built(source, built), nullptr);
}

std::vector<BehaviorData>& UIAnimation::Built(std::vector<BehaviorFactoryData>& source,
                                              std::vector<BehaviorData>& built) {
    // The list is built once and then reused, so later edits to the source entries do not reach a
    // list that is already built.
    if (built.empty() && !source.empty())
        for (const BehaviorFactoryData& entry : source)
            built.push_back({entry.animationDuration, entry.CreateBehaviorEffects(), entry.target});
    return built;
}

void UIAnimation::PlayEffects(std::vector<BehaviorData>& list, std::function<void()> onComplete) {
    // A new play of a list makes the steps its earlier plays left behind stale.
    PlayChain(list, 0, ++_plays[&list], std::move(onComplete));
    // The effect and the sound belong to the play and not to its entries, so they also come with
    // an empty list.
    if (!spawnVFX.empty())
        if (engine::Node* effect = engine::TemplateLibrary::Main().Instantiate(spawnVFX, nullptr))
            effect->SetPosition(GetNode()->Position());
    if (auto* sound = GetNode()->GetComponent<engine::AudioSource>()) sound->Play();
}

void UIAnimation::PlayChain(std::vector<BehaviorData>& list, size_t index, uint64_t play,
                            std::function<void()> onComplete) {
    // An empty list returns here without calling onComplete, so callers that depend on the
    // callback must handle that case themselves.
    if (index >= list.size()) return;
    BehaviorData& entry = list[index];
    engine::Node* target = entry.Target.empty() ? GetNode() : GetNode()->Find(entry.Target);
    // A path that finds nothing animates the screen itself, which keeps the chain going.
    if (!target) target = GetNode();
    const bool last = index + 1 == list.size();
    // The step captures the list by reference; this holds because the built lists are members of
    // the screen and keep their place.
    entry.Behavior->BehaviorExecute(target, entry.AnimationDuration)
        .OnComplete([this, &list, index, play, last, onComplete] {
            if (_plays[&list] != play) return;
            if (last) {
                if (onComplete) onComplete();
                return;
            }
            PlayChain(list, index + 1, play, onComplete);
        });
}

void UIAnimation::Opened(const UIParams& params) {
    auto& list = Built(OnOpenBehaviorFactoryList, onOpenEffectList);
    PlayEffects(list, [this, params] { UIBase::Opened(params); });
    // PlayEffects never calls back for an empty list, so the base is told directly, after the
    // effect and sound have started.
    if (list.empty()) UIBase::Opened(params);
}

void UIAnimation::Closed(const UIParams& params) {
    // A second close during the closing animation is ignored, so the chain is not restarted.
    if (isClosing) return;
    isClosing = true;
    auto& list = Built(OnCloseBehaviorFactoryList, onCloseEffectList);
    // With nothing to play the screen closes at once, without the effect or sound of PlayEffects.
    if (list.empty()) {
        FinishClosing(params);
        return;
    }
    auto chain = std::make_shared<engine::CompletionSource<>>();
    // Stored before the chain starts, so that ClosedAsync can find it and wait.
    _closeChain.Get() = chain;
    PlayEffects(list, [this, params, chain] {
        FinishClosing(params);
        chain->TrySetResult();
    });
}

void UIAnimation::FinishClosing(const UIParams& params) {
    // Both the chain's end and the time limit in ClosedAsync lead here; whichever comes first
    // closes the screen and the other finds the flag cleared.
    if (!isClosing) return;
    // The flag stays set during the base call, so a nested Closed is turned away.
    UIBase::Closed(params);
    isClosing = false;
}

float UIAnimation::TotalDuration(const std::vector<BehaviorFactoryData>& list) {
    float total = 0;
    for (const BehaviorFactoryData& entry : list) total += entry.animationDuration;
    return total;
}

// The entries play in turn, so the screen stays until the last has run. A chain that can never
// finish (an entry with nothing to animate) is given its full length and then closed anyway.
engine::Task<> UIAnimation::ClosedAsync(UIParams params) {
    std::shared_ptr<engine::CompletionSource<>> chain = _closeChain.Get();
    if (chain && !chain->IsDone()) {
        // Rounding up and adding a millisecond keep the limit above the summed durations: entries
        // of 0.25 and 0.5 seconds give 750, so the wait is 751 ms.
        int ms = static_cast<int>(std::ceil(TotalDuration(OnCloseBehaviorFactoryList) * kMsPerSecond));
        std::vector<engine::Task<>> either;
        either.push_back(chain->GetTask());
        either.push_back(RealWaitMs(ms + 1));
        co_await engine::WhenAny(std::move(either));
        // Does nothing when the chain finished first.
        FinishClosing(params);
    }
    co_await UIBase::ClosedAsync(params);
}

}  // namespace cb
