/*
 * Runs a pass panel from a table of levels: showing it first settles a season that has ended, then
 * loads and sorts the rows, builds the threshold map from them and hands over to the base to draw.
 * The bars, labels and reward rows all read that map or the row list, so both must be filled
 * before any drawing. Manager events for other passes are dropped by comparing type ids. Settling
 * suspends the coroutine, so the showing's token is checked before the panel is touched again.
 */
#include "meta/passes/screens/season_pass_panel.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/battle_pass_reward_claim_result.h"
#include "meta/passes/screens/battle_pass_item_component.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {
constexpr std::string_view kItemDetailPopup = "ItemDetailPopupUI";
constexpr std::string_view kMax = "MAX";
}  // namespace

// ---------------------------------------------------------------- showing

template <class Row>
void SeasonPassPanel<Row>::ShowPanel() {
    EnsurePanelCreated();
    HandleExpiredAndShowAsync(ShowToken()).Forget();
}

// Clears the flag so that the next showing asks the manager about an expired season again; while
// it stays set, repeated showings go straight to loading and drawing.
template <class Row>
void SeasonPassPanel<Row>::CleanupPanel() {
    BattlePassPanelBase::CleanupPanel();
    _hasHandledExpiredOnShow = false;
}

// A showing that ends after the host left the panel neither shows nor redraws it.
template <class Row>
engine::Task<> SeasonPassPanel<Row>::HandleExpiredAndShowAsync(engine::CancelToken token) {
    if (!_battlePassManager) _battlePassManager = Managers::Find<BattlePassManager>();
    if (!_battlePassManager) co_return;
    if (!_hasHandledExpiredOnShow) {
        // The coroutine calls through its own copy of the reference, so the call does not depend
        // on the member during the wait.
        engine::Ref<BattlePassManager> passes = _battlePassManager;
        std::shared_ptr<BattlePassRewardClaimResult> result =
            co_await passes->HandleExpiredBattlePassAndRestartAsync(_currentBattlePassTypeID);
        // Leaving here keeps _hasHandledExpiredOnShow false, so a showing that was cut short does
        // not use up the check and the next one repeats it.
        if (token.IsCancelled()) co_return;
        if (result && result->HasRewards() && ToastWhenShowingRestarts())
            ShowToast("battlepass_expired_reward_toast");
        _hasHandledExpiredOnShow = true;
    }
    // The order matters: the thresholds are computed from _rows, and the drawing reads both.
    LoadBattlePassData();
    CalculateCumulativeXPTable();
    ShowBase();
}

// The countdown reaches 0 within the season's last second: the restart waits for its end.
template <class Row>
engine::Task<> SeasonPassPanel<Row>::HandleBattlePassExpired() {
    if (!_battlePassManager) co_return;
    engine::Ref<BattlePassManager> passes = _battlePassManager;
    co_await WaitUntilSeasonOverAsync();
    std::shared_ptr<BattlePassRewardClaimResult> result =
        co_await passes->HandleExpiredBattlePassAndRestartAsync(_currentBattlePassTypeID);
    if (result && result->HasRewards() && ToastWhenExpiredWhileShown())
        ShowToast("battlepass_expired_reward_toast");
    // The redraw follows with or without rewards; the toast alone depends on them and on the hook,
    // which the daily panel turns on.
    UpdateBattlePassDisplay();
}

// ---------------------------------------------------------------- the table

template <class Row>
void SeasonPassPanel<Row>::LoadBattlePassData() {
    // The optional records that loading was done, not that it found anything: an empty table is
    // stored too and is not loaded again by later showings.
    if (_rows) return;
    std::vector<Row> rows = LoadTableRows();
    if (!rows.empty()) {
        // Rows of equal level keep their file order, so the later one in the file supplies the
        // threshold when the map is filled.
        engine::StableSortBy(rows, [](const Row& row) { return row.level; });
        _maxLevel = rows.back().level;
        for (const Row& row : rows) _maxLevel = std::max(_maxLevel, row.level);
    }
    _rows = std::move(rows);
}

// Takes the XP of a row as the season total at which its level starts, without adding rows up.
// Rows of 0, 100 and 250 for levels 1 to 3 therefore make level 2 run from 100 to 250. Levels
// below 1 are filed under 1 and negative XP becomes 0.
template <class Row>
void SeasonPassPanel<Row>::CalculateCumulativeXPTable() {
    _cumulativeXPTable.clear();
    if (!_rows) return;
    _cumulativeXPTable[0] = 0;
    for (const Row& row : *_rows)
        _cumulativeXPTable[std::max(row.level, 1)] = std::max(row.battlePassLevelXP, 0);
}

