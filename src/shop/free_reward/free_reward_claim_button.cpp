/*
 * Keeps a claim button and its overlay in step with the free reward manager. A refresh asks
 * CanClaim and covers the button when the answer is no; a tap starts ClaimAsync, which waits for
 * the manager, sets the overlay from the result and emits one of the two signals. Without a
 * manager or a reward id a refresh changes nothing, while a claim fails with a message.
 */
#include "shop/free_reward/free_reward_claim_button.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "ui/badges/red_dot_component.h"

namespace cb {

REGISTER_COMPONENT(FreeRewardClaimButton, "_button", "_overlay", "_redDot");

void FreeRewardClaimButton::Awake() {
    _freeRewardManager = Managers::Find<FreeRewardManager>();
    if (!_button) _button = engine::Ref<engine::Button>(GetNode()->GetComponent<engine::Button>());
    if (!_button) return;
    // Drops the handlers bound before Awake, so a tap starts one claim; other listeners must bind
    // afterwards.
    _button->onClick.Clear();
    _button->OnClick(this, &FreeRewardClaimButton::OnClicked);
}

void FreeRewardClaimButton::SetRewardId(EFreeRewardId rewardId) {
    _rewardId = rewardId;
    RefreshOverlayByCurrentState();
}

void FreeRewardClaimButton::SetReddotNode(const std::string& nodeName) {
    if (_redDot) _redDot->SetNodeID(nodeName);
}

void FreeRewardClaimButton::RefreshOverlayByCurrentState() {
    if (!_freeRewardManager || !_overlay || _rewardId == EFreeRewardId::None) return;
    // CanClaim leaves out the purchase check, so the first-purchase reward stays tappable without
    // a purchase and the tap brings the refusal message.
    const bool claimable = _freeRewardManager->CanClaim(_rewardId);
    ShowOverlay(!claimable);
}

void FreeRewardClaimButton::ShowOverlay(bool shown) {
    if (_overlay) _overlay->SetActive(shown);
    if (_button) _button->SetInteractable(!shown);
}

engine::Task<> FreeRewardClaimButton::ClaimAsync() {
    if (!_freeRewardManager) {
        Fail("FreeRewardManager not found");
        co_return;
    }
    if (_rewardId == EFreeRewardId::None) {
        Fail("Invalid reward id");
        co_return;
    }
    FreeRewardClaimResult result = co_await _freeRewardManager->ClaimAsyncDetailed(_rewardId);
    // The manager leaves overlayActive at its default of true, so a refused claim also ends
    // covered until the next refresh.
    ShowOverlay(result.overlayActive);
    if (result.success) {
        OnClaimSucceeded.Emit();
    } else {
        OnClaimFailed.Emit(result.message);
    }
}

void FreeRewardClaimButton::Fail(const std::string& message) {
    ShowOverlay(true);
    OnClaimFailed.Emit(message);
}

}  // namespace cb
