/*
 * Drives the refresh button from its display to the new offer. A click goes through RunClick,
 * which checks that a refresh is left and then either refreshes at once or waits for a rewarded
 * advert. The refresh itself has CardManager generate the cards, marks the use and hands the offer
 * to the screen's callback. One flag keeps a second click out while an advert is pending, and a
 * generation number tells a current advert's answer from an abandoned one.
 */
#include "battle/cardscreens/card_selection_refresh_service.h"

#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_screen_links.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "services/adverts/rewarded_ad_manager.h"

namespace cb {

namespace {
constexpr float kPopScale = 1.3f;
constexpr float kPopSeconds = 0.4f;
constexpr float kSettleSeconds = 0.2f;
}  // namespace

CardSelectionRefreshService::CardSelectionRefreshService(Setup setup) : _setup(std::move(setup)) {
    if (!_setup.refreshButton) return;
    // One handler is bound for the life of the service, so reuseMode has to be set in the Setup
    // before construction.
    if (_setup.reuseMode)
        _setup.refreshButton->OnClick(this, &CardSelectionRefreshService::OnRefreshButtonClickedForReUse);
    else
        _setup.refreshButton->OnClick(this, &CardSelectionRefreshService::OnRefreshButtonClicked);
}

bool CardSelectionRefreshService::CanRefresh() {
    engine::Ref<CardManager> cards = CardManager::Find();
    return cards && cards->CanUseRefreshThisGame();
}

void CardSelectionRefreshService::ShowRefreshButton(bool isEliteSelection) {
    // This only ever shows the panel. When no refresh is left it stays as it was, so hiding is up
    // to HideRefreshButton.
    if (CanRefresh() && _setup.refreshButtonPanel && !isEliteSelection)
        _setup.refreshButtonPanel->SetActive(true);
}

void CardSelectionRefreshService::ShowRefreshButtonForLucky() {
    if (!_setup.refreshButtonPanel) return;
    // Unlike ShowRefreshButton, this sets the state both ways, and on the button's own node as
    // well as on its panel.
    bool can = CanRefresh();
    _setup.refreshButtonPanel->SetActive(can);
    if (_setup.refreshButton) _setup.refreshButton->GetNode()->SetActive(can);
}

void CardSelectionRefreshService::HideRefreshButton() {
    if (_setup.refreshButtonPanel) _setup.refreshButtonPanel->SetActive(false);
}

engine::Task<> CardSelectionRefreshService::PlayRefreshButtonEntranceAnimation() {
    if (!CanRefresh() || !_setup.refreshButtonPanel) co_return;
    engine::Node* panel = _setup.refreshButtonPanel.Get();
    panel->SetActive(true);
    // Starts from nothing, grows to 1.3 in 0.4 seconds and settles back to 1 in 0.2. Both tweens
    // are unscaled because the battle's time scale is 0 while an offer is shown.
    panel->SetLocalScale(0);
    co_await engine::Tweens::ScaleTo(panel, {kPopScale, kPopScale}, kPopSeconds)
        ->SetEase(engine::Ease::OutBack)
        ->SetUnscaled()
        ->AsTask();
    // The panel may have gone during the wait, and the raw pointer must not be used then. The
    // settling tween is not awaited, so the task completes after the first 0.4 seconds.
    if (!_setup.refreshButtonPanel) co_return;
    engine::Tweens::ScaleTo(panel, {1, 1}, kSettleSeconds)->SetEase(engine::Ease::InOutQuad)->SetUnscaled();
}

void CardSelectionRefreshService::OnRefreshButtonClicked() { RunClick(false); }
void CardSelectionRefreshService::OnRefreshButtonClickedForReUse() { RunClick(true); }

void CardSelectionRefreshService::RunClick(bool lucky) {
    if (!CardManager::Find()) return;
    // The flag covers the time between the click and the advert's answer; without it a second tap
    // would ask for a second advert.
    if (!CanRefresh() || isProcessingRefreshAd) return;
    if (_setup.onRefreshStarted) _setup.onRefreshStarted();
    if (!Managers::Find<StageManager>()) return;
    auto refresh = [this, lucky] {
        if (lucky)
            StartRefreshCardChoicesForLucky();
        else
            StartRefreshCardChoices();
    };
    // Without an advert manager the refresh is free and immediate.
    if (!_setup.rewardedAdManager) {
        refresh();
        return;
    }
    isProcessingRefreshAd = true;
    if (CardScreenLinks::IsAdvertFree(CardScreenLinks::CurrentStageId())) {
        // Lowered before the refresh because no advert callback will come to do it.
        isProcessingRefreshAd = false;
        DispatchAdWatchedForSkippedAd();
        refresh();
        return;
    }
    engine::Ref<CardSelectionRefreshService> self(this);
    // The number is copied now and compared when the advert answers. If 4 is stored and
    // AbandonPendingAdvert has since made it 5, both callbacks do nothing, and so leave alone a
    // flag that a newer advert may have raised.
    uint64_t generation = _advertGeneration;
    // An offer that ended while the advert played (a countdown picked, the screen closed) takes
    // nothing from it: no refresh is spent and no selection is started on a closed screen.
    _setup.rewardedAdManager->ShowRewardedAd(
        kAdPlacement,
        [self, generation, lucky] {
            if (!self || self->_advertGeneration != generation) return;
            self->isProcessingRefreshAd = false;
            if (lucky)
                self->StartRefreshCardChoicesForLucky();
            else
                self->StartRefreshCardChoices();
        },
        [self, generation] {
            if (self && self->_advertGeneration == generation) self->isProcessingRefreshAd = false;
        });
}

CardSelectionRefreshService::Offer CardSelectionRefreshService::CurrentOffer() const {
    if (_setup.currentChoices) return _setup.currentChoices();
    engine::Ref<CardManager> cards = CardManager::Find();
    return cards ? cards->CurrentChoices : Offer{};
}

void CardSelectionRefreshService::StartRefreshCardChoices() {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards) return;
    // The new cards are generated before the use is marked, and CanRefresh is asked last, so the
    // button goes away once the final refresh is spent.
    cards->ForceGenerateCardChoices();
    cards->MarkRefreshUsed();
    if (_setup.onChoicesRefreshed) _setup.onChoicesRefreshed(CurrentOffer());
    if (!CanRefresh()) HideRefreshButton();
}

void CardSelectionRefreshService::StartRefreshCardChoicesForLucky() {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards) return;
    // Same order as StartRefreshCardChoices; only the generator differs.
    cards->ForceGenerateCardChoicesForLucky();
    cards->MarkRefreshUsed();
    if (_setup.onChoicesRefreshed) _setup.onChoicesRefreshed(CurrentOffer());
    if (!CanRefresh()) HideRefreshButton();
}

void CardSelectionRefreshService::DispatchAdWatchedForSkippedAd() {
    CardScreenLinks::DispatchSkippedAdWatched();
}

void CardSelectionRefreshService::WriteRefreshCount(const engine::Ref<engine::UiText>& text) {
    if (!text) return;
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards) {
        text->GetNode()->SetActive(false);
        return;
    }
    text->SetText(LocalizationManager::GetLocalizedTextFormat(
        "refresh_count_format", cards->GetRemainingRefreshCount(), cards->GetMaxRefreshCount()));
    text->GetNode()->SetActive(true);
}

}  // namespace cb
