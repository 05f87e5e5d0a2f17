/*
 * Draws one pass as a popup screen, picked by its type id, and rereads the pass manager's progress
 * record at each redraw instead of keeping a copy. Opening takes the id and the manager, connects
 * the manager's events, draws, then starts the countdown loop; closing cancels, disconnects and
 * removes the rows. Events about the shown pass lead back to a full redraw, except expiry, which,
 * like the countdown reaching 0, claims what is left and closes the screen. The claim button and
 * the season's end share one claiming loop, and differ in what they tell the player afterwards.
 */
#include "meta/passes/screens/battle_pass_ui.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/battle_pass_reward_claim_result.h"
#include "meta/passes/pass_product_ids.h"
#include "meta/passes/screens/battle_pass_item_component.h"
#include "meta/passes/screens/pass_time_text.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// Opened by name through ScreenRegistry, so a renamed popup has to be changed here too; the
// compiler does not check it.
constexpr std::string_view kItemDetailPopup = "ItemDetailPopupUI";

void PlayClick() { AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1); }

// Takes a localization key, not finished text.
void Toast(const std::string& key) {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key), 0, ToastType::Default);
}

// Display only: callers have already claimed what `result` holds, so a missing UIManager or popup
// skips the message and not the claim.
void ShowClaimPopup(const BattlePassRewardClaimResult& result, std::string title, std::string description) {
    auto ui = UIManager::Find();
    RewardClaimPopupUI* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (popup)
        popup->ShowAlreadyClaimedRewards(result.CurrencyRewards, result.GeneratedChips,
                                         result.GeneratedEquipments, std::move(title), std::move(description),
                                         nullptr);
}

}  // namespace

// ---------------------------------------------------------------- life

void BattlePassUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    SetupButtons();
    InitializeUI();
}

// Repeats the clean-up of Closed for a screen destroyed while open. After a normal close it finds
// an empty row list and no connections, and does no harm. The open token is cancelled without a
// renewal, as no opening follows.
void BattlePassUI::OnDestroy() {
    StopTimeUpdateLoop();
    _openCancellation->Cancel();
    CleanupBattlePassItems();
    UnsubscribeFromEvents();
}

// Buttons absent from a layout are skipped. The call through the member pointer still dispatches
// virtually, so a virtual handler runs in its subclass version.
void BattlePassUI::BindButton(const engine::Ref<engine::Button>& button, void (BattlePassUI::*handler)()) {
    if (button) button->onClick.Connect(this, [this, handler] { (this->*handler)(); });
}

void BattlePassUI::SetupButtons() {
    BindButton(_closeButton, &BattlePassUI::CloseUI);
    BindButton(_unlockSecondTrackButton, &BattlePassUI::OnUnlockSecondTrackClicked);
    BindButton(_unlockThirdTrackButton, &BattlePassUI::OnUnlockThirdTrackClicked);
    // The claim-all handler proper returns a Task, which does not fit BindButton's `void` handler
    // type; RunClaimAll does.
    BindButton(_claimAllRewardsButton, &BattlePassUI::RunClaimAll);
}

void BattlePassUI::InitializeUI() {
    if (_freeTrackTitleText) _freeTrackTitleText->SetText(LocalizationManager::GetLocalizedText("free_pass"));
    if (_paidTrackTitleText) _paidTrackTitleText->SetText(LocalizationManager::GetLocalizedText("paid_pass"));
    if (_premiumTrackTitleText)
        _premiumTrackTitleText->SetText(LocalizationManager::GetLocalizedText("premium_pass"));
}

void BattlePassUI::Opened(const UIParams& params) { OpenBase(params); }

