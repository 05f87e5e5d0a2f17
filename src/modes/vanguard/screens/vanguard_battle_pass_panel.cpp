/*
 * Fills the shared pass panel with the duel season's levels, progress and remaining time.
 * ShowPanel loads the level rows once before the base shows the panel, and the overrides then draw
 * from those rows and the progress handed to them. Levels and experience come from the battle pass
 * manager, while the time left comes from the duel manager. Texts and sliders that are not set are
 * skipped.
 */
#include "modes/vanguard/screens/vanguard_battle_pass_panel.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "engine/values/time_span.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/screens/battle_pass_item_component.h"
#include "modes/vanguard/vanguard_badges.h"
#include "modes/vanguard/vanguard_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(VanguardBattlePassPanel);

float VanguardBattlePassPanel::LevelBarValue(int32_t xp, int32_t nextLevelXp) {
    // Guards the division as well as the last level. Otherwise 30 points of 120 give 0.25, and
    // points beyond the goal stay at 1.
    if (nextLevelXp < 1) return 1;
    return std::clamp(static_cast<float>(xp) / static_cast<float>(nextLevelXp), 0.0f, 1.0f);
}

float VanguardBattlePassPanel::OverallBarValue(int32_t level, int32_t maxLevel) {
    // Needs maxLevel above 1, or it would divide by zero; UpdateOverallProgress checks that first.
    // Level 1 is the empty end: level 11 of 21 gives 10 / 20 = 0.5.
    return std::clamp(static_cast<float>(level - 1) / static_cast<float>(maxLevel - 1), 0.0f, 1.0f);
}

void VanguardBattlePassPanel::OnPanelCreated() {
    BattlePassPanelBase::OnPanelCreated();
    // The level items and the third track's purchase use this ID; while it is empty, a click on
    // that track does nothing.
    _currentBattlePassTypeID = BATTLE_PASS_TYPE_ID;
}

void VanguardBattlePassPanel::LoadVanguardPassData() {
    if (_loaded) return;
    // Rows are appended below, so a second run would list each level twice. The flag is set before
    // the read, so the panel reads the folder once whatever comes back.
    _loaded = true;
    if (auto resources = Managers::Find<ResourceManager>())
        for (const auto& row :
             resources->LoadAllResourcesInFolder<VanguardPassDataSO>(PassTablePaths::VanguardRows))
            if (row) _vanguardPassData.push_back(*row);
    if (_vanguardPassData.empty()) return;
    engine::StableSortBy(_vanguardPassData, [](const VanguardPassDataSO& row) { return row.level; });
    // Relies on the sort above, which puts the highest level last. Without rows _maxLevel stays 1.
    _maxLevel = _vanguardPassData.back().level;
}

void VanguardBattlePassPanel::ShowPanel() {
    // CreateBattlePassItems and UpdateOverallProgress depend on the loaded rows, so loading comes
    // before the base shows the panel.
    LoadVanguardPassData();
    BattlePassPanelBase::ShowPanel();
}

std::string VanguardBattlePassPanel::GetBattlePassTitle() {
    return LocalizationManager::GetLocalizedText("VANGUARD_BATTLE_PASS_TITLE");
}

void VanguardBattlePassPanel::UpdateLevelProgress(const BattlePassProgressSaveData& progress) {
    if (_currentLevelText) _currentLevelText->SetText(std::to_string(progress.currentLevel));
    if (_currentXPText) _currentXPText->SetText(std::to_string(progress.currentXP));
    // Without a manager this is 0, which blanks the goal text and fills the bar, just as on the
    // last level.
    const int32_t next = _battlePassManager
                             ? _battlePassManager->GetNextLevelXP(BATTLE_PASS_TYPE_ID, progress.currentLevel)
                             : 0;
    if (_nextLevelXPText) _nextLevelXPText->SetText(next >= 1 ? engine::Compose("/ {0}", next) : "");
    if (_currentLevelProgressSlider)
        _currentLevelProgressSlider->SetValue(LevelBarValue(progress.currentXP, next), false);
}

void VanguardBattlePassPanel::UpdateOverallProgress(const BattlePassProgressSaveData& progress) {
    // With a top level of 1 there is no range to show, and the slider keeps its value.
    if (!_overallProgressSlider || _maxLevel <= 1) return;
    _overallProgressSlider->SetValue(OverallBarValue(progress.currentLevel, _maxLevel), false);
}

void VanguardBattlePassPanel::UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) {
    BattlePassPanelBase::UpdateTrackUnlockStatus(progress);
    ShowGemAndStoreTrackCosts(progress, kSecondTrackGems);
}

void VanguardBattlePassPanel::CreateBattlePassItems() {
    if (!_battlePassManager || _vanguardPassData.empty() || !_battlePassScrollContent ||
        _battlePassItemTemplate.empty())
        return;
    // Old items are removed only after the checks above pass, so a missing part leaves the current
    // list standing.
    CleanupBattlePassItems();
    const BattlePassProgressSaveData* progress = CurrentProgress();
    for (const VanguardPassDataSO& row : _vanguardPassData) {
        BattlePassItemComponent* item = NewLevelItem(row.level);
        // A level whose item cannot be made is left out, and the rest are still built.
        if (!item) continue;
        item->SetupBattlePassItem(_currentBattlePassTypeID, row.level, row, progress);
        _battlePassItems.emplace_back(item);
    }
    CheckAvailableBattlePassItem();
}

// The pass ends with the duel season.
void VanguardBattlePassPanel::UpdateRemainingTime() {
    if (!_remainingTimeText) return;
    // Looked up on each call rather than kept, with a placeholder shown when there is no duel
    // manager.
    engine::Ref<VanguardManager> vanguard = Managers::Find<VanguardManager>();
    _remainingTimeText->SetText(vanguard ? SeasonRemainingText(vanguard->GetSeasonTimeRemaining())
                                         : "--:--:--");
}

int64_t VanguardBattlePassPanel::GetRemainingTimeForExpiry() {
    engine::Ref<VanguardManager> vanguard = Managers::Find<VanguardManager>();
    // Whole seconds, rounded toward zero: 90.5 seconds give 90. Without a manager the answer is 0.
    return vanguard ? vanguard->GetSeasonTimeRemaining().Ticks() / engine::TimeSpan::kTicksPerSecond : 0;
}

void VanguardBattlePassPanel::OnTrackUnlocked(int32_t) { ShowToast("toast_unlock"); }

void VanguardBattlePassPanel::OnUnlockThirdTrackClicked() {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) return;
    AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
    // Tracks are counted from 0, so the third one is 2.
    PurchaseTrack(2, "toast_unlock", false);
}

std::string VanguardBattlePassPanel::GetRedDotNodeID() { return kRedDotNode; }

void VanguardBattlePassPanel::UpdateRedDotStatusInternal() {
    // The red dot is worked out by VanguardBadges; if it is not found, nothing is updated.
    if (auto* badges = FeatureBadges::Find<VanguardBadges>()) badges->CheckVanguardPassRewardAvailability();
}

}  // namespace cb
