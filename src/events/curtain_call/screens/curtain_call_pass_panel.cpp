/*
 * Draws the pass tab of the CurtainCall event and lets the player claim level rewards, collect
 * them all at once and buy the two paid tracks. The panel builds one row for each entry of the
 * pass data, and a row holds its free reward itself and makes a cell for each paid track.
 * Progress, claims and unlocks live in the pass service, which panel, rows and cells share; the
 * widgets read it again on every refresh, so a change shows only after a refresh. Clicks go down
 * to the service, and its events come back to the panel while it is subscribed, from OnEnable to
 * OnDisable. Rows last only until the tab is disabled or refreshed, when they are destroyed and,
 * on a refresh, made anew.
 */
#include "events/curtain_call/screens/curtain_call_pass_panel.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/curtain_call/curtain_call_event_panel.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/kit/event_pass_parts.h"
#include "events/schedule/event_schedule_manager.h"
#include "shop/purchase/iap_manager.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(CurtaincallPassRewardItemUI, "_itemRarityBackground", "_claimableOverlay",
                   "_claimedOverlay", "_lockedOverlay", "_unavailableOverlay");
REGISTER_COMPONENT(CurtaincallPassItemUI, "_topGaugeBackground", "_topGaugeFill", "_bottomGaugeBackground",
                   "_bottomGaugeFill", "_levelBoxLock", "_levelBoxUnLock", "_firstRewardContainer",
                   "_firstRewardRarityBackground", "_firstRewardClaimableOverlay",
                   "_firstRewardClaimedOverlay", "_thirdRewardContainer", "_levelNotReachedOverlay");
REGISTER_COMPONENT(CurtaincallPassPanel, "_remainingTimeText", "_progressSlider", "_progressText",
                   "_currentLevelText", "_unlockGemTrackButtonText", "_unlockIapTrackButtonText",
                   "_scrollRect");

namespace {

using event_kit::ShowPart;

constexpr float kToastSeconds = 0.1f;
constexpr float kNoRewardToastSeconds = 1;
constexpr double kCountdownStepSeconds = 1;
// A price text that counts as no price at all: GetTrackPriceText treats it like an empty one.
constexpr const char* kStoreHasNoPrice = "N/A";

// The tracks a level is searched for something to claim. The search stops at the first hit and
// asks only whether there is one, so the order does not change its result.
constexpr ECurtainCallPassTrack kTracks[] = {ECurtainCallPassTrack::Free, ECurtainCallPassTrack::Gem,
                                             ECurtainCallPassTrack::Iap};

// Takes a localization key, not finished text. Returning void lets the click handlers leave with
// "return Toast(...)".
void Toast(const char* key, float seconds = kToastSeconds) {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key), seconds, ToastType::Default);
}

// Null while no CurtainCallManager is found, so callers must test the result before use.
CurtainCallPassService* FindService() {
    auto manager = Managers::Find<CurtainCallManager>();
    return manager ? manager->PassService() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- a reward of a bought track

void CurtaincallPassRewardItemUI::Awake() {
    if (_rewardButton) _rewardButton->OnClick(this, &CurtaincallPassRewardItemUI::OnClickReward);
}

void CurtaincallPassRewardItemUI::OnDestroy() {
    if (_rewardButton) _rewardButton->onClick.DisconnectOwner(this);
}

// The fields are stored first because both calls at the end work from them: UpdateDisplay draws
// the fixed part, RefreshState what changes with progress. Later changes need RefreshState alone.
void CurtaincallPassRewardItemUI::Setup(CurtainCallPassService* passService, int32_t level,
                                        ECurrencyType rewardType, int32_t rewardValue,
                                        ECurtainCallPassTrack track) {
    _passService = engine::Ref<CurtainCallPassService>(passService);
    _level = level;
    _rewardType = rewardType;
    _rewardValue = rewardValue;
    _track = track;
    UpdateDisplay();
    RefreshState();
}

const engine::UiImage* CurtaincallPassRewardItemUI::ShownRewardPicture() const { return _rewardIcon.Get(); }
const engine::UiText* CurtaincallPassRewardItemUI::ShownRewardAmountText() const {
    return _rewardAmountText.Get();
}

void CurtaincallPassRewardItemUI::UpdateDisplay() {
    // A track that gives nothing at this level hides its whole cell, not just the icon.
    GetNode()->SetActive(event_kit::GivesSomething(_rewardType, _rewardValue));
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_rewardValue));
    event_kit::SetCurrencyPictures(_rewardIcon.Get(), _itemRarityBackground.Get(), _rewardType);
}

