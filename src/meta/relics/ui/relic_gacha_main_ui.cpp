/*
 * Shows the state of the relic gacha and turns taps into draws, pity claims and popups. Opening
 * finds the managers, connects the buttons, builds the featured cells and starts a countdown that
 * rewrites the rotation time each second; closing cancels it and releases the rest. The numbers
 * are read from the gacha service at every refresh and not kept here, so a successful draw or
 * claim ends in RefreshAll before its popup opens. A change of gems or tickets refreshes only the
 * costs.
 */
#include "meta/relics/ui/relic_gacha_main_ui.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/relics/relic_badges.h"
#include "meta/relics/relic_gacha_service.h"
#include "meta/relics/relic_manager.h"
#include "meta/relics/ui/relic_gacha_popup.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/info/description_popup.h"
#include "ui/popups/info/gacha_probability_list_popup.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(RelicGachaMainUI, "_pityRewardAnimator", "_singleDrawRedDot", "_tenDrawRedDot");

namespace {

constexpr int32_t kSingle = 1;
constexpr int32_t kTen = 10;
constexpr int kCountdownMs = 1000;
constexpr const char* kNoRotationTime = "--:--:--";
constexpr const char* kRewardTitleKey = "congratulations";
// "You received these rewards!" in the player's language.
constexpr const char* kRewardDescriptionKey = "rewards_received";

}  // namespace

void RelicGachaMainUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::SubUI;
}

// Asked for anew at each use instead of being stored. It is null without a relic manager, so
// callers test the result before they use it.
RelicGachaService* RelicGachaMainUI::Gacha() const {
    return _relicManager ? _relicManager->GachaService() : nullptr;
}

void RelicGachaMainUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Comes before the building and refreshing below, which do nothing while Gacha() returns null.
    _relicManager = Managers::Find<RelicManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    WireButtons();
    if (_tenDrawButtonText)
        _tenDrawButtonText->SetText(
            LocalizationManager::GetLocalizedTextFormat(LOC_DRAW_BUTTON_FORMAT, kTen));
    if (_singleDrawButtonText)
        _singleDrawButtonText->SetText(
            LocalizationManager::GetLocalizedTextFormat(LOC_DRAW_BUTTON_FORMAT, kSingle));
    BuildPickupItems();
    // Filled before RefreshAll, because RefreshCosts takes its sprites from this map. A currency
    // whose icon is not found gets no entry, and the cost image then keeps the sprite it has.
    _currencyIcons.clear();
    for (ECurrencyType currency : {ECurrencyType::Gem, ECurrencyType::Relic_Gacha_ticket})
        if (auto icon = ResourceUtility::GetCurrencyIcon(currency))
            _currencyIcons[static_cast<int32_t>(currency)] = icon->path;
    RefreshAll();
    StartCountdown();
    if (auto* badges = FeatureBadges::Find<RelicBadges>()) {
        badges->CheckRelicPityAvailability();
        badges->CheckRelicGachaTicketAvailability();
    }
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &RelicGachaMainUI::OnCurrencyChanged);
}

void RelicGachaMainUI::Closed(const UIParams& params) {
    // Cancelling ends the running countdown; renewing the source gives the next opening a token
    // that is not already cancelled.
    _timerCts->Cancel();
    _timerCts.Renew();
    // Matches the subscription made at the end of Opened; without it a currency change would still
    // call a closed screen.
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &RelicGachaMainUI::OnCurrencyChanged);
    DestroyPickupItems();
    for (engine::Button* button : {_singleDrawButton.Get(), _tenDrawButton.Get(), _probabilityButton.Get(),
                                   _descriptionButton.Get(), _pityClaimButton.Get(), _closeButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    // From here Gacha() returns null, so a late call to a refresh or a draw returns early.
    _relicManager = {};
    UIBase::Closed(params);
}

// The lambdas are connected with this as their owner, like the member handlers, which lets Closed
// remove them all with DisconnectOwner.
void RelicGachaMainUI::WireButtons() {
    if (_singleDrawButton) _singleDrawButton->OnClick(this, [this] { OnDrawButtonClicked(kSingle); });
    if (_tenDrawButton) _tenDrawButton->OnClick(this, [this] { OnDrawButtonClicked(kTen); });
    if (_probabilityButton) _probabilityButton->OnClick(this, &RelicGachaMainUI::OnProbabilityButtonClicked);
    if (_descriptionButton) _descriptionButton->OnClick(this, &RelicGachaMainUI::OnDescriptionButtonClicked);
    if (_pityClaimButton) _pityClaimButton->OnClick(this, &RelicGachaMainUI::OnPityClaimButtonClicked);
    if (_closeButton) _closeButton->OnClick(this, &RelicGachaMainUI::OnCloseButtonClicked);
}

// Built once an opening: a rotation that ends while the screen is open keeps its cell.
void RelicGachaMainUI::BuildPickupItems() {
    RelicGachaService* gacha = Gacha();
    if (!_pickupItemContainer || !gacha) return;
    // Removes cells left from an earlier build, so that the featured items are not listed twice.
    DestroyPickupItems();
    const std::vector<RelicRotateTableData> featured = gacha->GetActiveRotateItems();
    // With no featured items the whole section is hidden, not just left empty.
    if (_pickupRoot) _pickupRoot->SetActive(!featured.empty());
    for (const RelicRotateTableData& row : featured) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_pickupItemPrefab, _pickupItemContainer.Get());
        auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
        if (!cell) continue;
        // The amount is 0 and the count text is off because the cell shows which item is featured,
        // not a quantity.
        cell->SetupItem(row.currencyType, 0);
        cell->SetShowDetailPopup(true);
        cell->SetShowCountText(false);
        _pickupItemDisplays.emplace_back(cell);
    }
}

