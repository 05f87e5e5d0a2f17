/*
 * Draws the patrol popup and turns its buttons into claims and fast patrols, leaving the sums and
 * the grants to PatrolManager. OnCreate wires the buttons, looks up the managers and subscribes;
 * Opened then draws the whole screen through RefreshUI. Later ticks, membership events and stamina
 * claims redraw the parts they affect. A claim finishes within the press, while a fast patrol runs
 * as a coroutine with _isExecutingFastPatrol barring a second one. Rewards are already granted
 * when the reward popup shows them. Managers and widgets may be absent, so they are tested before
 * use.
 */
#include "meta/patrol/screens/patrol_ui.h"

#include <fmt/format.h>

#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "core/time/time_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "lobby/player_info_hud.h"
#include "meta/patrol/patrol_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(PatrolUI);

namespace {

constexpr engine::Color kActiveText = engine::Color::White();
constexpr engine::Color kInactiveText{0.5f, 0.5f, 0.5f, 1};

std::string TableText(std::string_view key) {
    return LocalizationManager::GetLocalizedText(PatrolUI::kTable, key);
}

// An unset label is ignored, so callers can write to each text without testing it first.
void SetText(engine::Ref<engine::UiText>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

// A stage id shown as its number within its ladder; "-" before the first clear.
std::string StageProgress(int32_t stageId, int32_t base) {
    // The base id itself gives 0 and shows "-", as does the -1 of an empty ladder; base + 7 shows
    // 7. This matches how the patrol counts stages for its pay.
    const int32_t progress = stageId - base;
    if (progress < 1) return "-";
    return UIText::FormatText(TableText("stage_progress_format"), {std::to_string(progress)});
}

}  // namespace

// ---------------------------------------------------------------- life

void PatrolUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backgroundButton) _backgroundButton->OnClick(this, &PatrolUI::ClosePopup);
    if (_closeButton) _closeButton->OnClick(this, &PatrolUI::ClosePopup);
    if (_claimButton) _claimButton->OnClick(this, &PatrolUI::OnClaimButtonClicked);
    if (_fastPatrolButton) _fastPatrolButton->OnClick(this, &PatrolUI::OnFastPatrolButtonClicked);
    // Both buttons lead to the membership screen. The list holds pointers to the members
    // themselves, and handlers already on these buttons are cleared so that one press opens the
    // screen once.
    for (engine::Ref<engine::Button>* link : {&_membershipButton, &_patrolPlusButton}) {
        if (!*link) continue;
        (*link)->onClick.Clear();
        (*link)->OnClick(this, &PatrolUI::OpenMembershipUI);
    }
    if (_currencyBox) _currencyBox->ShowWalletCurrencies({ECurrencyType::Stamina});
    // The lookups must come before the two calls at the end: UpdateMembershipLinks reads the
    // membership manager, and Subscribe registers with the time manager only if it has been found.
    _patrolManager = Managers::Find<PatrolManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _playerDataManager = Managers::Find<PlayerDataManager>();
    _rewardedAdManager = Managers::Find<RewardedAdManager>();
    _timeManager = Managers::Find<TimeManager>();
    _membershipManager = Managers::Find<MembershipManager>();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    UpdateMembershipLinks();
    Subscribe();
}

void PatrolUI::OnDestroy() {
    ClearRewardCells();
    Unsubscribe();
}

// The subscriptions last from OnCreate to OnDestroy; closing the screen leaves them in place. The
// flag makes a repeated call harmless, where a second registration could run the handlers twice.
void PatrolUI::Subscribe() {
    if (_subscribed) return;
    _subscribed = true;
    EventManager::Subscribe(GameEventType::PatrolRewardAvailable, this, &PatrolUI::OnPatrolRewardAvailable);
    EventManager::Subscribe(GameEventType::MembershipActivated, this, &PatrolUI::OnMembershipChanged);
    EventManager::Subscribe(GameEventType::MembershipExpired, this, &PatrolUI::OnMembershipChanged);
    EventManager::Subscribe(GameEventType::SupplyStaminaClaimed, this, &PatrolUI::OnSupplyStaminaClaimed);
    if (_timeManager) {
        // The handler tests a Ref instead of using the bare pointer, so a tick that arrives after
        // the screen is gone does nothing.
        engine::Ref<PatrolUI> self(this);
        _timeManager->RegisterHandlerOnTimeChanged(this, [self](int32_t) {
            if (self) self->OnSecondTick();
        });
    }
}

