// A screen on which templates hang lists of tween behaviours for nine triggers: the first frame,
// click, press, release, pointer enter and exit, opened, closed, and a manual trigger. The entries
// of a list play one after another. The opened and closed lists hold the screen's opening and
// closing back until they have run, and the screen manager waits for the whole close list before
// it removes the screen.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/tasks/completion_source.h"
#include "ui/animation/tween_behaviors.h"
#include "ui/framework/ui_base.h"

namespace cb {

// One built entry: its behaviour is made once and reused by every play of the list.
struct BehaviorData {
    float AnimationDuration = 0;
    std::shared_ptr<BehaviorBase> Behavior;
    std::string Target;
};

class UIAnimation : public UIBase {
public:
    std::string spawnVFX;  // a template spawned at the screen each time a list plays
    std::vector<BehaviorFactoryData> OnStartBehaviorFactoryList, OnClickBehaviorFactoryList,
        OnDownBehaviorFactoryList, OnUpBehaviorFactoryList, OnEnterBehaviorFactoryList,
        OnExitBehaviorFactoryList, OnOpenBehaviorFactoryList, OnCloseBehaviorFactoryList,
        OnTriggerBehaviorFactoryList;
    bool IgnoreExitEvent = false;
    bool IgnoreEnterEvent = false;
    FIELDS(uiPosition, spawnVFX, OnStartBehaviorFactoryList, OnClickBehaviorFactoryList,
           OnDownBehaviorFactoryList, OnUpBehaviorFactoryList, OnEnterBehaviorFactoryList,
           OnExitBehaviorFactoryList, OnOpenBehaviorFactoryList, OnCloseBehaviorFactoryList,
           OnTriggerBehaviorFactoryList, IgnoreExitEvent, IgnoreEnterEvent)

    UIAnimation() = default;
    UIAnimation(const UIAnimation& other);

    void OnTrigger();
    void PlayEffects(std::vector<BehaviorData>& list, std::function<void()> onComplete);
    bool IsClosing() const { return isClosing; }

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    engine::Task<> ClosedAsync(UIParams params) override;

protected:
    void OnCreate() override;

private:
    void Start() override;
    std::vector<BehaviorData>& Built(std::vector<BehaviorFactoryData>& source,
                                     std::vector<BehaviorData>& built);
    void PlayChain(std::vector<BehaviorData>& list, size_t index, uint64_t play,
                   std::function<void()> onComplete);
    void PlayTrigger(std::vector<BehaviorFactoryData>& source, std::vector<BehaviorData>& built);
    void FinishClosing(const UIParams& params);
    static float TotalDuration(const std::vector<BehaviorFactoryData>& list);

    std::vector<BehaviorData> onStartEffectList, onClickEffectList, onDownEffectList, onUpEffectList,
        onEnterEffectList, onExitEffectList, onOpenEffectList, onCloseEffectList, onTriggerEffectList;
    bool isClosing = false;
    std::map<const void*, uint64_t> _plays;  // by list: which play is the live one
    engine::Fresh<std::shared_ptr<engine::CompletionSource<>>> _closeChain;
};

}  // namespace cb
