/*
 * Runs the common part of a pass screen: showing and hiding, the texts, the countdown, claiming,
 * track purchases, the list's scroll and the badge on the claim-all button. Showing the panel
 * finds the manager, connects its signals once, redraws and starts the countdown. The manager's
 * signals and the panel's own buttons lead back to UpdateBattlePassDisplay, which reads the
 * current record and rebuilds the rows. Two cancellation sources end background work: one belongs
 * to the countdown, the other to the time the panel is shown. Both are renewed after a cancel when
 * the panel may be shown again.
 */
#include "meta/passes/screens/battle_pass_panel_base.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/passes/battle_pass_badges.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/battle_pass_reward_claim_result.h"
#include "meta/passes/pass_product_ids.h"
#include "meta/passes/screens/battle_pass_item_component.h"
#include "meta/passes/screens/pass_time_text.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// What the store answers for a product it does not offer, and the shop's word for it.
constexpr std::string_view kStoreHasNoPrice = "N/A";
// ShowGemAndStoreTrackCosts recognises an unavailable price by comparing with this key's text, so
// StoreTrackCostText must go on answering with the same key.
constexpr std::string_view kPriceUnavailableKey = "shop_price_unavailable";

void PlayClick() { AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1); }

// Counts entries, not amounts: one currency entry of 500 and two chips make 3.
size_t RewardCount(const BattlePassRewardClaimResult& result) {
    return result.CurrencyRewards.size() + result.GeneratedChips.size() + result.GeneratedEquipments.size() +
           result.GrantedModules.size() + result.GrantedVanguardModules.size();
}

// Only displays what a claim has already granted. Without a UI manager or a popup nothing is shown
// and the rewards are not affected.
void ShowClaimPopup(const BattlePassRewardClaimResult& result, std::string title, std::string description) {
    auto ui = UIManager::Find();
    RewardClaimPopupUI* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    popup->ShowAlreadyClaimedRewards(
        result.CurrencyRewards, result.GeneratedChips, result.GeneratedEquipments, result.GrantedModules,
        result.GrantedVanguardModules, std::move(title), std::move(description), nullptr);
}

}  // namespace

// ---------------------------------------------------------------- life

void BattlePassPanelBase::Awake() { EnsurePanelCreated(); }

// Called from Awake and from ShowPanel, whichever comes first. The flag is set before the work, so
// a call made from inside OnPanelCreated does not run it twice.
void BattlePassPanelBase::EnsurePanelCreated() {
    if (_created) return;
    _created = true;
    OnPanelCreated();
}

void BattlePassPanelBase::OnDestroy() { OnPanelDestroyed(); }

void BattlePassPanelBase::OnPanelCreated() {
    SetupButtons();
    InitializeUI();
    SetupRedDot();
}

// Stops the background tasks before the rows and connections go, so none of them wakes to a half
// removed panel. The show source is not renewed here, unlike in HidePanel, because no further show
// follows.
void BattlePassPanelBase::OnPanelDestroyed() {
    StopTimeUpdateLoop();
    _showCancellation->Cancel();
    CleanupBattlePassItems();
    UnsubscribeFromEvents();
    CleanupRedDot();
}

void BattlePassPanelBase::BindButton(const engine::Ref<engine::Button>& button,
                                     void (BattlePassPanelBase::*handler)()) {
    // Calling through the member pointer still honours overriding: if a handler is virtual, the
    // derived panel's version runs. The panel is the connection's owner, and an unset button is
    // skipped.
    if (button) button->onClick.Connect(this, [this, handler] { (this->*handler)(); });
}

void BattlePassPanelBase::SetupButtons() {
    BindButton(_unlockSecondTrackButton, &BattlePassPanelBase::OnUnlockSecondTrackClicked);
    BindButton(_unlockThirdTrackButton, &BattlePassPanelBase::OnUnlockThirdTrackClicked);
    BindButton(_claimAllRewardsButton, &BattlePassPanelBase::RunClaimAll);
}

// The button does not wait for the claim.
void BattlePassPanelBase::RunClaimAll() { OnClaimAllRewardsClicked().Forget(); }

