// The button of a free shop reward: greyed under an overlay while the reward cannot be claimed,
// and claiming it when tapped. The screen binds what happens after a claim to the two events.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "shop/free_reward/free_reward_manager.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class RedDotComponent;

class FreeRewardClaimButton : public engine::Component {
public:
    EFreeRewardId _rewardId = EFreeRewardId::None;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Node> _overlay;
    engine::Ref<RedDotComponent> _redDot;
    FIELDS(_rewardId, _button, _overlay, _redDot)

    engine::Signal<> OnClaimSucceeded;
    engine::Signal<std::string> OnClaimFailed;

    void SetRewardId(EFreeRewardId rewardId);
    void SetReddotNode(const std::string& nodeName);
    void RefreshOverlayByCurrentState();
    engine::Task<> ClaimAsync();

private:
    void Awake() override;
    void OnEnable() override { RefreshOverlayByCurrentState(); }
    void OnClicked() { ClaimAsync().Forget(); }
    void Fail(const std::string& message);
    void ShowOverlay(bool shown);

    engine::Ref<FreeRewardManager> _freeRewardManager;
};

}  // namespace cb