// The open proper, which the subclasses run at the end of their own opening sequence.
void BattlePassUI::OpenBase(const UIParams& params) {
    UIBase::Opened(params);
    // The id is an optional first parameter. Without it the screen keeps the id it already had,
    // for instance from ShowBattlePass.
    if (const std::string* id = params.Get<std::string>(0)) _currentBattlePassTypeID = *id;
    _battlePassManager = Managers::Find<BattlePassManager>();
    // Leaves before anything is connected or started, so no event handler or countdown runs
    // without a manager.
    if (!_battlePassManager) return CloseUI();
    if (_popupContainer) _popupContainer->SetActive(true);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 1;
    SubscribeToEvents();
    UpdateBattlePassDisplay();
    // Started last: the loop's first turn may find the season already over and go straight on to
    // claiming and closing, which needs the id and manager set above.
    StartTimeUpdateLoop();
}

void BattlePassUI::Closed(const UIParams& params) {
    // Cancelling stops waits that hold this opening's token; renewing gives the next opening a
    // live one. Without the renewal, a reopened screen's waits would begin already cancelled.
    _openCancellation->Cancel();
    _openCancellation.Renew();
    CleanupBattlePassItems();
    UnsubscribeFromEvents();
    StopTimeUpdateLoop();
    UIBase::Closed(params);
}

void BattlePassUI::CloseUI() {
    PlayClick();
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// Null without an id or a manager, or when the manager returns no record, so callers test it.
// Fetch it again after anything that may change the pass instead of holding on to the pointer.
BattlePassProgressSaveData* BattlePassUI::CurrentProgress() const {
    if (_currentBattlePassTypeID.empty() || !_battlePassManager) return nullptr;
    return _battlePassManager->GetBattlePassProgress(_currentBattlePassTypeID);
}

// ---------------------------------------------------------------- drawing

void BattlePassUI::ShowBattlePass(const std::string& passTypeId) {
    // No new subscription or loop is needed for another pass: the event handlers and the countdown
    // read the current id each time they run.
    _currentBattlePassTypeID = passTypeId;
    UpdateBattlePassDisplay();
}

void BattlePassUI::UpdateBattlePassDisplay() {
    const BattlePassProgressSaveData* progress = CurrentProgress();
    // Without a record the texts and rows of the last drawing stay as they are.
    if (!progress) return;
    UpdateBasicInfo(*progress);
    UpdateProgressInfo(*progress);
    UpdateTrackUnlockStatus(*progress);
    UpdateClaimAllButtonStatus(*progress);
    CreateBattlePassItems();
}

void BattlePassUI::UpdateBasicInfo(const BattlePassProgressSaveData&) {
    if (_battlePassTitleText) _battlePassTitleText->SetText(GetBattlePassTitle());
    UpdateRemainingTime();
}

void BattlePassUI::UpdateProgressInfo(const BattlePassProgressSaveData& progress) {
    if (_currentLevelText)
        _currentLevelText->SetText(
            LocalizationManager::GetLocalizedTextFormat("level_format", progress.currentLevel));
    if (_currentXPText) _currentXPText->SetText(std::to_string(progress.currentXP));
    UpdateLevelProgress(progress);
    UpdateOverallProgress(progress);
}

// Both paid tracks show their store price once the store is ready.
void BattlePassUI::UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) {
    auto store = Managers::Find<IAPManager>();
    // The price needs a ready store and a known product id; if either is missing the label falls
    // through to "ui_purchase". A locked track 1 with the store still loading therefore reads
    // "ui_purchase", and gets its price at a redraw after the store is ready.
    auto label = [&](bool unlocked, int32_t track) {
        if (unlocked) return LocalizationManager::GetLocalizedText("ui_unlocked");
        if (store && store->IsStoreInitialized())
            if (std::optional<std::string> product = GetBattlePassProductId(_currentBattlePassTypeID, track))
                return store->GetProductPrice(*product);
        return LocalizationManager::GetLocalizedText("ui_purchase");
    };
    if (_unlockSecondTrackButton) {
        _unlockSecondTrackButton->GetNode()->SetActive(true);
        // An opened track keeps its button in view but takes no more clicks, which keeps it from
        // being bought again from here.
        _unlockSecondTrackButton->SetInteractable(!progress.isSecondTrackUnlocked);
    }
    if (_secondTrackCostText) _secondTrackCostText->SetText(label(progress.isSecondTrackUnlocked, 1));
    if (_unlockThirdTrackButton) {
        _unlockThirdTrackButton->GetNode()->SetActive(true);
        _unlockThirdTrackButton->SetInteractable(!progress.isThirdTrackUnlocked);
    }
    if (_thirdTrackCostText) _thirdTrackCostText->SetText(label(progress.isThirdTrackUnlocked, 2));
}