// Level 1 starts at 0 whatever its row says. With a last level of 3 at 250, asking for level 4
// also gives 250, while a level missing inside the table gives 0.
template <class Row>
int32_t SeasonPassPanel<Row>::GetCumulativeXP(int32_t level) const {
    if (level <= 1) return 0;
    if (auto found = _cumulativeXPTable.find(level); found != _cumulativeXPTable.end()) return found->second;
    if (level > _maxLevel) {
        auto last = _cumulativeXPTable.find(_maxLevel);
        return last == _cumulativeXPTable.end() ? 0 : last->second;
    }
    return 0;
}

// ---------------------------------------------------------------- drawing

template <class Row>
void SeasonPassPanel<Row>::UpdateLevelProgress(const BattlePassProgressSaveData& progress) {
    if (!_rows || _rows->empty()) return;
    const int32_t xp = progress.currentXP, level = progress.currentLevel;
    // On the last level both ends are the same threshold, so the bar is set full and the label to
    // "MAX" instead of measuring an empty range.
    const bool last = level >= _maxLevel;
    const int32_t lower = GetCumulativeXP(level);
    const int32_t upper = last ? lower : GetCumulativeXP(level + 1);
    // At least 1, which keeps the division below defined when two neighbouring thresholds are
    // equal. With thresholds of 100 and 250 and 160 XP on level 2, the span is 150, 90 XP remain
    // and the bar stands at 60/150 = 0.4.
    const int32_t span = std::max(upper - lower, 1);
    if (_nextLevelXPText)
        _nextLevelXPText->SetText(last ? std::string(kMax)
                                       : LocalizationManager::GetLocalizedTextFormat(
                                             "next_level_remaining", std::max(upper - xp, 0)));
    if (_currentLevelProgressSlider)
        _currentLevelProgressSlider->SetValue(
            last ? 1.0f
                 : std::clamp(static_cast<float>(std::max(xp - lower, 0)) / static_cast<float>(span), 0.0f,
                              1.0f));
    if (!_currentXPText) return;
    switch (LevelXpLabel()) {
        case XpLabel::None:
            break;
        // For the same numbers this writes "60/150"; XP below the level's threshold shows as 0
        // rather than as a negative number.
        case XpLabel::Clamped:
            _currentXPText->SetText(last ? std::string(kMax)
                                         : engine::Compose("{0}/{1}", std::max(xp - lower, 0), span));
            break;
        case XpLabel::Unclamped:
            _currentXPText->SetText(engine::Compose("{0}/{1}", xp - lower, span));
            break;
    }
}

// Measures the season's XP against the last level's threshold: 160 of 250 gives 0.64. A total of
// 0, as with an empty table, gives a full bar and avoids dividing by zero.
template <class Row>
void SeasonPassPanel<Row>::UpdateOverallProgress(const BattlePassProgressSaveData& progress) {
    if (!_overallProgressSlider || !_rows) return;
    const int32_t total = GetCumulativeXP(_maxLevel);
    _overallProgressSlider->SetValue(
        total >= 1
            ? std::clamp(static_cast<float>(progress.currentXP) / static_cast<float>(total), 0.0f, 1.0f)
            : 1.0f);
}

template <class Row>
void SeasonPassPanel<Row>::CreateBattlePassItems() {
    if (!_battlePassScrollContent || _battlePassItemTemplate.empty() || !_rows || !_battlePassManager) return;
    // Old rows go before new ones are made, otherwise a redraw would add a second set. The checks
    // above come first, so a call that lacks the template, table or manager leaves the existing
    // rows alone.
    CleanupBattlePassItems();
    const BattlePassProgressSaveData* progress = CurrentProgress();
    if (!progress) return;
    for (const Row& row : *_rows) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_battlePassItemTemplate,
                                                                         _battlePassScrollContent.Get());
        auto* item = node ? node->GetComponent<BattlePassItemComponent>() : nullptr;
        // A node without the row component cannot be filled, so it is destroyed rather than left
        // as a blank entry in the scroll content, and the remaining rows still get built.
        if (!item) {
            if (node) node->Destroy();
            continue;
        }
        node->SetName(engine::Compose("Level_{0}", row.level));
        item->SetupBattlePassItem(_currentBattlePassTypeID, row.level, row, progress);
        if (OpensItemDetail()) item->OnRewardItemClicked.Connect(this, &SeasonPassPanel::ShowItemDetailPopup);
        _battlePassItems.emplace_back(item);
    }
}