// Sets the texts that do not depend on a record. The two costs are first values, and
// UpdateTrackUnlockStatus replaces them once a record is there.
void BattlePassPanelBase::InitializeUI() {
    if (_freeTrackTitleText) _freeTrackTitleText->SetText(LocalizationManager::GetLocalizedText("free_pass"));
    if (_paidTrackTitleText) _paidTrackTitleText->SetText(LocalizationManager::GetLocalizedText("paid_pass"));
    if (_premiumTrackTitleText)
        _premiumTrackTitleText->SetText(LocalizationManager::GetLocalizedText("premium_pass"));
    if (_secondTrackCostText) _secondTrackCostText->SetText(std::to_string(SecondTrackUnlockCost()));
    if (_thirdTrackCostText)
        _thirdTrackCostText->SetText(LocalizationManager::GetLocalizedText("ui_purchase"));
}

// ---------------------------------------------------------------- showing

void BattlePassPanelBase::ShowPanel() {
    // The panel can be asked to show before its Awake has run, so the buttons and texts are set up
    // here if they are not yet.
    EnsurePanelCreated();
    ShowBase();
}

void BattlePassPanelBase::ShowBase() {
    // Guards against connecting the signals again on each show. Without a manager the method
    // leaves before the flag is set and the node is shown, so the next show tries again. HidePanel
    // keeps the flag and the connections; CleanupPanel drops both.
    if (!_isInitialized) {
        _battlePassManager = Managers::Find<BattlePassManager>();
        if (!_battlePassManager) return;
        SubscribeToEvents();
        _isInitialized = true;
    }
    GetNode()->SetActive(true);
    UpdateBattlePassDisplay();
    // The redraw refreshes the badge only when there is a record. This call covers the case where
    // it returned early.
    UpdateRedDotStatus();
    StartTimeUpdateLoop();
}

// Cancelling ends the tasks that wait on the show token, and renewing gives the next show a token
// that is not already cancelled. The rows and the signal connections stay.
void BattlePassPanelBase::HidePanel() {
    _showCancellation->Cancel();
    _showCancellation.Renew();
    StopTimeUpdateLoop();
    GetNode()->SetActive(false);
}

// Goes further than HidePanel: it also removes the rows and disconnects, and it clears the flag so
// that the next show looks up the manager and connects again. It does not hide the node.
void BattlePassPanelBase::CleanupPanel() {
    _showCancellation->Cancel();
    _showCancellation.Renew();
    UnsubscribeFromEvents();
    StopTimeUpdateLoop();
    CleanupBattlePassItems();
    _isInitialized = false;
}

// Returns the manager's own record, not a copy, and null when no pass is chosen. The manager may
// replace that record when a season restarts, so fetch it again after a wait instead of keeping
// the pointer.
BattlePassProgressSaveData* BattlePassPanelBase::CurrentProgress() const {
    if (_currentBattlePassTypeID.empty() || !_battlePassManager) return nullptr;
    return _battlePassManager->GetBattlePassProgress(_currentBattlePassTypeID);
}

// ---------------------------------------------------------------- drawing

// Every redraw rebuilds the rows and scrolls again to the first level with something to claim.
void BattlePassPanelBase::UpdateBattlePassDisplay() {
    // Without a record nothing is redrawn and the rows already there remain.
    const BattlePassProgressSaveData* progress = CurrentProgress();
    if (!progress) return;
    UpdateBasicInfo(*progress);
    UpdateProgressInfo(*progress);
    UpdateTrackUnlockStatus(*progress);
    UpdateClaimAllButtonStatus(*progress);
    CreateBattlePassItems();
    // Has to follow the creation of the rows, because the scroll it starts looks for its target
    // among them at the end of the frame.
    CheckAvailableBattlePassItem();
    UpdateRedDotStatus();
}

void BattlePassPanelBase::UpdateBasicInfo(const BattlePassProgressSaveData&) {
    if (_battlePassTitleText) _battlePassTitleText->SetText(GetBattlePassTitle());
    UpdateRemainingTime();
}

void BattlePassPanelBase::UpdateProgressInfo(const BattlePassProgressSaveData& progress) {
    if (_currentLevelText) _currentLevelText->SetText(engine::Compose("{0}", progress.currentLevel));
    if (_currentXPText) _currentXPText->SetText(std::to_string(progress.currentXP));
    UpdateLevelProgress(progress);
    UpdateOverallProgress(progress);
}