// Several marks may show at once: locked and not yet reached, say.
void CurtaincallPassRewardItemUI::RefreshState() {
    // Reads the state afresh from the service and keeps _canClaim for the next click. Whoever
    // changes claims, level or unlocks must call this again, or a click acts on the old answer.
    if (!_passService) return;
    _canClaim = _passService->CanClaimReward(_level, _track);
    // The flags start as false and the call's result is not looked at, so a flag that is left
    // unwritten shows the reward as unclaimed.
    bool freeClaimed = false, premiumClaimed = false, iapClaimed = false;
    _passService->TryGetClaimState(_level, freeClaimed, premiumClaimed, iapClaimed);
    const bool claimed = _track == ECurtainCallPassTrack::Free  ? freeClaimed
                         : _track == ECurtainCallPassTrack::Gem ? premiumClaimed
                                                                : iapClaimed;
    // Only the two paid tracks can be locked; a free one gives false on both sides.
    const bool locked = (_track == ECurtainCallPassTrack::Iap && !_passService->IsIapUnlocked()) ||
                        (_track == ECurtainCallPassTrack::Gem && !_passService->IsPremiumUnlocked());
    ShowPart(_lockedOverlay, locked);
    // Shows while the player is below this cell's level: with a cell of level 5 it is on at level
    // 4 and off from level 5.
    ShowPart(_unavailableOverlay, _passService->GetProgress().CurrentLevel < _level);
    ShowPart(_claimableOverlay, _canClaim);
    ShowPart(_claimedOverlay, claimed);
    // The button does not depend on _canClaim, since a click on a reward that can't be claimed
    // still opens its details.
    if (_rewardButton) _rewardButton->SetInteractable(_rewardValue > 0);
}

// A reward not open to claim shows what it is.
void CurtaincallPassRewardItemUI::OnClickReward() {
    if (!_passService) return;
    if (!_canClaim) {
        event_kit::ShowRewardDetail(_rewardType, _rewardValue);
        return;
    }
    CurtainCallPassService::Rewards rewards;
    // The service decides again at the claim itself. If it refuses, neither the marks nor the
    // popup change, although _canClaim was true at the last refresh.
    if (!_passService->TryClaimReward(_level, _track, rewards)) return;
    RefreshState();
    event_kit::ShowPassRewardsObtained(rewards);
}

// ---------------------------------------------------------------- a level row

void CurtaincallPassItemUI::Awake() {
    if (_firstRewardButton) _firstRewardButton->OnClick(this, &CurtaincallPassItemUI::OnClickFreeClaim);
}

void CurtaincallPassItemUI::OnDestroy() {
    if (_firstRewardButton) _firstRewardButton->onClick.DisconnectOwner(this);
}

// Service and data must be stored before the cells are made, because SetupTrackReward reads the
// service and the level from the row. RefreshState comes last so that it also reaches the new
// cells.
void CurtaincallPassItemUI::Setup(CurtainCallPassService* passService, const CurtainCallPassDataSO& data) {
    _passService = engine::Ref<CurtainCallPassService>(passService);
    _data = data;
    if (_levelText) _levelText->SetText(std::to_string(data.level));
    if (_firstRewardContainer)
        _firstRewardContainer->SetActive(
            event_kit::GivesSomething(data.firstRewardType, data.firstRewardValue));
    if (_firstRewardAmountText) _firstRewardAmountText->SetText(std::to_string(data.firstRewardValue));
    event_kit::SetCurrencyPictures(_firstRewardIcon.Get(), _firstRewardRarityBackground.Get(),
                                   data.firstRewardType);
    // A cell is made only while there is none, so a second Setup does not stack another one in the
    // same container.
    if (!_premiumRewardItem)
        _premiumRewardItem = SetupTrackReward(_secondRewardContainer, data.secondRewardType,
                                              data.secondRewardValue, ECurtainCallPassTrack::Gem);
    if (!_iapRewardItem)
        _iapRewardItem = SetupTrackReward(_thirdRewardContainer, data.thirdRewardType, data.thirdRewardValue,
                                          ECurtainCallPassTrack::Iap);
    RefreshState();
}

