/*
 * Loads the level pass rows once, turns their XP increments into running sums and draws bars, rows
 * and track state from those sums and the saved progress. Showing the panel runs in a fixed order:
 * create, load, sum, then the base's own show. The free functions for thresholds, leftover claims
 * and bar drawing hold no panel state, which lets the stand-alone level screen use them too. The
 * event overrides drop events of other pass types before handing over to the base.
 */
#include "meta/passes/screens/level_battle_pass_panel.h"

#include <algorithm>

#include "core/data/static_tables.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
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
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(LevelBattlePassPanel);

namespace {
constexpr std::string_view kItemDetailPopup = "ItemDetailPopupUI";
constexpr std::string_view kMax = "MAX";

// The divisor is raised to at least 1 and the result held within 0 to 1, so an empty span cannot
// divide by zero: 30 of 150 gives 0.2, while 5 of 0 becomes 5/1 and is cut to 1.
float Ratio(int32_t part, int32_t whole) {
    return std::clamp(static_cast<float>(part) / static_cast<float>(std::max(whole, 1)), 0.0f, 1.0f);
}
}  // namespace

// ---------------------------------------------------------------- thresholds

void LevelPassThresholds::Build(const std::vector<LevelBattlePassSO>* rows, int32_t maxLevel) {
    // Clearing first lets the table be rebuilt on each show. With null rows it stays empty, and
    // every lookup then yields 0.
    _table.clear();
    _maxLevel = maxLevel;
    if (!rows) return;
    _table[0] = 0;
    int32_t sum = 0;
    // Sums run in the order of the vector, not by key, so the rows must already be sorted.
    // Increments of 100, 150 and 200 for internal levels 1 to 3 store 0:0, 1:100, 2:250 and 3:450.
    // If two rows share an internal level, the later sum replaces the earlier one.
    for (const LevelBattlePassSO& row : *rows) {
        sum += row.battlePassLevelXP;
        _table[row.internalLevel] = sum;
    }
}

// Gives the total XP at which a level is complete. With sums of 100, 250 and 450 and a top level
// of 3, level 2 gives 250 and level 7 gives 450. A level inside the range that has no row gives 0,
// not the sum of its neighbour.
int32_t LevelPassThresholds::At(int32_t internalLevel) const {
    // Callers ask for the level below the current one, so -1 arrives here when the current level
    // is 0.
    if (internalLevel <= 0) return 0;
    if (auto found = _table.find(internalLevel); found != _table.end()) return found->second;
    if (internalLevel > _maxLevel) {
        auto last = _table.find(_maxLevel);
        return last == _table.end() ? 0 : last->second;
    }
    return 0;
}

int32_t ClaimLevelPassLeftovers(BattlePassManager& passes, const std::string& passTypeId,
                                bool saveImmediately, BattlePassRewardClaimResult& merged) {
    const BattlePassProgressSaveData* progress = passes.GetBattlePassProgress(passTypeId);
    if (!progress) return 0;
    // Copied before any claim runs, so the loop's bound does not depend on the record while claims
    // are being made.
    const int32_t currentLevel = progress->currentLevel;
    int32_t count = 0;
    for (int32_t level = 1; level <= currentLevel; ++level)
        for (int32_t track : {0, 1}) {
            if (!passes.CanClaimReward(passTypeId, level, track)) continue;
            auto result = passes.ClaimBattlePassReward(passTypeId, level, track, saveImmediately);
            // A claim that fails or grants nothing is neither merged nor counted, which keeps the
            // count in step with what the popup lists.
            if (!result || !result->HasRewards()) continue;
            merged.Merge(result.get());
            ++count;
        }
    return count;
}

void ShowLevelPassLeftovers(const BattlePassRewardClaimResult& merged, int32_t count) {
    auto ui = UIManager::Find();
    // No popup opens when nothing was granted or there is no UI manager. The claims were made
    // before this call, so only the display is skipped.
    RewardClaimPopupUI* popup = merged.HasRewards() && ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    popup->ShowAlreadyClaimedRewards(
        merged.CurrencyRewards, merged.GeneratedChips, merged.GeneratedEquipments,
        LocalizationManager::GetLocalizedText("level_battlepass_expired"),
        LocalizationManager::GetLocalizedTextFormat("battlepass_expired_desc", count), nullptr);
}