// An unlocked track keeps its button in view but no longer lets it be pressed, and its cost text
// changes to the unlocked word.
void BattlePassPanelBase::UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) {
    if (_unlockSecondTrackButton) {
        _unlockSecondTrackButton->GetNode()->SetActive(true);
        _unlockSecondTrackButton->SetInteractable(!progress.isSecondTrackUnlocked);
    }
    if (_unlockThirdTrackButton) {
        _unlockThirdTrackButton->GetNode()->SetActive(true);
        _unlockThirdTrackButton->SetInteractable(!progress.isThirdTrackUnlocked);
    }
    if (_secondTrackCostText)
        _secondTrackCostText->SetText(progress.isSecondTrackUnlocked
                                          ? LocalizationManager::GetLocalizedText("ui_unlocked")
                                          : std::to_string(SecondTrackUnlockCost()));
    // Writes the general purchase word and not a price. ShowGemAndStoreTrackCosts writes to the
    // same text, so a panel that wants the store price must call it after this.
    if (_thirdTrackCostText)
        _thirdTrackCostText->SetText(LocalizationManager::GetLocalizedText(
            progress.isThirdTrackUnlocked ? "ui_unlocked" : "ui_purchase"));
}

// The button stays visible even with nothing to claim; a tap then answers with a toast.
void BattlePassPanelBase::UpdateClaimAllButtonStatus(const BattlePassProgressSaveData&) {
    if (_claimAllRewardsButton) _claimAllRewardsButton->GetNode()->SetActive(true);
}

void BattlePassPanelBase::UpdateRemainingTime() {
    if (!_remainingTimeText || _currentBattlePassTypeID.empty()) return;
    ShowPassRemainingTime(*_remainingTimeText, _battlePassManager.Get(), _currentBattlePassTypeID);
}

// Without a manager or a chosen pass the answer is 0, which the countdown reads as a season that
// is over, so the loop ends instead of running on for nothing.
int64_t BattlePassPanelBase::GetRemainingTimeForExpiry() {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) return 0;
    return _battlePassManager->GetBattlePassRemainingTime(_currentBattlePassTypeID);
}

void BattlePassPanelBase::CleanupBattlePassItems() {
    // Hidden at once: the list lays out without them before they go at the frame's end.
    for (const auto& item : _battlePassItems)
        if (item) {
            item->GetNode()->SetActive(false);
            item->GetNode()->Destroy();
        }
    _battlePassItems.clear();
}

// ---------------------------------------------------------------- the season's end

void BattlePassPanelBase::StartTimeUpdateLoop() {
    // Ends the earlier loop first, so that showing the panel twice does not leave two countdowns
    // running. The token is taken after the renewal and is therefore a fresh one.
    StopTimeUpdateLoop();
    TimeUpdateLoopAsync(_timeUpdateCancellation->Token()).Forget();
}

void BattlePassPanelBase::StopTimeUpdateLoop() {
    // The old loop keeps the cancelled token it was given. Renewing affects only loops started
    // later.
    _timeUpdateCancellation->Cancel();
    _timeUpdateCancellation.Renew();
}

// A stop or any failure ends the loop quietly.
engine::Task<> BattlePassPanelBase::TimeUpdateLoopAsync(engine::CancelToken token) {
    try {
        while (!token.IsCancelled()) {
            UpdateRemainingTime();
            // The text is written before this test, so the last step still draws the end state.
            // The claim of the leftovers then runs once and the loop is finished.
            if (GetRemainingTimeForExpiry() < 1) {
                co_await HandleBattlePassExpired();
                co_return;  // a later show starts a new loop
            }
            co_await engine::DelayMs(kCountdownStepMs, token);
        }
    } catch (const std::exception& error) {
        engine::Log::Debug("the pass countdown ended: {}", error.what());
    }
}

engine::Task<> BattlePassPanelBase::WaitUntilSeasonOverAsync() {
    // The wait works on its own copies of the manager reference and the id. It keeps watching the
    // pass it began with, even if the panel switches to another one.
    engine::Ref<BattlePassManager> passes = _battlePassManager;
    const std::string id = _currentBattlePassTypeID;
    co_await engine::Until(
        [passes, id] {
            // The record is fetched on each check, since it can be replaced during the wait. A
            // missing record counts as over, so the wait cannot hang on a pass that is gone.
            const BattlePassProgressSaveData* progress = passes ? passes->GetBattlePassProgress(id) : nullptr;
            return !progress || passes->IsBattlePassExpired(*progress);
        },
        ShowToken());
}