// Mirrors Subscribe line by line; an event added there needs its counterpart here.
void PatrolUI::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    EventManager::Unsubscribe(GameEventType::PatrolRewardAvailable, this, &PatrolUI::OnPatrolRewardAvailable);
    EventManager::Unsubscribe(GameEventType::MembershipActivated, this, &PatrolUI::OnMembershipChanged);
    EventManager::Unsubscribe(GameEventType::MembershipExpired, this, &PatrolUI::OnMembershipChanged);
    EventManager::Unsubscribe(GameEventType::SupplyStaminaClaimed, this, &PatrolUI::OnSupplyStaminaClaimed);
    if (_timeManager) _timeManager->UnregisterHandlerOnTimeChanged(this);
}

void PatrolUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    RefreshUI();
}

void PatrolUI::Closed(const UIParams& params) {
    ClearRewardCells();
    _isExecutingFastPatrol = false;
    UIBase::Closed(params);
}

// Only what changes with time is redrawn. The hourly rates, stages and fast patrol texts wait for
// a RefreshUI or an event of their own.
void PatrolUI::OnSecondTick() {
    UpdateAccumulatedTime();
    UpdateRewards();
    UpdateButtons();
}

// The links come first because they set _hasUnlimitedPatrol, which IsBulkMode reads while
// RefreshUI draws the fast patrol button.
void PatrolUI::OnMembershipChanged() {
    UpdateMembershipLinks();
    RefreshUI();
}

// More stamina can bring the bulk run within reach, so the button's text and cost are worked out
// again.
void PatrolUI::OnSupplyStaminaClaimed() {
    UpdateFastPatrolInfo();
    UpdateButtons();
}

engine::RectTransform* PatrolUI::GetReceiveButtonTransform() const {
    return _claimButton ? _claimButton->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
}

// ---------------------------------------------------------------- drawing

void PatrolUI::RefreshUI() {
    // The parts read current state from the managers, so this can follow any change without being
    // told what changed.
    UpdateBasicInfo();
    UpdateRewards();
    UpdateHourlyRates();
    UpdateFastPatrolInfo();
    UpdateButtons();
    UpdateFixedTexts();
}

// Hours are not wrapped into days: 93784 seconds read 26:03:04. A negative count shows as zero.
std::string PatrolUI::FormatAccumulatedTime(int64_t totalSeconds) {
    if (totalSeconds < 0) totalSeconds = 0;
    return fmt::format("{:02}:{:02}:{:02}", totalSeconds / 3600, totalSeconds / 60 % 60, totalSeconds % 60);
}

void PatrolUI::UpdateBasicInfo() {
    // The stamina in the lobby header's compact form, so that the two read alike (9995 stays whole,
    // where the shop labels' form rounded it to 10.0K); the maximum plain.
    if (_currencyManager)
        SetText(_staminaText,
                UIText::FormatText(
                    TableText("stamina_format"),
                    {PlayerInfoHUD::FormatCurrency(_currencyManager->GetCurrency(ECurrencyType::Stamina)),
                     std::to_string(_currencyManager->MaxStamina())}));
    // The screen reads the cleared stages as the patrol does, without asking about the first elite.
    SetText(_normalStageText,
            StageProgress(PatrolManager::GetMaxClearedStageInRange(PatrolManager::kNormalStageMin,
                                                                   PatrolManager::kNormalStageMax, -1),
                          PatrolManager::kNormalStageMin));
    SetText(_eliteStageText,
            StageProgress(PatrolManager::GetMaxClearedStageInRange(PatrolManager::kEliteStageMin,
                                                                   PatrolManager::kEliteStageMax, -1),
                          PatrolManager::kEliteStageMin));
    UpdateAccumulatedTime();
}

void PatrolUI::UpdateAccumulatedTime() {
    // Skips the sum altogether when there is no label to put it in.
    if (!_patrolManager || !_accumulatedTimeText) return;
    try {
        const int64_t seconds =
            _patrolManager->GetAccumulatedTime().Ticks() / engine::TimeSpan::kTicksPerSecond;
        SetText(_accumulatedTimeText, FormatAccumulatedTime(seconds));
    } catch (const std::exception&) {
        // The server clock is not synchronised yet; the next tick tries again.
    }
}

void PatrolUI::ClearRewardCells() { DestroyAll(_rewardCells); }