// Makes the cell of one paid track inside its container. Without a container, a template or the
// cell component the result is an empty ref, which RefreshState skips, so the row still works with
// its free reward.
engine::Ref<CurtaincallPassRewardItemUI> CurtaincallPassItemUI::SetupTrackReward(
    const engine::Ref<engine::Node>& container, ECurrencyType type, int32_t value,
    ECurtainCallPassTrack track) {
    if (!container || _rewardCellTemplate.Empty()) return {};
    engine::Node* node = _rewardCellTemplate.Instantiate(container.Get());
    auto* cell = node ? node->GetComponent<CurtaincallPassRewardItemUI>() : nullptr;
    if (!cell) {
        // The node is already in the container by now, so it is destroyed here instead of being
        // left behind as a cell that nothing updates.
        if (node) node->DestroyImmediate();
        return {};
    }
    node->SetName(track == ECurtainCallPassTrack::Gem ? "Gem" : "Iap");
    cell->Setup(_passService.Get(), Level(), type, value, track);
    return engine::Ref<CurtaincallPassRewardItemUI>(cell);
}

void CurtaincallPassItemUI::RefreshState() {
    // _data stays empty until Setup, so a refresh before that does nothing.
    if (!_passService || !_data) return;
    const int32_t playerLevel = _passService->GetProgress().CurrentLevel;
    event_kit::ApplyPassGauge({_topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill,
                               _levelBoxLock, _levelBoxUnLock},
                              _data->level, playerLevel, _passService->GetMaxLevel());
    // One answer drives both the button and the claimable mark, so the free reward can be pressed
    // exactly when it is marked.
    const bool canFree = _passService->CanClaimReward(_data->level, ECurtainCallPassTrack::Free);
    bool freeClaimed = false, premiumClaimed = false, iapClaimed = false;
    _passService->TryGetClaimState(_data->level, freeClaimed, premiumClaimed, iapClaimed);
    if (_firstRewardButton) _firstRewardButton->SetInteractable(canFree);
    ShowPart(_firstRewardClaimedOverlay, freeClaimed);
    ShowPart(_firstRewardClaimableOverlay, canFree);
    ShowPart(_levelNotReachedOverlay, playerLevel < _data->level);
    if (_premiumRewardItem) _premiumRewardItem->RefreshState();
    if (_iapRewardItem) _iapRewardItem->RefreshState();
}

// The free reward has no details to show: its button waits disabled until it can be claimed.
void CurtaincallPassItemUI::OnClickFreeClaim() { TryClaim(ECurtainCallPassTrack::Free); }

// The order of the tests matters: _data may be read only once it is known to be set. The row is
// refreshed before the popup opens, so it already shows the new state behind it.
void CurtaincallPassItemUI::TryClaim(ECurtainCallPassTrack track) {
    CurtainCallPassService::Rewards rewards;
    if (!_passService || !_data || !_passService->TryClaimReward(_data->level, track, rewards)) return;
    RefreshState();
    event_kit::ShowPassRewardsObtained(rewards);
}

// ---------------------------------------------------------------- the tab

void CurtaincallPassPanel::Awake() {
    if (_unlockGemTrackButton)
        _unlockGemTrackButton->OnClick(this, &CurtaincallPassPanel::OnClickUnlockGemTrack);
    if (_unlockIapTrackButton)
        _unlockIapTrackButton->OnClick(this, &CurtaincallPassPanel::OnClickUnlockIapTrack);
    if (_collectAllButton) _collectAllButton->OnClick(this, &CurtaincallPassPanel::OnClickCollectAll);
}

// Repeats the work of OnDisable. That does no harm: disconnecting can be done again, and stopping
// a countdown that is not running changes nothing.
void CurtaincallPassPanel::OnDestroy() {
    for (auto& button : {_unlockGemTrackButton, _unlockIapTrackButton, _collectAllButton})
        if (button) button->onClick.DisconnectOwner(this);
    Unsubscribe();
    StopCountdown();
}

// The service has to be found first, since Subscribe does nothing without one.
void CurtaincallPassPanel::OnEnable() {
    FindPassService();
    Subscribe();
}

void CurtaincallPassPanel::OnDisable() {
    Unsubscribe();
    StopCountdown();
    ClearList();
}