void RelicGachaMainUI::DestroyPickupItems() { DestroyAll(_pickupItemDisplays); }

// ---------------------------------------------------------------- refresh

void RelicGachaMainUI::RefreshAll() {
    RefreshPity();
    RefreshCosts();
    RefreshGuarantee();
    RefreshRotationTime();
}

void RelicGachaMainUI::RefreshPity() {
    RelicGachaService* gacha = Gacha();
    if (!gacha) return;
    const int32_t count = gacha->GetCurrentPityCount();
    const int32_t maximum = gacha->GetPityMaxCount();
    if (_pitySlider) {
        // The range is set before the value, so the value is not measured against the old maximum.
        // Only the bar is capped: a count of 120 with a maximum of 100 fills the bar, while the
        // text reads 120/100.
        _pitySlider->maxValue = static_cast<float>(maximum);
        _pitySlider->SetValue(static_cast<float>(std::min(count, maximum)), false);
    }
    if (_pityProgressText) _pityProgressText->SetText(engine::Compose("{0}/{1}", count, maximum));
    if (_pityRewardAnimator) _pityRewardAnimator->SetBool(IsPityReady, gacha->IsPityClaimable());
}

// The same rule as the gacha's price: tickets when they cover the draws, gems otherwise.
void RelicGachaMainUI::RefreshCosts() {
    RelicGachaService* gacha = Gacha();
    if (!gacha || !_currencyManager) return;
    const int32_t tickets = _currencyManager->GetCurrency(ECurrencyType::Relic_Gacha_ticket);
    const int32_t price = gacha->TicketGemPrice();
    // Icon and text are handled separately, so a layout that lacks one of them still shows the
    // other.
    auto show = [this](engine::UiImage* icon, engine::UiText* text, bool byTicket, int32_t amount) {
        const ECurrencyType currency = byTicket ? ECurrencyType::Relic_Gacha_ticket : ECurrencyType::Gem;
        if (auto found = _currencyIcons.find(static_cast<int32_t>(currency));
            icon && found != _currencyIcons.end())
            icon->SetSprite(found->second);
        if (text) text->SetText(engine::Compose("{0}", amount));
    };
    // Each button is decided on its own and never mixes the two currencies. With 4 tickets and a
    // gem price of 300, the single draw shows 1 ticket and the ten-draw shows 3000 gems, without
    // taking the 4 tickets off.
    const bool singleByTicket = tickets >= kSingle;
    const bool tenByTicket = tickets >= kTen;
    show(_singleCostIcon.Get(), _singleCostText.Get(), singleByTicket, singleByTicket ? kSingle : price);
    show(_tenCostIcon.Get(), _tenCostText.Get(), tenByTicket, tenByTicket ? kTen : kTen * price);
}

void RelicGachaMainUI::RefreshGuarantee() {
    RelicGachaService* gacha = Gacha();
    if (!gacha || !_legendaryGuaranteeText) return;
    _legendaryGuaranteeText->SetText(LocalizationManager::GetLocalizedTextFormat(
        LOC_LEGENDARY_GUARANTEE_FORMAT, gacha->GetLegendaryGuaranteeRemaining()));
}