// Builds the cells anew at each call, which includes each tick. The old ones go first, so a
// missing manager or a failed calculation leaves an empty list, not outdated amounts.
void PatrolUI::UpdateRewards() {
    ClearRewardCells();
    if (!_patrolManager) return;
    PatrolManager::RewardMap rewards;
    // The sum needs the server clock and can throw before it is synchronised. The "no rewards"
    // text then keeps its last state, as nothing is known yet.
    try {
        rewards = _patrolManager->CalculateAccumulatedRewards();
    } catch (const std::exception&) {
        return;
    }
    // Decides between the cells and the "no rewards" text. The text is switched before the parent
    // is tested, so it is right even in a layout without a place for cells.
    bool any = false;
    for (const auto& [currency, amount] : rewards) any = any || amount >= 1;
    if (_noRewardsText) _noRewardsText->GetNode()->SetActive(!any);
    if (!any || !_rewardParent) return;
    for (const auto& [currency, amount] : rewards) {
        if (amount < 1) continue;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_rewardCellPrefab, _rewardParent.Get());
        if (!node) continue;
        node->SetName("Reward_" + std::string(engine::EnumName(currency)));
        if (auto* cell = node->GetComponent<ItemDisplayComponent>()) cell->SetupItem(currency, amount);
        // Keeping the node here is what lets ClearRewardCells remove it at the next redraw;
        // without that the cells would pile up.
        _rewardCells.emplace_back(node);
    }
}

void PatrolUI::UpdateHourlyRates() {
    if (!_patrolManager) return;
    // These rates include the membership bonus and the cleared stages. A currency the patrol does
    // not pay falls back to 0, so 120 and a unit of "h" would read "+120/h" and a closed patrol
    // "+0/h".
    const PatrolManager::RewardMap hourly = _patrolManager->CalculateHourlyRewards();
    const std::string unit = LocalizationManager::GetLocalizedText("time_unit_hour");
    auto rate = [&](ECurrencyType currency) {
        return fmt::format("+{}/{}", hourly.GetOr(currency, 0), unit);
    };
    SetText(_hourlyGoldText, rate(ECurrencyType::Gold));
    SetText(_hourlyKitText, rate(ECurrencyType::RandomKit));
}

// Judged by the size of the daily limit, so that the label shows a word in place of a very large
// number. IsBulkMode goes by the membership flag instead.
bool PatrolUI::IsUnlimited() const {
    return _patrolManager && _patrolManager->MaxDailyFastPatrols() >= kUnlimitedShownFrom;
}

// Tells whether one press runs kBulkRuns patrols. It takes the unlimited membership, at least one
// paid patrol left, and stamina for all the runs with a reserve to spare.
bool PatrolUI::IsBulkMode() const {
    if (!_patrolManager || !_currencyManager || !_hasUnlimitedPatrol) return false;
    if (_patrolManager->GetRemainingFastPatrolCounts().first < 1) return false;
    // With a cost of 15, 10 runs and a reserve of 50, the wallet would need 200. The first factor
    // is widened so that the product is taken in 64 bits.
    const int64_t needed = int64_t{_patrolManager->FastPatrolStaminaCost} * kBulkRuns + kBulkStaminaReserve;
    return _currencyManager->GetCurrency(ECurrencyType::Stamina) >= needed;
}

void PatrolUI::UpdateFastPatrolInfo() {
    if (!_patrolManager) return;
    // The pair holds the paid patrols left first and the advert ones second. The advert count
    // appears only after the paid ones are used up, the same order in which a press spends them.
    const auto [paidLeft, adLeft] = _patrolManager->GetRemainingFastPatrolCounts();
    const bool unlimited = IsUnlimited();
    if (unlimited)
        SetText(_fastPatrolCountText, LocalizationManager::GetLocalizedText("membership_infinite"));
    else if (paidLeft > 0)
        SetText(_fastPatrolCountText,
                UIText::FormatText(
                    TableText("fast_patrol_remaining_format"),
                    {std::to_string(paidLeft), std::to_string(_patrolManager->MaxDailyFastPatrols())}));
    else
        SetText(_fastPatrolCountText,
                UIText::FormatText(
                    TableText("ad_fast_patrol_remaining_format"),
                    {std::to_string(adLeft), std::to_string(_patrolManager->MaxDailyAdFastPatrols)}));

    const int32_t cost = _patrolManager->FastPatrolStaminaCost;
    // The same test decides what a press does in OnFastPatrolButtonClicked, so text, cost and
    // action agree as long as both go through IsBulkMode.
    if (IsBulkMode()) {
        // The "x10" is fixed text, while the cost below multiplies by kBulkRuns; change the two
        // together.
        SetText(_fastPatrolButtonText, LocalizationManager::GetLocalizedText("fast_patrol_text") + " x10");
        // A bulk run needs a paid patrol left, so the advert mark never applies to it.
        if (_fastPatrolImage) _fastPatrolImage->SetActive(false);
        SetText(_fastPatrolCostText, std::to_string(cost * kBulkRuns));
    } else {
        SetText(_fastPatrolButtonText, TableText("fast_patrol_text"));
        SetText(_fastPatrolCostText, std::to_string(cost));
        // The advert mark shows when the next press would use an advert.
        if (_fastPatrolImage) _fastPatrolImage->SetActive(paidLeft < 1);
    }
    if (_fastPatrolCostText) _fastPatrolCostText->GetNode()->SetActive(true);
}

