/*
 * Shows the patrol's time, piled-up rewards, hourly rates and fast charges, and passes claims on
 * to the patrol service. Opening binds the buttons once and calls Refresh, which redraws the whole
 * popup; Update then keeps just the running figures current. A claim or a fast patrol first
 * changes the service, then shows the rewards and calls Refresh again. The fast patrol waits for
 * an advert in between, so it looks up its objects again afterwards.
 */
#include "modes/vanguard/screens/vanguard_auto_patrol_popup.h"

#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/vanguard/vanguard_badges.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"

namespace cb {

REGISTER_SCREEN(VanguardAutoPatrolPopup, "_closeButton", "_backgroundButton", "_plusButton", "_claimLabel",
                "_rateText1", "_rateText2", "_noRewardBox", "_lockPanel", "_tooltip", "_tierBadge",
                "_fastPatrolLabel", "_rateIcon1", "_rateIcon2");

namespace {

constexpr int64_t kTicksPerSecond = engine::TimeSpan::kTicksPerSecond;
constexpr int64_t kTicksPerHour = kTicksPerSecond * 3600;
constexpr engine::Color kGrey{0.6f, 0.6f, 0.6f, 1};
constexpr const char* kFastPlacement = "vanguard_patrol_fast";

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

// Called once the patrol service has returned the rewards, so a missing UI manager or popup skips
// only their display.
void ShowRewardPopup(const VanguardPatrolService::Rewards& rewards) {
    engine::Ref<UIManager> ui = UIManager::Find();
    auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    RewardClaimPopupUI::Rewards shown;
    for (const auto& [currency, amount] : rewards) shown[currency] = amount;
    popup->ShowRewards(shown, Text("reward_obtained"), std::string(), nullptr);
}

}  // namespace

std::string VanguardAutoPatrolPopup::Clock(int64_t ticks) {
    // Negative time counts as zero, and part seconds are dropped.
    const int64_t seconds = std::max<int64_t>(ticks, 0) / kTicksPerSecond;
    // 3,725 seconds give 1 hour, 2 minutes and 5 seconds: "01:02:05". Hours are not wrapped at 24.
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void VanguardAutoPatrolPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    _manager = Managers::Find<VanguardManager>();
    // The popup can be opened more than once, and the flag keeps a later opening from adding the
    // click handlers again.
    if (!_bound) {
        _bound = true;
        if (_backgroundButton) _backgroundButton->OnClick(this, &VanguardAutoPatrolPopup::ClosePopup);
        if (_claimButton) _claimButton->OnClick(this, &VanguardAutoPatrolPopup::OnClickClaim);
        if (_fastPatrolButton) _fastPatrolButton->OnClick(this, &VanguardAutoPatrolPopup::OnClickFastPatrol);
        if (_plusButton) _plusButton->OnClick(this, &VanguardAutoPatrolPopup::ShowChargeTooltip);
    }
    Refresh();
}

void VanguardAutoPatrolPopup::Closed(const UIParams& params) {
    if (_tooltip) _tooltip->HideImmediate();
    ClearRewards();
    VanguardPopupBase::Closed(params);
}

// Destroys the reward cells made by Refresh and forgets them. Entries whose node is already gone
// are passed over.
void VanguardAutoPatrolPopup::ClearRewards() {
    for (auto& item : _rewardItems)
        if (item) item->Destroy();
    _rewardItems.clear();
}

void VanguardAutoPatrolPopup::Refresh() {
    const VanguardRankService* rank = _manager ? _manager->RankService() : nullptr;
    VanguardPatrolService* patrol = _manager ? _manager->MutablePatrolService() : nullptr;
    // Without a manager or a rank service the patrol counts as locked.
    const bool unlocked = rank && rank->IsAutoPatrolUnlocked();
    if (_lockPanel) _lockPanel->SetActive(!unlocked);
    if (rank) {
        if (_tierBadge) _tierBadge->SetSprite(VanguardTierUtil::GetTierSprite(rank->Tier()));
        if (_tierNameText) _tierNameText->SetText(VanguardTierUtil::GetLocalizedDisplayName(rank->Tier()));
        if (_medalText)
            _medalText->SetText(engine::Compose(
                "x{0}", VanguardTierMath::GetFilledMedals(rank->Tier(), rank->CurrentPoints())));
    }
    // The tier above and this cap are filled in before the lock check, so a locked player sees
    // them too.
    const int32_t cap = patrol ? patrol->MaxAccumHours() : VanguardPatrolService::DefaultMaxAccumulationHours;
    if (_maxTimeText)
        _maxTimeText->SetText(LocalizationManager::GetLocalizedTextFormat("patrol_time_with_max", cap));
    if (!unlocked || !patrol) {
        // Cells from an earlier unlocked state must not stay behind the lock, and neither button
        // may be pressed.
        ClearRewards();
        if (_claimButton) _claimButton->interactable = false;
        if (_fastPatrolButton) _fastPatrolButton->interactable = false;
        return;
    }
    const int64_t accumulated = patrol->GetAccumulatedTime().Ticks();
    if (_accumulatedTimeText) _accumulatedTimeText->SetText(Clock(accumulated));
    // Cells are rebuilt from nothing on each Refresh; without this they would pile up beside the
    // old ones.
    ClearRewards();
    const VanguardPatrolService::Rewards rewards = patrol->CalculateAccumulatedRewards();
    bool any = false;
    // Entries with an amount of zero do not count, so a list made up of zeros still shows the
    // empty box.
    for (const auto& [currency, amount] : rewards) any = any || amount > 0;
    if (_noRewardBox) _noRewardBox->SetActive(!any);
    if (_rewardContainer && !_rewardTemplate.Empty())
        for (const auto& [currency, amount] : rewards) {
            if (amount < 1) continue;
            engine::Node* node = _rewardTemplate.Instantiate(_rewardContainer.Get());
            if (!node) continue;
            if (auto* cell = node->GetComponent<ItemDisplayComponent>()) {
                cell->SetupItem(currency, amount);
                cell->SetInteractable(true);
            }
            // Kept even if the node has no ItemDisplayComponent, so that ClearRewards can destroy
            // it later.
            _rewardItems.emplace_back(node);
        }
    const VanguardPatrolService::Rewards hourly = patrol->CalculateHourlyRewards();
    const std::pair<engine::UiText*, engine::UiImage*> rates[] = {{_rateText1.Get(), _rateIcon1.Get()},
                                                                  {_rateText2.Get(), _rateIcon2.Get()}};
    auto rate = hourly.begin();
    // Fills at most two rates in the order of the hourly list. With a single rate the second text
    // is hidden; a third rate would not be shown.
    for (auto [text, icon] : rates) {
        // A missing text does not use up a rate, so the next text shows it instead.
        if (!text) continue;
        text->GetNode()->SetActive(rate != hourly.end());
        if (rate == hourly.end()) continue;
        // The hour in the player's language, as the lobby's patrol writes it ("2000/시간").
        text->SetText(engine::Compose("{0}/{1}", rate->second,
                                      LocalizationManager::GetLocalizedText("time_unit_hour")));
        const std::optional<Sprite> sprite = ResourceUtility::GetCurrencyIcon(rate->first);
        // The icon is hidden when the currency has no sprite, rather than keeping the one set
        // before.
        if (icon) icon->GetNode()->SetActive(sprite.has_value());
        if (icon && sprite) icon->SetSprite(sprite->path);
        ++rate;
    }
    const int32_t charges = patrol->GetRemainingFastPatrolCharges();
    if (_fastChargeText)
        _fastChargeText->SetText(engine::Compose("{0}/{1}", charges, patrol->MaxFastCharges()));
    // Claiming needs at least one full hour: 3,599 seconds leave the button off, 3,600 turn it on.
    const bool claimable = accumulated >= kTicksPerHour;
    if (_claimButton) _claimButton->interactable = claimable;
    if (_claimLabel) _claimLabel->color = claimable ? engine::Color::White() : kGrey;
    if (_fastPatrolButton) _fastPatrolButton->interactable = charges > 0;
    if (_fastPatrolLabel) {
        engine::Ref<MembershipManager> membership = Managers::Find<MembershipManager>();
        // Ad removal changes the label here; the click goes through the same ShowRewardedAd call
        // either way.
        const bool noAds = membership && membership->HasAdRemoval();
        _fastPatrolLabel->SetText(Text(noAds ? "ARK_PATROL_EXECUTE" : "ARK_PATROL_WATCH_AD"));
        _fastPatrolLabel->color = charges > 0 ? engine::Color::White() : kGrey;
    }
    // Claims and fast patrols end in Refresh, so the badge is checked again after each one that
    // paid out.
    if (auto* badges = FeatureBadges::Find<VanguardBadges>()) badges->CheckVanguardAutoPatrolAvailability();
}

void VanguardAutoPatrolPopup::Update() {
    VanguardPatrolService* patrol = _manager ? _manager->MutablePatrolService() : nullptr;
    // The lock panel's state, set by Refresh, serves as the locked flag here.
    if (!patrol || (_lockPanel && _lockPanel->ActiveSelf())) return;
    if (_accumulatedTimeText) _accumulatedTimeText->SetText(Clock(patrol->GetAccumulatedTime().Ticks()));
    if (_fastChargeText)
        _fastChargeText->SetText(
            engine::Compose("{0}/{1}", patrol->GetRemainingFastPatrolCharges(), patrol->MaxFastCharges()));
    // The open tooltip counts down to the next charge, so its text is renewed while it is visible.
    if (_tooltip && _tooltip->IsVisible() && _plusButton)
        _tooltip->UpdateMessage(ChargeMessage(), _plusButton->GetNode());
}

void VanguardAutoPatrolPopup::OnClickClaim() {
    VanguardPatrolService* patrol = _manager ? _manager->MutablePatrolService() : nullptr;
    if (!patrol) return;
    const VanguardPatrolService::Rewards granted = patrol->ClaimAccumulatedRewards();
    // An empty result means nothing was paid out, so no popup is shown and the screen stays as it
    // is.
    if (granted.empty()) return;
    ShowRewardPopup(granted);
    Refresh();
}

void VanguardAutoPatrolPopup::OnClickFastPatrol() { FastPatrolAsync().Forget(); }

engine::Task<> VanguardAutoPatrolPopup::FastPatrolAsync() {
    VanguardPatrolService* patrol = _manager ? _manager->MutablePatrolService() : nullptr;
    // The flag stops a second click from starting another advert while the first is still awaited.
    if (_isExecutingFastPatrol || !patrol || patrol->GetRemainingFastPatrolCharges() <= 0) co_return;
    _isExecutingFastPatrol = true;
    engine::Ref<VanguardAutoPatrolPopup> self(this);
    // Resets the flag on every way out of the coroutine, including the early returns below. It
    // holds a Ref and checks it, because the popup may be gone by then.
    struct Clear {
        engine::Ref<VanguardAutoPatrolPopup> popup;
        ~Clear() {
            if (popup) popup->_isExecutingFastPatrol = false;
        }
    } clear{self};
    // The order matters: self is tested after the wait and before any member is read, since the
    // popup can be destroyed while the advert runs.
    if (!co_await WatchAdAsync() || !self) co_return;
    // The pointer from before the wait may be out of date, so the service is fetched again.
    patrol = _manager ? _manager->MutablePatrolService() : nullptr;
    if (!patrol) co_return;
    const VanguardPatrolService::Rewards granted = patrol->ExecuteFastPatrol();
    if (granted.empty()) co_return;
    ShowRewardPopup(granted);
    Refresh();
}

engine::Task<bool> VanguardAutoPatrolPopup::WatchAdAsync() {
    engine::Ref<RewardedAdManager> adverts = Managers::Find<RewardedAdManager>();
    if (!adverts) co_return false;
    // Shared with both callbacks, so the result outlives this coroutine if they are called late.
    // It stays empty until one of them writes true or false, and the loop checks it once per
    // frame.
    auto outcome = std::make_shared<std::optional<bool>>();
    adverts->ShowRewardedAd(kFastPlacement, [outcome] { *outcome = true; }, [outcome] { *outcome = false; });
    while (!*outcome) co_await engine::NextFrame();
    co_return **outcome;
}

std::string VanguardAutoPatrolPopup::ChargeMessage() {
    VanguardPatrolService* patrol = _manager ? _manager->MutablePatrolService() : nullptr;
    if (!patrol) return {};
    // At full charges there is no next charge to count down to.
    if (patrol->GetRemainingFastPatrolCharges() >= patrol->MaxFastCharges())
        return Text("ARK_PATROL_CHARGE_FULL");
    return Text("ARK_PATROL_NEXT_CHARGE") + ":\n" + Clock(patrol->GetTimeUntilNextCharge().Ticks());
}

void VanguardAutoPatrolPopup::ShowChargeTooltip() {
    if (!_tooltip || !_plusButton) return;
    // A second press on the plus button closes the tooltip.
    if (_tooltip->IsVisible()) return _tooltip->HideImmediate();
    _tooltip->Show(ChargeMessage(), _plusButton->GetNode());
}

}  // namespace cb