template <class Row>
void SeasonPassPanel<Row>::UpdateItemsProgress() {
    const BattlePassProgressSaveData* progress = CurrentProgress();
    if (!progress) return;
    // Updates the rows in place instead of rebuilding them. A row whose node is already queued for
    // destruction may still be in the list and is passed over.
    for (const auto& item : _battlePassItems)
        if (item && !item->GetNode()->IsDestroyPending()) item->UpdateProgress(progress);
}

template <class Row>
void SeasonPassPanel<Row>::ShowItemDetailPopup(ECurrencyType type, int32_t amount) {
    if (UIManager::Find()) ScreenRegistry::ShowByName(kItemDetailPopup, UIParams{type, amount});
}

// ---------------------------------------------------------------- tracks

template <class Row>
void SeasonPassPanel<Row>::UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) {
    if (_unlockSecondTrackButton) {
        _unlockSecondTrackButton->GetNode()->SetActive(true);
        _unlockSecondTrackButton->SetInteractable(!progress.isSecondTrackUnlocked);
    }
    if (_secondTrackCostText)
        _secondTrackCostText->SetText(StoreTrackCostText(progress.isSecondTrackUnlocked, 1));
    if (_unlockThirdTrackButton) {
        _unlockThirdTrackButton->GetNode()->SetActive(true);
        _unlockThirdTrackButton->SetInteractable(!progress.isThirdTrackUnlocked);
    }
    if (_thirdTrackCostText)
        _thirdTrackCostText->SetText(StoreTrackCostText(progress.isThirdTrackUnlocked, 2));
}

template <class Row>
void SeasonPassPanel<Row>::PlayTrackClick() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1);
}

// The checks come before the sound, so a tap that cannot start a purchase stays silent. The toast
// key and the unlock callback flag come from hooks, which lets a panel change them without
// replacing this method.
template <class Row>
void SeasonPassPanel<Row>::OnUnlockSecondTrackClicked() {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) return;
    PlayTrackClick();
    PurchaseTrack(1, PurchaseToastKey(), PurchaseCallsTrackUnlocked());
}

template <class Row>
void SeasonPassPanel<Row>::OnUnlockThirdTrackClicked() {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) return;
    PlayTrackClick();
    PurchaseTrack(2, PurchaseToastKey(), PurchaseCallsTrackUnlocked());
}

// ---------------------------------------------------------------- events of its own pass

template <class Row>
void SeasonPassPanel<Row>::OnBattlePassXPChanged(const std::string& passTypeId, int32_t xp, int32_t level) {
    if (passTypeId != _currentBattlePassTypeID) return;
    BattlePassPanelBase::OnBattlePassXPChanged(passTypeId, xp, level);
    UpdateItemsProgress();
}

template <class Row>
void SeasonPassPanel<Row>::OnBattlePassLevelUp(const std::string& passTypeId, int32_t level) {
    if (passTypeId == _currentBattlePassTypeID) BattlePassPanelBase::OnBattlePassLevelUp(passTypeId, level);
}

template <class Row>
void SeasonPassPanel<Row>::OnBattlePassRewardClaimed(const std::string& passTypeId, int32_t level,
                                                     int32_t trackIndex) {
    if (passTypeId == _currentBattlePassTypeID)
        BattlePassPanelBase::OnBattlePassRewardClaimed(passTypeId, level, trackIndex);
}

template <class Row>
void SeasonPassPanel<Row>::OnBattlePassExpired(const std::string& passTypeId) {
    if (passTypeId == _currentBattlePassTypeID) BattlePassPanelBase::OnBattlePassExpired(passTypeId);
}

// The member bodies are in this source file, so each row type used by a panel must be instantiated
// here; a new panel with another row type would fail to link without its own line.
template class SeasonPassPanel<MinionPassDataSO>;
template class SeasonPassPanel<SkinBattlePassSO>;
template class SeasonPassPanel<DailyBattlePassSO>;
template class SeasonPassPanel<HordeBattlePassSO>;

}  // namespace cb