// True as soon as one amount is above zero. A calculation that throws counts as nothing to claim,
// which keeps the claim button off until the clock is ready.
bool PatrolUI::HasClaimableRewards() {
    if (!_patrolManager) return false;
    try {
        for (const auto& [currency, amount] : _patrolManager->CalculateAccumulatedRewards())
            if (amount > 0) return true;
    } catch (const std::exception&) {
    }
    return false;
}

void PatrolUI::SetTextColor(engine::Ref<engine::UiText>& text, bool active) {
    if (text) text->color = active ? kActiveText : kInactiveText;
}

// Sets whether the claim button can be pressed, but for the fast patrol button only follows the
// state it already has. A fast patrol that cannot run is refused with a toast after the press.
void PatrolUI::UpdateButtons() {
    if (_claimButton) {
        _claimButton->interactable = HasClaimableRewards();
        SetTextColor(_claimButtonText, _claimButton->interactable);
    }
    if (_fastPatrolButton) SetTextColor(_fastPatrolButtonText, _fastPatrolButton->interactable);
}

void PatrolUI::UpdateFixedTexts() {
    SetText(_titleText, LocalizationManager::GetLocalizedText("patrol_title"));
    SetText(_normalTitleText, LocalizationManager::GetLocalizedText("patrol_normal_title"));
    SetText(_eliteTitleText, LocalizationManager::GetLocalizedText("patrol_elite_title"));
    SetText(_descriptionText, LocalizationManager::GetLocalizedText("patrol_description"));
    SetText(_patrolTimeLabel, LocalizationManager::GetLocalizedText("patrol_time"));
    SetText(_claimButtonText, LocalizationManager::GetLocalizedText("claim_button"));
    // The maximum time sits among the fixed texts but depends on the membership, so it needs the
    // RefreshUI that OnMembershipChanged makes.
    if (_patrolManager)
        SetText(_maxTimeText, UIText::FormatText(LocalizationManager::GetLocalizedText("patrol_max_time"),
                                                 {std::to_string(_patrolManager->MaxAccumulationHours())}));
}

// Caches the unlimited flag that IsBulkMode relies on, so it must run again whenever a membership
// starts or ends. The banner and the extra button are offers, shown only to players without
// unlimited patrols.
void PatrolUI::UpdateMembershipLinks() {
    _hasUnlimitedPatrol = _membershipManager && _membershipManager->HasUnlimitedQuickPatrol();
    if (_membershipBanner) _membershipBanner->SetActive(!_hasUnlimitedPatrol);
    if (_patrolPlusButton) _patrolPlusButton->GetNode()->SetActive(!_hasUnlimitedPatrol);
}

// ---------------------------------------------------------------- buttons

void PatrolUI::OnClaimButtonClicked() {
    if (!_patrolManager) return;
    PatrolManager::ChipList chips;
    PatrolManager::EquipmentList equipment;
    // The grant happens in this call. The popup further down only displays the result, so a
    // missing UI manager costs the player nothing but the display.
    const PatrolManager::RewardMap granted = _patrolManager->ClaimAccumulatedRewards(chips, equipment);
    // Chips and equipment come back in their own lists, so all three must be empty before the
    // claim counts as empty.
    if (granted.empty() && chips.empty() && equipment.empty()) {
        ToastManager::ShowToast(kNothingToClaimToast);
        return;
    }
    auto ui = UIManager::Find();
    if (ui)
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards(granted, chips, equipment, TableText("patrol_reward_title"),
                                             LocalizationManager::GetLocalizedText("reward_obtained_desc"),
                                             {});
    // The popup replaces this screen; the refresh below runs on a screen that is going.
    ClosePopup();
    RefreshUI();
}