void RelicGachaMainUI::RefreshRotationTime() {
    RelicGachaService* gacha = Gacha();
    if (!gacha || !_remainingTimeText) return;
    const int64_t remaining = gacha->GetActiveRotateRemainingSeconds();
    // Zero or less means that no time is left to show, and the placeholder takes the place of a
    // countdown.
    _remainingTimeText->SetText(remaining > 0 ? TextUtility::FormatCountdown(engine::TimeSpan::FromSeconds(
                                                    static_cast<double>(remaining)))
                                              : std::string(kNoRotationTime));
}

void RelicGachaMainUI::StartCountdown() {
    // The earlier countdown is cancelled first, so at most one loop goes on writing the time text.
    _timerCts->Cancel();
    _timerCts.Renew();
    CountdownAsync(_timerCts->Token()).Forget();
}

// Refreshes at once and then after each delay. The remaining time is read again on every pass, not
// counted down locally, so late wake-ups do not add up to an error. Cancelling during the delay
// throws TaskCanceled; that is the normal end of the loop, so it is caught here and does not leave
// the forgotten task.
engine::Task<> RelicGachaMainUI::CountdownAsync(engine::CancelToken token) {
    try {
        while (!token.IsCancelled()) {
            RefreshRotationTime();
            co_await engine::DelayMs(kCountdownMs, token);
        }
    } catch (const engine::TaskCanceled&) {
    }
}

void RelicGachaMainUI::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    // Other currencies do not appear in the costs, so their events are ignored.
    if (data.CurrencyType == ECurrencyType::Relic_Gacha_ticket || data.CurrencyType == ECurrencyType::Gem)
        RefreshCosts();
}

// ---------------------------------------------------------------- buttons

void RelicGachaMainUI::OnDrawButtonClicked(int32_t drawCount) {
    AudioUtils::PlayButtonClick(1);
    RelicGachaService* gacha = Gacha();
    if (!gacha) return;
    // A draw that cannot be made leads to the gem shop, and DrawRelics is not called.
    if (!gacha->CanRelicGacha(drawCount)) {
        ScreenRegistry::ShowByName("GemShopPopup");
        return;
    }
    const auto results = gacha->DrawRelics(drawCount);
    if (!results || results->empty()) return;
    // The draw can change the pity count, the guarantee and the costs, so the screen is brought up
    // to date before the popup covers it.
    RefreshAll();
    // RelicGachaPopup reads parameter 0 as a vector of RelicGachaResult, so the type passed here
    // must stay the same as the one it asks for.
    if (auto ui = UIManager::Find()) ui->Show<RelicGachaPopup>({*results});
}

void RelicGachaMainUI::OnPityClaimButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    RelicGachaService* gacha = Gacha();
    // The button stays connected while the pity is not full, so the condition is tested at each
    // tap.
    if (!gacha || !gacha->IsPityClaimable()) return;
    const auto rewards = gacha->ClaimPityRewards();
    if (!rewards || rewards->empty()) return;
    RefreshAll();
    RewardClaimPopupUI::Rewards summed;
    // Results of the same currency are merged into one entry: amounts of 1 and 2 are shown as a
    // single reward of 3.
    for (const RelicGachaResult& result : *rewards) summed[result.currencyType] += result.amount;
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards(summed, LocalizationManager::GetLocalizedText(kRewardTitleKey),
                                             LocalizationManager::GetLocalizedText(kRewardDescriptionKey),
                                             nullptr);
}

void RelicGachaMainUI::OnProbabilityButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    RelicGachaService* gacha = Gacha();
    if (!gacha) return;
    std::shared_ptr<RelicGachaProbabilityDataSource> source = gacha->GetProbabilityDataSource();
    // Without a source, or when the source has no detail to show, the tap does nothing beyond its
    // sound.
    if (!source || !source->ShouldShowDetail()) return;
    // Handed over as a plain pointer to the interface, so the popup takes no share in the
    // ownership.
    IGachaProbabilityDataSource* list = source.get();  // the gacha keeps it alive
    if (auto ui = UIManager::Find()) ui->Show<GachaProbabilityListPopup>({list});
}

void RelicGachaMainUI::OnDescriptionButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find())
        ui->Show<DescriptionPopup>({LocalizationManager::GetLocalizedText(LOC_RELIC_GACHA_DESC_TITLE),
                                    LocalizationManager::GetLocalizedText(LOC_RELIC_GACHA_DESC_CONTENT)});
}

void RelicGachaMainUI::OnCloseButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