// The current XP is a total over the whole pass, so the level's start is subtracted from it. With
// sums of 100 and 250 for levels 1 and 2, level 2 at 130 XP runs from 100 to 250: the bar shows
// 30/150 = 0.2 and the text gets 120 XP left. From the last level on, the text is the fixed word
// and the bar is full.
void DrawLevelPassProgress(const LevelPassThresholds& thresholds, int32_t maxLevel,
                           const BattlePassProgressSaveData& progress, engine::UiText* nextLevelText,
                           engine::Slider* levelBar) {
    const int32_t level = progress.currentLevel, xp = progress.currentXP;
    const bool last = level >= maxLevel;
    const int32_t start = thresholds.At(level - 1), end = thresholds.At(level);
    if (nextLevelText)
        nextLevelText->SetText(last ? std::string(kMax)
                                    : LocalizationManager::GetLocalizedTextFormat("next_level_xp", end - xp));
    if (levelBar) levelBar->SetValue(last ? 1.0f : Ratio(xp - start, end - start));
}

void DrawLevelPassOverall(const LevelPassThresholds& thresholds, int32_t maxLevel,
                          const BattlePassProgressSaveData& progress, engine::Slider* overallBar) {
    if (!overallBar) return;
    const int32_t total = thresholds.At(maxLevel);
    overallBar->SetValue(total >= 1 ? Ratio(progress.currentXP, total) : 1.0f);
}

// ---------------------------------------------------------------- the panel

void LevelBattlePassPanel::OnPanelCreated() {
    // The pass type is set after the base's creation step, so this value stands whatever the base
    // did with the field.
    BattlePassPanelBase::OnPanelCreated();
    _currentBattlePassTypeID = LEVEL_BATTLE_PASS_TYPE_ID;
}

void LevelBattlePassPanel::ShowPanel() {
    // The rows and sums must be ready before the base shows the panel: without rows the bar and
    // row overrides return early, and without sums each threshold reads 0.
    EnsurePanelCreated();
    LoadLevelBattlePassData();
    CalculateCumulativeXPTable();
    BattlePassPanelBase::ShowPanel();
}

void LevelBattlePassPanel::LoadLevelBattlePassData() {
    // The table is parsed once per panel. An empty result is stored as well, so a failed or empty
    // parse is not tried again on the next show.
    if (_levelBattlePassData) return;
    std::vector<LevelBattlePassSO> rows =
        BattlePassDataParser::ParseLevelBattlePassJson(StaticTables::PackedText(PassTablePaths::LevelJson));
    if (!rows.empty()) {
        // Sorting by player level fixes both the order of the list and the order in which
        // increments are summed. The internal levels come with the parsed rows, so the top one is
        // searched for rather than taken from the row count.
        engine::StableSortBy(rows, [](const LevelBattlePassSO& row) { return row.level; });
        _maxLevel = 0;
        for (const LevelBattlePassSO& row : rows) _maxLevel = std::max(_maxLevel, row.internalLevel);
    }
    _levelBattlePassData = std::move(rows);
}

void LevelBattlePassPanel::CalculateCumulativeXPTable() {
    _cumulativeXPTable.Build(_levelBattlePassData ? &*_levelBattlePassData : nullptr, _maxLevel);
}

std::string LevelBattlePassPanel::GetBattlePassTitle() {
    return LocalizationManager::GetLocalizedText("level_battlepass");
}

void LevelBattlePassPanel::UpdateLevelProgress(const BattlePassProgressSaveData& progress) {
    if (!_levelBattlePassData || _levelBattlePassData->empty()) return;
    DrawLevelPassProgress(_cumulativeXPTable, _maxLevel, progress, _nextLevelXPText.Get(),
                          _currentLevelProgressSlider.Get());
}

void LevelBattlePassPanel::UpdateOverallProgress(const BattlePassProgressSaveData& progress) {
    // An empty table passes this check. Its total is 0, so the bar is drawn full, while the level
    // bar above is left untouched.
    if (!_levelBattlePassData) return;
    DrawLevelPassOverall(_cumulativeXPTable, _maxLevel, progress, _overallProgressSlider.Get());
}

void LevelBattlePassPanel::UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) {
    if (_unlockSecondTrackButton) {
        // The button stays visible after the purchase and only stops reacting; the cost text is
        // given the same unlocked flag.
        _unlockSecondTrackButton->GetNode()->SetActive(true);
        _unlockSecondTrackButton->SetInteractable(!progress.isSecondTrackUnlocked);
    }
    if (_secondTrackCostText)
        _secondTrackCostText->SetText(StoreTrackCostText(progress.isSecondTrackUnlocked, 1));
    if (_unlockThirdTrackButton) _unlockThirdTrackButton->GetNode()->SetActive(false);
    if (_thirdTrackCostText) _thirdTrackCostText->GetNode()->SetActive(false);
}