// Reached from the countdown and from the manager's expiry signal. The redraw comes after the
// claim so that it shows the record as the claim left it.
engine::Task<> BattlePassPanelBase::HandleBattlePassExpired() {
    co_await ClaimAllAvailableRewards();
    UpdateBattlePassDisplay();
}

// The leftovers go through the batch, which refuses a season that is over: a claim made here
// before the end is the one that counts.
engine::Task<> BattlePassPanelBase::ClaimAllAvailableRewards() {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) co_return;
    std::shared_ptr<BattlePassRewardClaimResult> result =
        _battlePassManager->ClaimAllRewardsInBatch(_currentBattlePassTypeID);
    if (result && result->HasRewards())
        ShowClaimPopup(*result, LocalizationManager::GetLocalizedText("level_battlepass_expired"),
                       LocalizationManager::GetLocalizedText("battlepass_expired_reward_desc"));
    // Holds the caller back for one frame, so the redraw in HandleBattlePassExpired does not fall
    // in the same frame as the claim and its popup.
    co_await engine::NextFrame();
}

// ---------------------------------------------------------------- the manager's events

void BattlePassPanelBase::SubscribeToEvents() {
    // The signals belong to the manager class and carry news of each pass, not just the one on
    // screen. That is why the handlers compare the id first, and why the panel has to disconnect
    // before it goes.
    if (!_battlePassManager) return;
    BattlePassManager::OnXPChanged().Connect(this, &BattlePassPanelBase::OnBattlePassXPChanged);
    BattlePassManager::OnLevelUp().Connect(this, &BattlePassPanelBase::OnBattlePassLevelUp);
    BattlePassManager::OnRewardClaimed().Connect(this, &BattlePassPanelBase::OnBattlePassRewardClaimed);
    BattlePassManager::OnBattlePassExpired().Connect(this, &BattlePassPanelBase::OnBattlePassExpired);
}

// Removes the connections by owner and needs no manager instance, so it also works when the
// manager is no longer there.
void BattlePassPanelBase::UnsubscribeFromEvents() {
    BattlePassManager::OnXPChanged().DisconnectOwner(this);
    BattlePassManager::OnLevelUp().DisconnectOwner(this);
    BattlePassManager::OnRewardClaimed().DisconnectOwner(this);
    BattlePassManager::OnBattlePassExpired().DisconnectOwner(this);
}

void BattlePassPanelBase::OnBattlePassXPChanged(const std::string& passTypeId, int32_t, int32_t) {
    if (passTypeId == _currentBattlePassTypeID) UpdateBattlePassDisplay();
}

void BattlePassPanelBase::OnBattlePassLevelUp(const std::string& passTypeId, int32_t) {
    if (passTypeId == _currentBattlePassTypeID) UpdateBattlePassDisplay();
}

// The badge is refreshed a second time on purpose of order: the redraw skips it when the pass has
// no record.
void BattlePassPanelBase::OnBattlePassRewardClaimed(const std::string& passTypeId, int32_t, int32_t) {
    if (passTypeId != _currentBattlePassTypeID) return;
    UpdateBattlePassDisplay();
    UpdateRedDotStatus();
}

void BattlePassPanelBase::OnBattlePassExpired(const std::string& passTypeId) {
    if (passTypeId == _currentBattlePassTypeID) HandleBattlePassExpired().Forget();
}

// ---------------------------------------------------------------- buttons

// No confirmation: one tap spends the gems; the wallet opens the gem shop when they are short.
void BattlePassPanelBase::OnUnlockSecondTrackClicked() {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) return;
    // Tracks count from 0, so 1 is the second track. A refused unlock changes nothing on the
    // panel. After a success the redraw comes first, so OnTrackUnlocked runs with the new state
    // already drawn.
    if (!_battlePassManager->UnlockBattlePassTrack(_currentBattlePassTypeID, 1, SecondTrackUnlockCost()))
        return;
    UpdateBattlePassDisplay();
    OnTrackUnlocked(1);
}