void BattlePassUI::UpdateClaimAllButtonStatus(const BattlePassProgressSaveData&) {
    // Shown even with nothing to claim; a click then answers with the "no_claimable_rewards"
    // toast.
    if (_claimAllRewardsButton) _claimAllRewardsButton->GetNode()->SetActive(true);
}

void BattlePassUI::UpdateRemainingTime() {
    if (!_remainingTimeText || _currentBattlePassTypeID.empty()) return;
    ShowPassRemainingTime(*_remainingTimeText, _battlePassManager.Get(), _currentBattlePassTypeID);
}

void BattlePassUI::CleanupBattlePassItems() {
    // Hidden at once: the list lays out without them before they go at the frame's end.
    for (const auto& item : _battlePassItems)
        if (item) {
            item->GetNode()->SetActive(false);
            item->GetNode()->Destroy();
        }
    // Emptied now, though the nodes go later, so that new rows do not mix with the ones on their
    // way out.
    _battlePassItems.clear();
}

// Returns null without a list or template, or when the template lacks the item component; in that
// last case the stray node is destroyed so that it takes no place in the list. A row that is
// returned is also kept in `_battlePassItems`, and CleanupBattlePassItems removes it, not the
// caller.
BattlePassItemComponent* BattlePassUI::MakeRow(const std::string& name) {
    if (!_battlePassScrollContent || _battlePassItemTemplate.empty()) return nullptr;
    engine::Node* node =
        engine::TemplateLibrary::Main().Instantiate(_battlePassItemTemplate, _battlePassScrollContent.Get());
    auto* item = node ? node->GetComponent<BattlePassItemComponent>() : nullptr;
    if (!item) {
        if (node) node->Destroy();
        return nullptr;
    }
    node->SetName(name);
    item->OnRewardItemClicked.Connect(this, &BattlePassUI::ShowItemDetailPopup);
    _battlePassItems.emplace_back(item);
    return item;
}

void BattlePassUI::ShowItemDetailPopup(ECurrencyType type, int32_t amount) {
    if (UIManager::Find()) ScreenRegistry::ShowByName(kItemDetailPopup, UIParams{type, amount});
}

// Refreshes the existing rows in place, without rebuilding the list. Rows already waiting for
// destruction are passed over.
void BattlePassUI::UpdateItemsProgress() {
    const BattlePassProgressSaveData* progress = CurrentProgress();
    if (!progress) return;
    for (const auto& item : _battlePassItems)
        if (item && !item->GetNode()->IsDestroyPending()) item->UpdateProgress(progress);
}

// ---------------------------------------------------------------- the manager's events

void BattlePassUI::SubscribeToEvents() {
    if (!_battlePassManager) return;
    // Drops earlier connections first, so that opening twice without a close between does not run
    // each handler twice per event.
    UnsubscribeFromEvents();
    BattlePassManager::OnXPChanged().Connect(this, &BattlePassUI::OnBattlePassXPChanged);
    BattlePassManager::OnLevelUp().Connect(this, &BattlePassUI::OnBattlePassLevelUp);
    BattlePassManager::OnRewardClaimed().Connect(this, &BattlePassUI::OnBattlePassRewardClaimed);
    BattlePassManager::OnBattlePassExpired().Connect(this, &BattlePassUI::OnBattlePassExpired);
}

// The signals are reached through static functions and cleared by owner, so this works without a
// manager and when nothing was connected.
void BattlePassUI::UnsubscribeFromEvents() {
    BattlePassManager::OnXPChanged().DisconnectOwner(this);
    BattlePassManager::OnLevelUp().DisconnectOwner(this);
    BattlePassManager::OnRewardClaimed().DisconnectOwner(this);
    BattlePassManager::OnBattlePassExpired().DisconnectOwner(this);
}