// Chooses the kind of run from what is left: paid patrols first, in bulk where possible, then
// adverts. Presses are ignored while a run is under way.
void PatrolUI::OnFastPatrolButtonClicked() {
    if (_isExecutingFastPatrol || !_patrolManager || !_currencyManager) return;
    const auto [paidLeft, adLeft] = _patrolManager->GetRemainingFastPatrolCounts();
    const int32_t cost = _patrolManager->FastPatrolStaminaCost;
    if (paidLeft > 0) {
        // No stamina check is needed on this branch, since IsBulkMode has just found enough for
        // all the runs and the reserve.
        if (IsBulkMode()) {
            RunFastPatrolAsync(false, true).Forget();
            return;
        }
        // Short of stamina, the wallet opens the stamina purchase popup as well.
        if (!_currencyManager->CanAfford(ECurrencyType::Stamina, cost, true)) {
            ToastManager::ShowToast(kNothingToClaimToast);
            return;
        }
        RunFastPatrolAsync(false, false).Forget();
        return;
    }
    if (adLeft < 1) {
        ToastManager::ShowToast(kNoFastPatrolToast);
        return;
    }
    // Checked before the advert starts, so a player short of stamina is not made to watch one
    // first.
    if (!_currencyManager->CanAfford(ECurrencyType::Stamina, cost, true)) {
        ToastManager::ShowToast(kNothingToClaimToast);
        return;
    }
    if (!_rewardedAdManager) return;
    engine::Ref<PatrolUI> self(this);
    // The advert ends after this screen may have closed; the run is owed either way.
    _rewardedAdManager->ShowRewardedAd(
        std::string(kAdPage),
        [self] {
            // With the screen gone the manager runs the patrol directly, and no reward popup
            // follows.
            if (self) {
                self->OnAdvertCompleted();
            } else if (auto patrol = Managers::Find<PatrolManager>()) {
                patrol->ExecuteFastPatrol(true).Forget();
            }
        },
        [] {});
}

void PatrolUI::OnAdvertCompleted() {
    if (_isExecutingFastPatrol) return;
    RunFastPatrolAsync(true, false).Forget();
}

// Runs one patrol or a bulk of them and shows the outcome. Callers start it with Forget, so an
// exception from the patrol is caught and logged here, where nobody else would see it.
engine::Task<> PatrolUI::RunFastPatrolAsync(bool useAd, bool bulk) {
    engine::Ref<PatrolManager> patrol = _patrolManager;
    if (!patrol) co_return;
    // Set before the first await, so a second press during the run finds it and returns.
    _isExecutingFastPatrol = true;
    // Declared outside the try so that it can be read afterwards. After an exception its reward
    // map is still empty, which leads into the same branch as a refused run.
    PatrolManager::FastPatrolResult result;
    try {
        result = bulk ? co_await patrol->ExecuteFastPatrolBulk(kBulkRuns, false)
                      : co_await patrol->ExecuteFastPatrol(useAd);
    } catch (const std::exception& error) {
        engine::Log::Warn("a fast patrol failed: {}", error.what());
    }
    // Placed after the catch so that a failed run also frees the button.
    _isExecutingFastPatrol = false;
    if (!result.success || result.rewards.empty()) {
        // Only a failed advert run is announced; a failed stamina run just redraws the screen.
        if (useAd) ToastManager::ShowToast(kNoFastPatrolToast);
        RefreshUI();
        co_return;
    }
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards(
                result.rewards, result.chips, result.equipment,
                LocalizationManager::GetLocalizedText(useAd ? "reward_obtained_title"
                                                            : "fast_patrol_reward_title"),
                LocalizationManager::GetLocalizedText("reward_obtained_desc"), {});
    // The run has changed the stamina and the patrols left, and either can move the button between
    // bulk, single and advert.
    RefreshUI();
}

void PatrolUI::OpenMembershipUI() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1);
    ScreenRegistry::ShowByName("MembershipUI");
}

// The close button, the background and a successful claim all end here. Level-up rewards that are
// waiting get their turn only after this popup has been told to hide.
void PatrolUI::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
    if (auto scenes = Managers::Find<SceneManager>()) scenes->ShowLevelUpRewardsIfAnyAsync().Forget();
}

}  // namespace cb