// Keeps a service it already holds and looks one up only when there is none; RefreshUI, by
// contrast, looks it up each time.
bool CurtaincallPassPanel::FindPassService() {
    if (!_passService) _passService = engine::Ref<CurtainCallPassService>(FindService());
    return _passService.Get() != nullptr;
}

void CurtaincallPassPanel::SetActive(bool isActive) {
    GetNode()->SetActive(isActive);
    if (isActive) RefreshUI();
}

// The order counts: the countdown needs the schedule, RefreshItems and the scroll need the rows
// that BuildList makes. Without a service it stops before touching the list or the countdown.
void CurtaincallPassPanel::RefreshUI() {
    _passService = engine::Ref<CurtainCallPassService>(FindService());
    if (!_passService) return;
    UpdateSchedule();
    StartCountdown();
    BuildList();
    RefreshProgress();
    RefreshItems();
    RefreshUnlockButtons();
    ScrollToBestItemAsync().Forget();
}

void CurtaincallPassPanel::Subscribe() {
    if (!_passService) return;
    // Dropping the old connections first keeps each handler connected once, however often this
    // runs.
    Unsubscribe();
    _passService->OnXPChanged.Connect(this, &CurtaincallPassPanel::HandlePassXPChanged);
    _passService->OnLevelUp.Connect(this, &CurtaincallPassPanel::HandlePassLevelUp);
    _passService->OnRewardClaimed.Connect(this, &CurtaincallPassPanel::HandlePassRewardClaimed);
}

void CurtaincallPassPanel::Unsubscribe() {
    if (!_passService) return;
    _passService->OnXPChanged.DisconnectOwner(this);
    _passService->OnLevelUp.DisconnectOwner(this);
    _passService->OnRewardClaimed.DisconnectOwner(this);
}

// The event's values are ignored; the refreshes ask the service for the current state. That is why
// HandlePassLevelUp can pass zeros.
void CurtaincallPassPanel::HandlePassXPChanged(int32_t, int32_t) {
    RefreshProgress();
    RefreshItems();
    RefreshUnlockButtons();
}

void CurtaincallPassPanel::HandlePassLevelUp(int32_t) {
    HandlePassXPChanged(0, 0);
    // A new level can open new rewards or move the current row, so the list looks for its target
    // again. A plain XP change leaves the scroll position alone.
    ScrollToBestItemAsync().Forget();
}

// A claim leaves the progress bar alone and redraws only the rows and the unlock buttons.
void CurtaincallPassPanel::HandlePassRewardClaimed(int32_t, bool) {
    RefreshItems();
    RefreshUnlockButtons();
}

// ---------------------------------------------------------------- the time left

void CurtaincallPassPanel::UpdateSchedule() {
    // Cleared first, so that an event that is no longer active does not leave its old schedule
    // behind. Of several active CurtainCall schedules the first one is taken.
    _schedule = {};
    auto calendar = Managers::Find<EventScheduleManager>();
    if (!calendar) return;
    for (const EventScheduleRef& schedule : calendar->GetActiveEventSchedules())
        if (schedule && schedule->eventType == EEventType::CurtainCall) {
            _schedule = schedule;
            return;
        }
}

void CurtaincallPassPanel::StartCountdown() {
    // Ends the loop of an earlier refresh, so that no two loops write the same text.
    StopCountdown();
    // Written before the schedule is tested, so the label is also brought up to date when there is
    // none and no loop starts.
    UpdateRemainingTimeText();
    if (!_schedule) return;
    _countdownCts.emplace();
    RunCountdownAsync(_countdownCts->Token()).Forget();
}

void CurtaincallPassPanel::StopCountdown() {
    // Cancel must come before the reset: the running loop holds a token of this source and learns
    // from it that it has to end.
    if (_countdownCts) _countdownCts->Cancel();
    _countdownCts.reset();
}

// Writes the time once a second until the token is cancelled or the panel is gone. The ref is
// tested after each wait, before the panel's members are used again.
engine::Task<> CurtaincallPassPanel::RunCountdownAsync(engine::CancelToken token) {
    engine::Ref<CurtaincallPassPanel> self(this);
    while (!token.IsCancelled() && self) {
        UpdateRemainingTimeText();
        // A wait that was cut short ends the loop at once, without writing the text another time.
        if (!co_await engine::Quietly(engine::Delay(kCountdownStepSeconds, token))) co_return;
    }
}

