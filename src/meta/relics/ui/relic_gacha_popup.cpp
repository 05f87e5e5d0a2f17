/*
 * Plays the reveal animation for a finished draw and then gives way to the reward popup. Opened
 * stores the results, picks the highest grade for the effects and starts RevealSequenceAsync,
 * which waits on a completion source. The animation's events drive the rest: one swaps the start
 * effect for the reveal effect, the other completes the source. Closing cancels the source
 * instead, which ends the wait without a reward popup.
 */
#include "meta/relics/ui/relic_gacha_popup.h"

#include <algorithm>

#include "core/text/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

REGISTER_SCREEN(RelicGachaPopup);

namespace {
constexpr const char* kRewardTitleKey = "congratulations";
// "You received these rewards!" in the player's language.
constexpr const char* kRewardDescriptionKey = "rewards_received";
constexpr const char* kRevealState = "Reveal";
}  // namespace

void RelicGachaPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Connected once at creation and kept across openings, unlike handlers that are connected in
    // Opened and removed in Closed.
    if (_revealAnimator) _revealAnimator->onEvent.Connect(this, &RelicGachaPopup::OnAnimationEvent);
}

engine::Node* RelicGachaPopup::StartVFX(ERelicGrade grade) const {
    switch (grade) {
        case ERelicGrade::Rare:
            return _rareStartVFX.Get();
        case ERelicGrade::Epic:
            return _epicStartVFX.Get();
        case ERelicGrade::Legendary:
            return _legendaryStartVFX.Get();
        case ERelicGrade::Mythic:
            return _mythicStartVFX.Get();
    }
    // Reached by a value outside the four grades; callers test for null, so such a grade shows no
    // effect.
    return nullptr;
}

engine::Node* RelicGachaPopup::RevealVFX(ERelicGrade grade) const {
    switch (grade) {
        case ERelicGrade::Rare:
            return _rareRevealVFX.Get();
        case ERelicGrade::Epic:
            return _epicRevealVFX.Get();
        case ERelicGrade::Legendary:
            return _legendaryRevealVFX.Get();
        case ERelicGrade::Mythic:
            return _mythicRevealVFX.Get();
    }
    return nullptr;
}

void RelicGachaPopup::DeactivateAllVFX() {
    for (engine::Node* effect :
         {_rareStartVFX.Get(), _epicStartVFX.Get(), _legendaryStartVFX.Get(), _mythicStartVFX.Get(),
          _rareRevealVFX.Get(), _epicRevealVFX.Get(), _legendaryRevealVFX.Get(), _mythicRevealVFX.Get()})
        if (effect) effect->SetActive(false);
}

void RelicGachaPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* results = params.Get<std::vector<RelicGachaResult>>(0);
    if (!results || results->empty()) {
        if (auto ui = UIManager::Find()) ui->Hide(this);
        return;
    }
    // Copied because the sequence still needs the results after Opened has returned.
    _pendingResults = *results;
    // Starts from the lowest grade and relies on the enum's ascending order. A draw of Rare,
    // Legendary and Epic gives Legendary, and that one grade sets the effect for the whole draw.
    _pendingHighestGrade = ERelicGrade::Rare;
    for (const RelicGachaResult& result : _pendingResults)
        _pendingHighestGrade = std::max(_pendingHighestGrade, result.grade);
    DeactivateAllVFX();
    if (engine::Node* effect = StartVFX(_pendingHighestGrade)) effect->SetActive(true);
    if (_revealAnimator) _revealAnimator->Play(kRevealState, 0);
    RevealSequenceAsync().Forget();
}

// Waits for the animation's end; a popup closed before it ends opens no reward popup.
engine::Task<> RelicGachaPopup::RevealSequenceAsync() {
    // Every opening gets a new source, since a completed one cannot be waited on again. The task
    // is held in a local, so the wait does not depend on the member that Closed resets.
    _animationCompleteTcs->emplace();
    const engine::Task<> done = (*_animationCompleteTcs)->GetTask();
    try {
        co_await done;
    } catch (const engine::TaskCanceled&) {
        co_return;
    }
    // Summed before the popup hides itself, because Closed clears _pendingResults.
    RewardClaimPopupUI::Rewards summed;
    for (const RelicGachaResult& result : _pendingResults) summed[result.currencyType] += result.amount;
    auto ui = UIManager::Find();
    if (!ui) co_return;
    ui->Hide(this);
    if (auto* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(summed, LocalizationManager::GetLocalizedText(kRewardTitleKey),
                                         LocalizationManager::GetLocalizedText(kRewardDescriptionKey),
                                         nullptr);
}

void RelicGachaPopup::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.name == kGradeRevealEvent)
        OnGradeReveal();
    else if (event.name == kCompleteEvent)
        OnAnimationComplete();
}

void RelicGachaPopup::OnGradeReveal() {
    // Switches off the start effects of all grades, so the reveal effect is not mixed with any of
    // them.
    for (ERelicGrade grade :
         {ERelicGrade::Rare, ERelicGrade::Epic, ERelicGrade::Legendary, ERelicGrade::Mythic})
        if (engine::Node* effect = StartVFX(grade)) effect->SetActive(false);
    if (engine::Node* effect = RevealVFX(_pendingHighestGrade)) effect->SetActive(true);
}

void RelicGachaPopup::OnAnimationComplete() {
    // An end event that arrives after closing finds the source reset and does nothing.
    if (*_animationCompleteTcs) (*_animationCompleteTcs)->TrySetResult();
}

void RelicGachaPopup::Closed(const UIParams& params) {
    // Cancelled before the reset, so a waiting sequence is woken and returns. After a normal end
    // the source is already completed, and the attempt changes nothing.
    if (*_animationCompleteTcs) (*_animationCompleteTcs)->TrySetCanceled();
    _animationCompleteTcs->reset();
    _pendingResults.clear();
    DeactivateAllVFX();
    UIBase::Closed(params);
}

}  // namespace cb
