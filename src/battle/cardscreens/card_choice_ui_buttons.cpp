// The card widget's own buttons: the advert that grants a face-down elite card, and the kind labels
// that open the card's chain, combine or promotion details.
#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_screen_links.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "ui/framework/screen_registry.h"

namespace cb {

namespace {
// The placement name handed to the advert service with each request for this button's advert.
constexpr const char* kEliteAdPlacement = "bossreward";

// Picks the registered name of the detail screen that suits a chain's shape. A pattern without a
// case of its own opens the single-chain panel, so a new pattern still gets a screen until it is
// given one here.
const char* ChainPanelFor(EChainCardPattern pattern) {
    switch (pattern) {
        case EChainCardPattern::Double:
            return "DoubleChainCardDetailPanel";
        case EChainCardPattern::LinearThree:
            return "LinearThreeChainCardDetailPanel";
        case EChainCardPattern::BranchMerge:
            return "BranchMergeChainCardDetailPanel";
        default:
            return "SingleChainCardDetailPanel";
    }
}
}  // namespace

// ---- The advert button

void CardChoiceUI::ShowAdButton() {
    // The panel takes precedence over the bare button. With neither in the layout the method
    // leaves before the flag is set, so IsAdButtonActive() never reports a button that cannot be
    // seen.
    if (_adButtonPanel)
        _adButtonPanel->SetActive(true);
    else if (_adButton)
        _adButton->GetNode()->SetActive(true);
    else
        return;
    _isAdButtonActive = true;
}

void CardChoiceUI::HideAdButton() {
    if (_adButtonPanel)
        _adButtonPanel->SetActive(false);
    else if (_adButton)
        _adButton->GetNode()->SetActive(false);
    _isAdButtonActive = false;
}

// Three routes end in GrantAdPick: no advert service found, a player who is spared adverts, and an
// advert watched to its end. MayWatchPickAdvert guards them all, so a second tap during an advert
// does nothing.
void CardChoiceUI::OnAdButtonClicked() {
    if (!MayWatchPickAdvert()) return;
    if (!_rewardedAdManager) {
        GrantAdPick();
        return;
    }
    _isProcessingAd = true;
    if (CardScreenLinks::IsAdvertFree(CardScreenLinks::CurrentStageId())) {
        // No advert plays on this route, yet AdWatched is still raised, before the pick is
        // granted.
        CardScreenLinks::DispatchSkippedAdWatched();
        GrantAdPick();
        return;
    }
    WatchPickAdvert([](CardChoiceUI& card) { card.GrantAdPick(); });
}

// A refusal because an advert is under way or no stage manager exists leaves the button in place.
// It is hidden only when the card manager is absent or has no advert pick left.
bool CardChoiceUI::MayWatchPickAdvert() {
    if (_isProcessingAd || !Managers::Find<StageManager>()) return false;
    engine::Ref<CardManager> cards = CardManager::Find();
    if (cards && cards->CanUseAdForEliteSelection()) return true;
    HideAdButton();
    return false;
}

void CardChoiceUI::WatchPickAdvert(void (*watched)(CardChoiceUI& card)) {
    _isProcessingAd = true;
    // The advert can outlast the card, so both callbacks test this reference before they touch the
    // widget.
    engine::Ref<CardChoiceUI> self(this);
    _rewardedAdManager->ShowRewardedAd(
        kEliteAdPlacement,
        [self, watched] {
            if (self) watched(*self);
        },
        [self] {
            // Without a grant only the busy flag is cleared; the button stays up and can be tapped
            // again.
            if (self) self->_isProcessingAd = false;
        });
}

// Clears the busy flag first, so that no early return below leaves the button dead. The allowance
// is checked again here because it may have changed while the advert ran.
void CardChoiceUI::GrantAdPick() {
    _isProcessingAd = false;
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards) return;
    if (!cards->CanUseAdForEliteSelection()) {
        HideAdButton();
        return;
    }
    // The use is spent before anyone is told of the pick; if it is refused, no card is reported
    // and the button stays.
    if (!cards->UseAdForEliteSelection()) return;
    HideAdButton();
    OnCardSelected.Emit(true);
    // Read after the signal, so it follows the card's state as the listeners left it: a card still
    // face down gets no glow.
    if (_cardData && _cardData->cardType == ECardType::Promotion && !_isFlipped) ShowPromotionEffect();
}

// ---- Detail panels

void CardChoiceUI::OnChainButtonClicked() {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!_cardData || !cards) return;
    // The pattern decides both the cards listed and the panel that shows them, so the two always
    // agree.
    EChainCardPattern pattern = cards->DetectChainPattern(_cardData);
    std::vector<const CardDataSO*> shown = cards->GetChainDisplayCards(_cardData, pattern);
    ScreenRegistry::ShowByName(ChainPanelFor(pattern), {_cardData, shown});
}

void CardChoiceUI::OnCombineButtonClicked() {
    if (!_cardData) return;
    ScreenRegistry::ShowByName("CombineCardDetailPanel", {_cardData});
}

void CardChoiceUI::OnUpgradeButtonClicked() {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!_cardData || !cards) return;
    // A promotion card that belongs to a chain is explained by the chain panel; any other opens
    // the normal panel, told to present it as a promotion.
    if (cards->IsPromotionChainCard(_cardData)) {
        OnChainButtonClicked();
        return;
    }
    ScreenRegistry::ShowByName("NormalCardDetailPanel", {_cardData, ECardType::Promotion});
}

}  // namespace cb