void CurtaincallPassPanel::UpdateRemainingTimeText() {
    // The schedule pointer is null when no CurtainCall event is active; RemainingTimeText is
    // called in that case too.
    if (_remainingTimeText)
        _remainingTimeText->SetText(CurtainCallEventPanel::RemainingTimeText(_schedule.get()));
}

std::string CurtaincallPassPanel::FormatCountdown(int64_t remainingSeconds) {
    return CurtainCallEventPanel::FormatCountdown(remainingSeconds);
}

// ---------------------------------------------------------------- the rows

void CurtaincallPassPanel::ClearList() {
    // A row may already be gone, so its ref is tested before its node is destroyed. The list is
    // emptied afterwards so that no dead refs stay in it.
    for (auto& item : _items)
        if (item) item->GetNode()->DestroyImmediate();
    _items.clear();
}

// Starts from an empty list, so a repeated refresh does not double the rows. With no content root,
// template or service the list stays empty.
void CurtaincallPassPanel::BuildList() {
    ClearList();
    if (!_contentRoot || _itemTemplate.Empty() || !_passService) return;
    for (const CurtainCallPassDataSO& row : _passService->GetPassData()) {
        engine::Node* node = _itemTemplate.Instantiate(_contentRoot.Get());
        auto* item = node ? node->GetComponent<CurtaincallPassItemUI>() : nullptr;
        // A template without the row component gives nothing to fill: the node is removed and the
        // loop goes on, so _items holds only rows that were set up.
        if (!item) {
            if (node) node->DestroyImmediate();
            continue;
        }
        node->SetName("Level" + std::to_string(row.level));
        item->Setup(_passService.Get(), row);
        _items.emplace_back(item);
    }
}

void CurtaincallPassPanel::RefreshItems() {
    for (auto& item : _items)
        if (item) item->RefreshState();
}

// The bar runs from the current level's total to the next one's; the text shows the totals.
void CurtaincallPassPanel::RefreshProgress() {
    if (!_passService) return;
    const CurtainCallPassProgress progress = _passService->GetProgress();
    const int32_t level = progress.CurrentLevel, xp = progress.CurrentXP;
    const int32_t max = _passService->GetMaxLevel();
    // Below level 1 the bar starts from 0 without asking the service.
    const int32_t lower = level >= 1 ? _passService->GetRequiredXPForLevel(level) : 0;
    // Capped at the top level, so the service is not asked for a level past the last one.
    const int32_t upper = _passService->GetRequiredXPForLevel(std::min(level + 1, max));
    // The bar stays full at the top level, and also when the two totals do not rise, which keeps
    // the division below away from zero.
    float value = 1;
    if (max >= 1 && level < max && lower < upper)
        value = std::clamp(static_cast<float>(xp - lower) / static_cast<float>(upper - lower), 0.0f, 1.0f);
    if (_progressSlider) _progressSlider->SetValue(value, false);
    // At the top level both numbers are that level's total, so XP beyond it does not show: with a
    // total of 500 and 620 XP the text is "500/500". A pass without levels shows "0/0".
    if (_progressText)
        _progressText->SetText(max < 1 ? "0/0" : engine::Compose("{0}/{1}", level < max ? xp : upper, upper));
    if (_currentLevelText) _currentLevelText->SetText(std::to_string(level));
}

// ---------------------------------------------------------------- the bought tracks

std::string CurtaincallPassPanel::GetTrackPriceText(const std::string& productId) {
    if (productId.empty()) return LocalizationManager::GetLocalizedText("iap_not_available");
    auto iap = Managers::Find<IAPManager>();
    if (!iap || !iap->IsStoreInitialized()) return LocalizationManager::GetLocalizedText("loading");
    const std::string price = iap->GetProductPrice(productId);
    if (price.empty() || price == kStoreHasNoPrice)
        return LocalizationManager::GetLocalizedText("iap_not_available");
    return price;
}

