/*
 * Shows the level pass as a screen of its own, with rows taken from resource assets and numbered
 * here, where the panel reads them from a packed table. Opening fixes the pass type and hands over
 * to the base; each display update then makes sure the rows are loaded and rebuilds the running
 * sums before the base draws. Bars, leftover claims and their popup go through the functions
 * shared with the panel.
 */
#include "meta/passes/screens/level_battle_pass_ui.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/battle_pass_reward_claim_result.h"
#include "meta/passes/screens/battle_pass_item_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

REGISTER_SCREEN(LevelBattlePassUI, "_popupContainer", "_backgroundCanvasGroup", "_overallProgressSlider",
                "_currentLevelProgressSlider", "_nextLevelXPText", "_currentXPText",
                "_unlockThirdTrackButton", "_thirdTrackCostText", "_premiumTrackTitleText");

// Its own parameters are not read: the screen always shows the level pass.
void LevelBattlePassUI::Opened(const UIParams&) {
    // Set before the base opens, and passed on as its parameter too, so the field and the
    // parameters name the same pass.
    _currentBattlePassTypeID = LEVEL_BATTLE_PASS_TYPE_ID;
    OpenBase(UIParams{std::string(LEVEL_BATTLE_PASS_TYPE_ID)});
}

void LevelBattlePassUI::LoadLevelBattlePassData() {
    if (_levelBattlePassData) return;
    std::vector<LevelBattlePassSO> rows;
    // Without a resource manager the list stays empty, and that empty list is kept for the life of
    // the screen. Rows are copied by value, so the numbering below does not alter the loaded
    // assets.
    if (auto resources = Managers::Find<ResourceManager>())
        for (const auto& row :
             resources->LoadAllResourcesInFolder<LevelBattlePassSO>(PassTablePaths::LevelRows))
            if (row) rows.push_back(*row);
    if (!rows.empty()) {
        engine::StableSortBy(rows, [](const LevelBattlePassSO& row) { return row.level; });
        int32_t internal = 0;
        // Internal levels are counted from 1 in player-level order, replacing the value in the
        // asset: rows for player levels 5, 10 and 20 become 1, 2 and 3, and the top level is 3.
        // Sorting has to come first.
        for (LevelBattlePassSO& row : rows) row.internalLevel = ++internal;
        _maxLevel = internal;
    }
    _levelBattlePassData = std::move(rows);
}

void LevelBattlePassUI::UpdateBattlePassDisplay() {
    LoadLevelBattlePassData();
    // Loading leaves the optional filled even when no row was found, so it can be dereferenced
    // here. The sums must be built before the base's update, since the bar overrides read them.
    _cumulativeXPTable.Build(&*_levelBattlePassData, _maxLevel);
    BattlePassUI::UpdateBattlePassDisplay();
}

std::string LevelBattlePassUI::GetBattlePassTitle() {
    return LocalizationManager::GetLocalizedText("level_battlepass");
}

void LevelBattlePassUI::UpdateLevelProgress(const BattlePassProgressSaveData& progress) {
    if (!_levelBattlePassData || _levelBattlePassData->empty()) return;
    DrawLevelPassProgress(_cumulativeXPTable, _maxLevel, progress, _nextLevelXPText.Get(),
                          _currentLevelProgressSlider.Get());
}

void LevelBattlePassUI::UpdateOverallProgress(const BattlePassProgressSaveData& progress) {
    if (!_levelBattlePassData) return;
    DrawLevelPassOverall(_cumulativeXPTable, _maxLevel, progress, _overallProgressSlider.Get());
}

// The level pass has no third track.
void LevelBattlePassUI::UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) {
    // The base runs first so that the third track's button and cost end up hidden whatever it set.
    BattlePassUI::UpdateTrackUnlockStatus(progress);
    if (_unlockThirdTrackButton) _unlockThirdTrackButton->GetNode()->SetActive(false);
    if (_thirdTrackCostText) _thirdTrackCostText->GetNode()->SetActive(false);
}

void LevelBattlePassUI::CreateBattlePassItems() {
    if (!_battlePassScrollContent || !_levelBattlePassData || !_battlePassManager) return;
    CleanupBattlePassItems();
    const BattlePassProgressSaveData* progress = CurrentProgress();
    if (!progress) return;
    // A row that could not be made is left out and the rest are still built. Name and binding both
    // use the internal level, the number that progress and claims count in.
    for (const LevelBattlePassSO& row : *_levelBattlePassData)
        if (BattlePassItemComponent* item = MakeRow(engine::Compose("Level_{0}", row.internalLevel)))
            item->SetupBattlePassItem(_currentBattlePassTypeID, row.internalLevel, row, progress);
}

// Each claim saved at once.
engine::Task<> LevelBattlePassUI::ClaimAllAvailableRewards() {
    // Replaces the base's claim, which covers tracks 0 to 2, with the shared one limited to tracks
    // 0 and 1. Passing true makes each claim save itself, so no save is awaited before the popup.
    if (_battlePassManager && CurrentProgress()) {
        BattlePassRewardClaimResult merged;
        const int32_t count =
            ClaimLevelPassLeftovers(*_battlePassManager, _currentBattlePassTypeID, true, merged);
        ShowLevelPassLeftovers(merged, count);
    }
    co_await engine::NextFrame();
}

void LevelBattlePassUI::OnBattlePassXPChanged(const std::string& passTypeId, int32_t xp, int32_t level) {
    // XP events of other passes stop here, before the base or the rows react to them.
    if (passTypeId != _currentBattlePassTypeID) return;
    BattlePassUI::OnBattlePassXPChanged(passTypeId, xp, level);
    UpdateItemsProgress();
}

}  // namespace cb