engine::Task<> BattlePassPanelBase::OnClaimAllRewardsClicked() {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) co_return;
    PlayClick();
    // Each claimed slot redraws the panel on the manager's event; nothing here touches a row after.
    std::shared_ptr<BattlePassRewardClaimResult> result =
        _battlePassManager->ClaimAllRewardsInBatch(_currentBattlePassTypeID);
    // Drawn again even when nothing was claimed, because in that case no claim signal has caused a
    // redraw.
    UpdateBattlePassDisplay();
    if (result && result->HasRewards() && UIManager::Find())
        ShowClaimPopup(*result, LocalizationManager::GetLocalizedText("battlepass_reward_title"),
                       LocalizationManager::GetLocalizedTextFormat(
                           "battlepass_all_rewards_claimed", static_cast<int64_t>(RewardCount(*result))));
    else
        ShowToast("no_claimable_rewards");
    co_await engine::NextFrame();
}

// Picks the two or three largest units that matter. Two days, 5 hours and 10 minutes use the full
// format with 2, 5, 10; 5 hours and 7 minutes use the hours format with 5, 7; 90 seconds use the
// minutes format with 1, 30. Zero or less gives the expired word.
std::string BattlePassPanelBase::SeasonRemainingText(engine::TimeSpan left) {
    constexpr std::string_view kTable = "LocalizationTables";
    if (left.Ticks() <= 0) return LocalizationManager::GetLocalizedText("ui_expired");
    const int64_t days = left.Ticks() / engine::TimeSpan::kTicksPerDay;
    if (days >= 1)
        return engine::Compose(LocalizationManager::GetLocalizedText(kTable, "remaining_time_format_full"),
                               days, left.Hours(), left.Minutes());
    if (left.Hours() >= 1)
        return engine::Compose(LocalizationManager::GetLocalizedText(kTable, "remaining_time_format_hours"),
                               left.Hours(), left.Minutes());
    return engine::Compose(LocalizationManager::GetLocalizedText(kTable, "remaining_time_format_minutes"),
                           left.Minutes(), left.Seconds());
}

// The component must sit on the template's root, since children are not searched; otherwise the
// node is destroyed and the result is null. The new item is not put in _battlePassItems here. The
// caller has to do that, or neither the cleanup nor the scroll will find it.
BattlePassItemComponent* BattlePassPanelBase::NewLevelItem(int32_t level) {
    engine::Node* node =
        engine::TemplateLibrary::Main().Instantiate(_battlePassItemTemplate, _battlePassScrollContent.Get());
    auto* item = node ? node->GetComponent<BattlePassItemComponent>() : nullptr;
    if (!item) {
        if (node) node->Destroy();
        return nullptr;
    }
    node->SetName(engine::Compose("Level_{0}", level));
    return item;
}

// The second track is priced in gems, the third by the store. The store price replaces the third
// text only when it is usable; otherwise the text already there stays.
void BattlePassPanelBase::ShowGemAndStoreTrackCosts(const BattlePassProgressSaveData& progress,
                                                    int32_t gems) {
    constexpr std::string_view kGemPriceFormat = "<sprite name=Gem> {0}";
    if (_secondTrackCostText)
        _secondTrackCostText->SetText(progress.isSecondTrackUnlocked
                                          ? LocalizationManager::GetLocalizedText("ui_unlocked")
                                          : engine::Compose(kGemPriceFormat, gems));
    if (_thirdTrackCostText && !progress.isThirdTrackUnlocked) {
        const std::string price = StoreTrackCostText(false, 2);
        // StoreTrackCostText returns finished text and not a key, so the unavailable case is
        // recognised by comparing with that key's text in the current language.
        if (price != UIText::Get(kPriceUnavailableKey) && !price.empty()) _thirdTrackCostText->SetText(price);
    }
}

void BattlePassPanelBase::ShowToast(const std::string& key) {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key), 0, ToastType::Default);
}

std::optional<std::string> BattlePassPanelBase::GetBattlePassProductId(const std::string& passTypeId,
                                                                       int32_t trackIndex) {
    return PassProductIds::ForPanel(passTypeId, trackIndex);
}