// The signals serve every pass, hence the id test here and in the handlers below. The values sent
// along are ignored, since the redraw reads the manager's record.
void BattlePassUI::OnBattlePassXPChanged(const std::string& passTypeId, int32_t, int32_t) {
    if (passTypeId == _currentBattlePassTypeID) UpdateBattlePassDisplay();
}

void BattlePassUI::OnBattlePassLevelUp(const std::string& passTypeId, int32_t) {
    if (passTypeId == _currentBattlePassTypeID) UpdateBattlePassDisplay();
}

void BattlePassUI::OnBattlePassRewardClaimed(const std::string& passTypeId, int32_t, int32_t) {
    if (passTypeId == _currentBattlePassTypeID) UpdateBattlePassDisplay();
}

void BattlePassUI::OnBattlePassExpired(const std::string& passTypeId) {
    if (passTypeId == _currentBattlePassTypeID) HandleBattlePassExpired().Forget();
}

// ---------------------------------------------------------------- the season's end

void BattlePassUI::StartTimeUpdateLoop() {
    // Stopping first keeps a single loop running, and leaves a renewed source whose token the new
    // loop can use.
    StopTimeUpdateLoop();
    TimeUpdateLoopAsync(_timeUpdateCancellation->Token()).Forget();
}

void BattlePassUI::StopTimeUpdateLoop() {
    _timeUpdateCancellation->Cancel();
    _timeUpdateCancellation.Renew();
}

// Draws before it tests, so the final time is on screen when the season ends. A pass already at 0
// is handled in the first turn, without a delay.
engine::Task<> BattlePassUI::TimeUpdateLoopAsync(engine::CancelToken token) {
    try {
        while (!token.IsCancelled()) {
            UpdateRemainingTime();
            if (_battlePassManager && !_currentBattlePassTypeID.empty() &&
                _battlePassManager->GetBattlePassRemainingTime(_currentBattlePassTypeID) <= 0) {
                co_await HandleBattlePassExpired();
                // Leaves the loop for good: the time left would still be 0 at the next turn, and
                // the claim and close would run again.
                co_return;
            }
            co_await engine::DelayMs(kCountdownStepMs, token);
        }
    } catch (const std::exception& error) {
        // The task was started with Forget, so no caller receives its exceptions; one thrown by
        // the wait or the claim ends here, and the countdown stops.
        engine::Log::Debug("the pass screen's countdown ended: {}", error.what());
    }
}

engine::Task<> BattlePassUI::WaitUntilSeasonOverAsync() {
    // Copies of the manager reference and id keep the condition on the pass that was current at
    // the call, even if the screen switches to another during the wait.
    engine::Ref<BattlePassManager> passes = _battlePassManager;
    const std::string id = _currentBattlePassTypeID;
    co_await engine::Until(
        [passes, id] {
            const BattlePassProgressSaveData* progress = passes ? passes->GetBattlePassProgress(id) : nullptr;
            // A vanished record counts as over; otherwise the wait would last until the token is
            // cancelled.
            return !progress || passes->IsBattlePassExpired(*progress);
        },
        _openCancellation->Token());
}

// Reached from the countdown and from the manager's expiry event. Claiming comes before closing,
// while the id and manager are still in place.
engine::Task<> BattlePassUI::HandleBattlePassExpired() {
    co_await ClaimAllAvailableRewards();
    CloseUI();
}

