/*
 * Shows the Ark pass as a tab on top of the shared pass panel, filling in the parts that differ
 * for the Ark. Showing the panel loads the level rows once, brings the pass up to the stage
 * clears, and then hands over to the base panel. The sorted rows in _arkBattlePassData and the
 * _maxLevel taken from them feed both progress bars and the list of level items, so they have to
 * be loaded before those are drawn. The time left comes from the Ark season, not from the pass.
 */
#include "modes/ark/ui/shop/ark_battle_pass_panel.h"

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
#include "modes/ark/ark_badges.h"
#include "modes/ark/ark_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(ArkBattlePassPanel);

namespace {

constexpr std::string_view kPassRows = "ScriptableObjects/ArkPassData";

}  // namespace

// ---------------------------------------------------------------- rules

int32_t ArkBattlePassPanel::Threshold(const ArkPassDataSO& row) {
    // A row with XP 0 and level 7 counts as 7; the outer max keeps the result at 1 or more even
    // for a row of level 0.
    return std::max(row.battlePassLevelXP >= 1 ? row.battlePassLevelXP : row.level, 1);
}

// With level 3 reached at 10 clears and level 4 at 15, 12 clears give (12 - 10) / (15 - 10) = 0.4.
// The whole list is scanned, so the rows need no order here.
float ArkBattlePassPanel::LevelBarValue(const std::vector<ArkPassDataSO>& rows, int32_t level, int32_t xp) {
    const ArkPassDataSO* current = nullptr;
    const ArkPassDataSO* next = nullptr;
    for (const ArkPassDataSO& row : rows) {
        if (row.level == level) current = &row;
        if (row.level == level + 1) next = &row;
    }
    if (!next) return 1;
    // A level without a row of its own, such as one below the first row, is measured from 0
    // clears.
    const int32_t from = current ? Threshold(*current) : 0;
    const int32_t span = Threshold(*next) - from;
    // Two levels with the same or a falling threshold leave nothing to fill, and the early return
    // also keeps the division from a zero span.
    if (span <= 0) return 1;
    return std::clamp(static_cast<float>(xp - from) / static_cast<float>(span), 0.0f, 1.0f);
}

// Level 1 is the empty end of the bar and maxLevel the full one: level 5 of 9 gives 4 / 8 = 0.5. A
// pass of one level or none gives 0, which also avoids dividing by zero.
float ArkBattlePassPanel::OverallBarValue(int32_t level, int32_t maxLevel) {
    if (maxLevel <= 1) return 0;
    return std::clamp(static_cast<float>(level - 1) / static_cast<float>(maxLevel - 1), 0.0f, 1.0f);
}

// ---------------------------------------------------------------- the panel

void ArkBattlePassPanel::OnPanelCreated() {
    BattlePassPanelBase::OnPanelCreated();
    // OnUnlockThirdTrackClicked does nothing while this ID is empty, and CreateBattlePassItems
    // hands it to every item.
    _currentBattlePassTypeID = BATTLE_PASS_TYPE_ID;
}

void ArkBattlePassPanel::LoadArkBattlePassData() {
    // A filled optional means the rows are loaded, so later showings reuse them. It is left unset
    // on failure.
    if (_arkBattlePassData) return;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    std::vector<ArkPassDataSO> rows;
    for (const std::shared_ptr<ArkPassDataSO>& row :
         resources->LoadAllResourcesInFolder<ArkPassDataSO>(kPassRows))
        if (row) rows.push_back(*row);
    if (rows.empty()) return;  // tried again at the next showing
    // The sort puts the highest level last, where _maxLevel is read, and gives the item list its
    // order.
    engine::StableSortBy(rows, [](const ArkPassDataSO& row) { return row.level; });
    _maxLevel = rows.back().level;
    _arkBattlePassData = std::move(rows);
}

void ArkBattlePassPanel::SyncWithClears() {
    if (auto passes = Managers::Find<BattlePassManager>()) passes->SyncArkPassWithClears();
}

// The rows and the synced level must be in place before the base shows the panel, because the
// overrides below draw from both.
void ArkBattlePassPanel::ShowPanel() {
    LoadArkBattlePassData();
    SyncWithClears();
    BattlePassPanelBase::ShowPanel();
}