// Tries the unlocked word, then the store's price. A store that is not ready or a track without a
// product id falls back to the general purchase word, so the text is still sensible while the
// store starts.
std::string BattlePassPanelBase::StoreTrackCostText(bool unlocked, int32_t trackIndex) const {
    if (unlocked) return LocalizationManager::GetLocalizedText("ui_unlocked");
    auto store = Managers::Find<IAPManager>();
    if (store && store->IsStoreInitialized())
        if (std::optional<std::string> product =
                GetBattlePassProductId(_currentBattlePassTypeID, trackIndex)) {
            // The store's "N/A" for a product it does not offer reads to a player as the shop's
            // "Unavailable".
            const std::string price = store->GetProductPrice(*product);
            return price == kStoreHasNoPrice ? UIText::Get(kPriceUnavailableKey) : price;
        }
    return LocalizationManager::GetLocalizedText("ui_purchase");
}

// The store flow opens the track itself; every answer ends the store's waiting popup.
void BattlePassPanelBase::PurchaseTrack(int32_t trackIndex, std::string successToastKey,
                                        bool callTrackUnlocked) {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) return;
    auto store = Managers::Find<IAPManager>();
    // Each precondition that can fail for the player has a toast of its own. Only a missing
    // manager or pass id returns silently.
    if (!store || !store->IsStoreInitialized()) return ShowToast("iap_error_not_initialized");
    const std::optional<std::string> product = GetBattlePassProductId(_currentBattlePassTypeID, trackIndex);
    if (!product) return ShowToast("iap_error_product_not_found");
    // The store may answer long after the tap, when the panel is already destroyed. The reference
    // can be tested for that, where a plain this could not, and the key is captured by value
    // because the arguments are gone by then.
    engine::Ref<BattlePassPanelBase> self(this);
    store->PurchaseProduct(
        *product, [self, trackIndex, successToastKey, callTrackUnlocked](bool success, const std::string&) {
            // Comes before the checks, so the waiting popup also closes when the purchase failed
            // or the panel no longer exists.
            ServerLoadingPopupUI::Hide();
            if (!success || !self) return;
            // Lets the caller leave out the follow-up step. Here it runs before the redraw, the
            // reverse of the gem unlock.
            if (callTrackUnlocked) self->OnTrackUnlocked(trackIndex);
            self->UpdateBattlePassDisplay();
            ShowToast(successToastKey);
        });
}

// ---------------------------------------------------------------- the list's scroll

void BattlePassPanelBase::CheckAvailableBattlePassItem() {
    if (!_battlePassManager) return;
    const int32_t target = _battlePassManager->GetAvailableRewardLevel(_currentBattlePassTypeID);
    // The value -1 means no level has a reward waiting, and the list stays where it is.
    if (target != -1) ScrollAfterLayoutRebuildAsync(target).Forget();
}