// A bought track disables its button and shows the unlocked text in place of the price, so the
// price is looked up only for tracks still on sale.
void CurtaincallPassPanel::RefreshUnlockButtons() {
    if (!_passService) return;
    const bool gem = _passService->IsPremiumUnlocked(), iap = _passService->IsIapUnlocked();
    if (_unlockGemTrackButton) _unlockGemTrackButton->SetInteractable(!gem);
    if (_unlockIapTrackButton) _unlockIapTrackButton->SetInteractable(!iap);
    const std::string unlocked = LocalizationManager::GetLocalizedText("ui_unlocked");
    if (_unlockGemTrackButtonText)
        _unlockGemTrackButtonText->SetText(
            gem ? unlocked : GetTrackPriceText(CurtainCallPassService::GemTrackProductId));
    if (_unlockIapTrackButtonText)
        _unlockIapTrackButtonText->SetText(
            iap ? unlocked : GetTrackPriceText(CurtainCallPassService::IapTrackProductId));
}

// Both paid tracks are bought through the store and share UnlockTrack; only the product id and the
// service method to call differ.
void CurtaincallPassPanel::OnClickUnlockGemTrack() {
    UnlockTrack(CurtainCallPassService::GemTrackProductId, &CurtainCallPassService::UnlockPremium);
}

void CurtaincallPassPanel::OnClickUnlockIapTrack() {
    UnlockTrack(CurtainCallPassService::IapTrackProductId, &CurtainCallPassService::UnlockIap);
}

// The store grants the track too, so the unlock does not hang on the tab staying open.
void CurtaincallPassPanel::UnlockTrack(const char* productId, bool (CurtainCallPassService::*unlock)(bool)) {
    if (!_passService) return;
    auto iap = Managers::Find<IAPManager>();
    if (!iap || !iap->IsStoreInitialized()) return Toast("iap_error_not_initialized");
    if (!productId || !*productId) return Toast("iap_error_invalid_product_id");
    // The purchase may end after the panel is gone, so the callback holds a ref it can test
    // instead of a bare this.
    engine::Ref<CurtaincallPassPanel> self(this);
    iap->PurchaseProduct(productId, [self, unlock](bool success, const std::string&) {
        ServerLoadingPopupUI::Hide();  // the store's waiting popup is its caller's to close
        // The waiting popup is already closed here, so it goes away on failure as well. A failed
        // purchase shows no toast from this tab.
        if (!success || !self || !self->_passService) return;
        (self->_passService.Get()->*unlock)(true);
        self->RefreshItems();
        self->RefreshUnlockButtons();
        Toast("toast_unlock");
    });
}

void CurtaincallPassPanel::OnClickCollectAll() {
    if (!_passService) return;
    CurtainCallPassService::Rewards rewards;
    // With nothing to collect the player gets only a toast, held for 1 second instead of the usual
    // 0.1, and the rows stay as they are.
    if (!_passService->TryClaimAllRewards(rewards)) return Toast("toast_noreward", kNoRewardToastSeconds);
    event_kit::ShowPassRewardsObtained(rewards);
    RefreshItems();
    RefreshUnlockButtons();
}

// ---------------------------------------------------------------- the scroll

int32_t CurtaincallPassPanel::GetBestScrollTargetLevel() const {
    if (!_passService || _passService->GetPassData().empty()) return 0;
    const auto claimable = [this](const CurtainCallPassDataSO& row) {
        return std::any_of(std::begin(kTracks), std::end(kTracks), [&](ECurtainCallPassTrack track) {
            return _passService->CanClaimReward(row.level, track);
        });
    };
    const auto& rows = _passService->GetPassData();
    auto first = std::find_if(rows.begin(), rows.end(), claimable);
    // A claimable row whose level is not positive is no scroll target, as 0 stands for none; the
    // player's level is used instead.
    if (first != rows.end() && first->level > 0) return first->level;
    return std::max(1, _passService->GetProgress().CurrentLevel);
}

engine::Task<> CurtaincallPassPanel::ScrollToBestItemAsync() {
    if (!_scrollRect || !_contentRoot) co_return;
    // Chosen before the wait, while the rows are looked up after it. The list may have been
    // rebuilt or cleared in between, so no row is held across the wait.
    const int32_t target = GetBestScrollTargetLevel();
    if (target < 1) co_return;
    engine::Ref<CurtaincallPassPanel> self(this);
    co_await engine::EndOfFrame();
    // Panel and scroll view may both have gone during the wait, so they are tested again before
    // use.
    if (!self || !_scrollRect) co_return;
    // If no row has the target level, the list stays where it is.
    for (auto& item : _items)
        if (item && item->Level() == target) {
            event_kit::ScrollRowToTop(*_scrollRect, *item->GetNode());
            co_return;
        }
}

}  // namespace cb