// Tries tracks 0 to 2 of levels 1 up to and including the current one, and merges the results so
// that one popup can show them together. The return value counts claims that gave rewards, not
// single items: at level 3 nine pairs are tried, and if four give rewards it returns 4. At level 0
// nothing is tried.
int32_t BattlePassUI::ClaimLevelByLevel(BattlePassRewardClaimResult& merged) {
    const BattlePassProgressSaveData* progress = CurrentProgress();
    if (!progress) return 0;
    // Manager, id and level are taken before the first claim, so the loop keeps to one pass and
    // one range even if handlers set off by a claim redraw or switch the screen.
    engine::Ref<BattlePassManager> passes = _battlePassManager;
    const std::string id = _currentBattlePassTypeID;
    const int32_t currentLevel = progress->currentLevel;
    int32_t count = 0;
    for (int32_t level = 1; level <= currentLevel; ++level)
        for (int32_t track = 0; track < 3; ++track) {
            if (!passes || !passes->CanClaimReward(id, level, track)) continue;
            auto result = passes->ClaimBattlePassReward(id, level, track, true);
            if (!result || !result->HasRewards()) continue;
            merged.Merge(result.get());
            ++count;
        }
    return count;
}

engine::Task<> BattlePassUI::ClaimAllAvailableRewards() {
    if (!_battlePassManager || !CurrentProgress()) co_return;
    BattlePassRewardClaimResult merged;
    ClaimLevelByLevel(merged);
    // Unlike the button's path, an empty result stays silent here: the player did not ask for this
    // claim.
    if (merged.HasRewards())
        ShowClaimPopup(merged, LocalizationManager::GetLocalizedText("level_battlepass_expired"),
                       LocalizationManager::GetLocalizedText("battlepass_expired_reward_desc"));
    // Lets a frame go by after the popup is requested, before the caller closes this screen.
    co_await engine::NextFrame();
}

// ---------------------------------------------------------------- buttons

engine::Task<> BattlePassUI::OnClaimAllRewardsClicked() {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) co_return;
    PlayClick();
    if (!CurrentProgress()) co_return;
    BattlePassRewardClaimResult merged;
    const int32_t count = ClaimLevelByLevel(merged);
    // Redrawn before the popup opens, so that the screen behind it already reflects the claims.
    UpdateBattlePassDisplay();
    if (merged.HasRewards())
        ShowClaimPopup(merged, LocalizationManager::GetLocalizedText("battlepass_reward_title"),
                       LocalizationManager::GetLocalizedTextFormat("battlepass_all_rewards_claimed", count));
    else
        Toast("no_claimable_rewards");
    co_await engine::NextFrame();
}

// Track indexes start at 0, so the second track is 1 and the third is 2, as in the cost labels and
// the claiming loop.
void BattlePassUI::OnUnlockSecondTrackClicked() { PurchaseTrack(1); }
void BattlePassUI::OnUnlockThirdTrackClicked() { PurchaseTrack(2); }

// No confirmation of its own before the store's; every answer ends the store's waiting popup.
void BattlePassUI::PurchaseTrack(int32_t trackIndex) {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) return;
    PlayClick();
    auto store = Managers::Find<IAPManager>();
    // Both refusals, a store that is not ready and a track without a product, end in a toast
    // before any purchase begins.
    if (!store || !store->IsStoreInitialized()) return Toast("iap_error_not_initialized");
    const std::optional<std::string> product = GetBattlePassProductId(_currentBattlePassTypeID, trackIndex);
    if (!product) return Toast("iap_error_product_not_found");
    // The answer may arrive after the screen is gone, so the callback holds a Ref it can test
    // instead of a bare `this`.
    engine::Ref<BattlePassUI> self(this);
    store->PurchaseProduct(*product, [self](bool success, const std::string&) {
        // Comes before the tests, so a failed purchase or a vanished screen still takes the
        // waiting popup away.
        ServerLoadingPopupUI::Hide();
        if (!success || !self) return;
        self->UpdateBattlePassDisplay();
        Toast("toast_unlock");
    });
}

// An empty result means no product for that track: the cost label then falls back to "ui_purchase"
// and a click gets the not-found toast.
std::optional<std::string> BattlePassUI::GetBattlePassProductId(const std::string& passTypeId,
                                                                int32_t trackIndex) {
    return PassProductIds::ForScreen(passTypeId, trackIndex);
}

}  // namespace cb