// Brings the row's top to the viewport's top, or as near as the list allows. A failure ends it.
engine::Task<> BattlePassPanelBase::ScrollAfterLayoutRebuildAsync(int32_t targetLevel) {
    if (!_battlePassScrollRect || !_battlePassScrollContent) co_return;
    try {
        // The rows have only just been created and the old ones leave at the end of the frame, so
        // measuring earlier would use wrong positions.
        co_await engine::EndOfFrame();
        // The panel may have been destroyed during the wait, so the references are tested again
        // before use.
        if (!_battlePassScrollRect || !_battlePassScrollContent) co_return;
        // Looked up after the wait, since another redraw in the same frame may have replaced the
        // rows. If the level is no longer listed, the scroll is dropped.
        auto found =
            std::find_if(_battlePassItems.begin(), _battlePassItems.end(),
                         [targetLevel](const auto& item) { return item && item->Level() == targetLevel; });
        if (found == _battlePassItems.end()) co_return;
        auto* row = (*found)->GetNode()->GetComponent<engine::RectTransform>();
        auto* content = _battlePassScrollContent->GetComponent<engine::RectTransform>();
        engine::ScrollView* scroll = _battlePassScrollRect.Get();
        if (!row || !content || !scroll->viewport) co_return;
        // Forces the layout now, because the sizes and rectangles read below would otherwise be
        // those from before the new rows.
        engine::UiLayout::RebuildNow(_battlePassScrollContent.Get());
        const float scrollable = content->Size().y - scroll->viewport->Size().y;
        // A list that fits in the viewport goes to the top, which is position 1. Returning here
        // also keeps the division by scrollable below away from zero.
        if (scrollable <= 0) {
            scroll->SetNormalizedPosition(1, 1);
            co_return;
        }
        // World rectangles share the canvas's scale; the ratio brings them back to content units.
        const engine::Rect contentRect = content->WorldRect(), rowRect = row->WorldRect();
        // A content rectangle without height would divide by zero, so the ratio falls back to 1.
        const float unit = contentRect.h > 0 ? content->Size().y / contentRect.h : 1;
        // Distance from the content's top to the row's top, y being the lower edge. With a content
        // of 2000 units, a viewport of 800 and a world height of 1000, scrollable is 1200 and unit
        // is 2. A row top 150 below the content top gives 300, so the target is 1 - 300 / 1200 =
        // 0.75. A distance of 1500 is cut to 1200 and ends at 0, the bottom.
        const float offset =
            std::clamp((contentRect.y + contentRect.h - (rowRect.y + rowRect.h)) * unit, 0.0f, scrollable);
        engine::Tweens::To<float>(
            scroll, [scroll] { return scroll->NormalizedPosition().y; },
            [scroll](const float& value) { scroll->SetNormalizedPosition(1, value); },
            1 - offset / scrollable, kScrollSeconds)
            ->SetEase(engine::Ease::OutQuad);
    } catch (const std::exception& error) {
        engine::Log::Debug("the pass list's scroll ended: {}", error.what());
    }
}

// ---------------------------------------------------------------- the claim-all badge

void BattlePassPanelBase::SetupRedDot() {
    if (_claimAllRewardsButton)
        _claimAllRewardsRedDot = RedDotComponent::GetOrAdd(_claimAllRewardsButton->GetNode());
}

void BattlePassPanelBase::UpdateRedDotStatus() {
    // Needs the badge, the badge service and a chosen pass. The node id is set before the refresh,
    // so that the badge already listens to the node of the pass being checked.
    if (!_claimAllRewardsRedDot || !PassBadges() || _currentBattlePassTypeID.empty()) return;
    const std::string node = GetRedDotNodeID();
    if (node.empty()) return;
    _claimAllRewardsRedDot->SetNodeID(node);
    UpdateRedDotStatusInternal();
}

// Gives the badge node for four passes. For another id the empty answer makes UpdateRedDotStatus
// stop without touching the badge.
std::string BattlePassPanelBase::GetRedDotNodeID() {
    if (_currentBattlePassTypeID == PassIds::Level) return "Lobby.BattlePass.Level";
    if (_currentBattlePassTypeID == PassIds::Daily) return "Lobby.BattlePass.Daily";
    if (_currentBattlePassTypeID == PassIds::Horde) return "Lobby.BattlePass.Horde";
    if (_currentBattlePassTypeID == PassIds::Skin) return "Lobby.BattlePass.Skin";
    return "";
}

BattlePassBadges* BattlePassPanelBase::PassBadges() { return FeatureBadges::Find<BattlePassBadges>(); }

// Asks the badge service to check the current pass again. A pass added to GetRedDotNodeID needs
// its check here too, or its node is shown but not refreshed from this panel.
void BattlePassPanelBase::UpdateRedDotStatusInternal() {
    BattlePassBadges* badges = PassBadges();
    if (!badges) return;
    if (_currentBattlePassTypeID == PassIds::Level) badges->CheckLevelBattlePassRewardAvailability();
    if (_currentBattlePassTypeID == PassIds::Daily) badges->CheckDailyBattlePassRewardAvailability();
    if (_currentBattlePassTypeID == PassIds::Horde) badges->CheckHordeBattlePassRewardAvailability();
    if (_currentBattlePassTypeID == PassIds::Skin) badges->CheckSkinBattlePassRewardAvailability();
}

// Only takes the badge out of its manager's list; the component itself stays on the button.
void BattlePassPanelBase::CleanupRedDot() {
    if (_claimAllRewardsRedDot) _claimAllRewardsRedDot->UnregisterFromManager();
}

}  // namespace cb