// The rows in player-level order, each bound as its internal level.
void LevelBattlePassPanel::CreateBattlePassItems() {
    if (!_battlePassScrollContent || _battlePassItemTemplate.empty() || !_levelBattlePassData ||
        !_battlePassManager)
        return;
    // Old rows go before the progress is looked up, so missing progress leaves an empty list. A
    // missing container, template, table or manager returns earlier and keeps the rows that are
    // there.
    CleanupBattlePassItems();
    const BattlePassProgressSaveData* progress = CurrentProgress();
    if (!progress) return;
    for (const LevelBattlePassSO& row : *_levelBattlePassData) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_battlePassItemTemplate,
                                                                         _battlePassScrollContent.Get());
        auto* item = node ? node->GetComponent<BattlePassItemComponent>() : nullptr;
        if (!item) {
            // An instance without the row component would stay in the scroll content untracked, so
            // it is destroyed.
            if (node) node->Destroy();
            continue;
        }
        node->SetName(engine::Compose("Level_{0}", row.internalLevel));
        item->SetupBattlePassItem(_currentBattlePassTypeID, row.internalLevel, row, progress);
        item->OnRewardItemClicked.Connect(this, &LevelBattlePassPanel::ShowItemDetailPopup);
        _battlePassItems.emplace_back(item);
    }
}

void LevelBattlePassPanel::ShowItemDetailPopup(ECurrencyType type, int32_t amount) {
    if (UIManager::Find()) ScreenRegistry::ShowByName(kItemDetailPopup, UIParams{type, amount});
}

void LevelBattlePassPanel::UpdateItemsProgress() {
    const BattlePassProgressSaveData* progress = CurrentProgress();
    if (!progress) return;
    // Rows already marked for destruction can still be in the list and are skipped.
    for (const auto& item : _battlePassItems)
        if (item && !item->GetNode()->IsDestroyPending()) item->UpdateProgress(progress);
}

void LevelBattlePassPanel::OnUnlockSecondTrackClicked() {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) return;
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1);
    // Track indices start at 0, so 1 is the second track.
    PurchaseTrack(1, "toast_unlock", false);
}

// One save for all the claims.
engine::Task<> LevelBattlePassPanel::ClaimAllAvailableRewards() {
    if (_battlePassManager && CurrentProgress()) {
        engine::Ref<BattlePassManager> passes = _battlePassManager;
        BattlePassRewardClaimResult merged;
        const int32_t count = ClaimLevelPassLeftovers(*passes, _currentBattlePassTypeID, false, merged);
        // The claims above were made without saving, so this save must follow them; it is skipped
        // when nothing was granted. After this wait no panel member is used, only locals and free
        // functions.
        if (count >= 1) co_await passes->SaveBattlePassDataAsync();
        ShowLevelPassLeftovers(merged, count);
    }
    // Awaited on both paths, so the task yields even when there was nothing to claim.
    co_await engine::NextFrame();
}

void LevelBattlePassPanel::OnBattlePassXPChanged(const std::string& passTypeId, int32_t xp, int32_t level) {
    if (passTypeId != _currentBattlePassTypeID) return;
    BattlePassPanelBase::OnBattlePassXPChanged(passTypeId, xp, level);
    // The rows are refreshed after the base has handled the change, in place and without
    // rebuilding the list.
    UpdateItemsProgress();
}

void LevelBattlePassPanel::OnBattlePassLevelUp(const std::string& passTypeId, int32_t level) {
    if (passTypeId == _currentBattlePassTypeID) BattlePassPanelBase::OnBattlePassLevelUp(passTypeId, level);
}

void LevelBattlePassPanel::OnBattlePassRewardClaimed(const std::string& passTypeId, int32_t level,
                                                     int32_t trackIndex) {
    if (passTypeId == _currentBattlePassTypeID)
        BattlePassPanelBase::OnBattlePassRewardClaimed(passTypeId, level, trackIndex);
}

void LevelBattlePassPanel::OnBattlePassExpired(const std::string& passTypeId) {
    if (passTypeId == _currentBattlePassTypeID) BattlePassPanelBase::OnBattlePassExpired(passTypeId);
}

}  // namespace cb