// A stage skip raises the clears, so the level can jump.
void ArkBattlePassPanel::RefreshAfterSkipPackage() {
    LoadArkBattlePassData();
    SyncWithClears();
    UpdateBattlePassDisplay();
}

std::string ArkBattlePassPanel::GetBattlePassTitle() {
    return LocalizationManager::GetLocalizedText("ARK_BATTLE_PASS_TITLE");
}

void ArkBattlePassPanel::UpdateLevelProgress(const BattlePassProgressSaveData& progress) {
    if (_currentLevelText) _currentLevelText->SetText(std::to_string(progress.currentLevel));
    if (_currentXPText) _currentXPText->SetText(std::to_string(progress.currentXP));
    // Without the pass manager the text reads "/ 0".
    const int32_t next = _battlePassManager
                             ? _battlePassManager->GetNextLevelXP(BATTLE_PASS_TYPE_ID, progress.currentLevel)
                             : 0;
    if (_nextLevelXPText) _nextLevelXPText->SetText(engine::Compose("/ {0}", next));
    if (_currentLevelProgressSlider && _arkBattlePassData)
        _currentLevelProgressSlider->SetValue(
            LevelBarValue(*_arkBattlePassData, progress.currentLevel, progress.currentXP), false);
}

void ArkBattlePassPanel::UpdateOverallProgress(const BattlePassProgressSaveData& progress) {
    if (!_overallProgressSlider || _maxLevel <= 1) return;
    _overallProgressSlider->SetValue(OverallBarValue(progress.currentLevel, _maxLevel), false);
}

void ArkBattlePassPanel::UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) {
    BattlePassPanelBase::UpdateTrackUnlockStatus(progress);
    // The price shown comes from the same constant that SecondTrackUnlockCost returns, so the two
    // cannot drift apart.
    ShowGemAndStoreTrackCosts(progress, kSecondTrackGems);
}

void ArkBattlePassPanel::CreateBattlePassItems() {
    // These tests come before the cleanup, so a call made too early leaves the present items
    // standing.
    if (!_battlePassManager || !_arkBattlePassData || !_battlePassScrollContent ||
        _battlePassItemTemplate.empty())
        return;
    CleanupBattlePassItems();
    const BattlePassProgressSaveData* progress = CurrentProgress();
    for (const ArkPassDataSO& row : *_arkBattlePassData) {
        BattlePassItemComponent* item = NewLevelItem(row.level);
        if (!item) continue;
        item->SetupBattlePassItem(_currentBattlePassTypeID, row.level, row, progress);
        _battlePassItems.emplace_back(item);
    }
    CheckAvailableBattlePassItem();
}

// The pass ends with the Ark season.
void ArkBattlePassPanel::UpdateRemainingTime() {
    if (!_remainingTimeText) return;
    auto ark = Managers::Find<ArkManager>();
    if (!ark) {
        _remainingTimeText->SetText("--:--:--");
        return;
    }
    _remainingTimeText->SetText(SeasonRemainingText(ark->GetTimeRemaining()));
}

int64_t ArkBattlePassPanel::GetRemainingTimeForExpiry() {
    auto ark = Managers::Find<ArkManager>();
    // Whole seconds, with the fraction dropped: 1.9 seconds left gives 1. Without the Ark manager
    // it is 0.
    return ark ? ark->GetTimeRemaining().Ticks() / engine::TimeSpan::kTicksPerSecond : 0;
}

void ArkBattlePassPanel::OnTrackUnlocked(int32_t) { ShowToast("toast_unlock"); }

// The store's processing opens the track, and tells the Ark that its paid pass was opened.
void ArkBattlePassPanel::OnUnlockThirdTrackClicked() {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) return;
    AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
    // Tracks are counted from 0, so 2 is the third track.
    PurchaseTrack(2, "toast_unlock", false);
}

std::string ArkBattlePassPanel::GetRedDotNodeID() { return kRedDotNode; }

void ArkBattlePassPanel::UpdateRedDotStatusInternal() {
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkPassRewardAvailability();
}

}  // namespace cb
