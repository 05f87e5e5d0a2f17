/*
 * Drives the stand-alone daily and horde pass screens from row assets loaded out of a folder.
 * Opening settles a finished season first and then lets the base open; a display update loads the
 * rows once, rebuilds the XP table and only then calls the base. Here the rows' XP values are
 * added up level by level, unlike in the panels, so an entry is the total at the end of its level.
 * The level bar, overall bar and reward rows depend on that order of steps.
 */
#include "meta/passes/screens/season_pass_screens.h"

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
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(DailyBattlePassUI, "_popupContainer", "_backgroundCanvasGroup", "_overallProgressSlider",
                "_currentLevelProgressSlider", "_nextLevelXPText", "_currentXPText");
REGISTER_SCREEN(HordeBattlePassUI, "_popupContainer", "_backgroundCanvasGroup", "_overallProgressSlider",
                "_currentLevelProgressSlider", "_nextLevelXPText", "_currentXPText");

namespace {
constexpr std::string_view kMax = "MAX";

void Toast(const std::string& text) { ToastManager::ShowToast(text, 0, ToastType::Default); }

// Raises the whole to at least 1, so an empty range cannot divide by zero, and limits the result
// to 0 to 1: 60 of 150 gives 0.4, and a negative part gives 0.
float Ratio(int32_t part, int32_t whole) {
    return std::clamp(static_cast<float>(part) / static_cast<float>(std::max(whole, 1)), 0.0f, 1.0f);
}
}  // namespace

template <class Row>
void SeasonPassScreen<Row>::Opened(const UIParams&) {
    // The parameters passed in are ignored; the pass is fixed by PassId(). The token belongs to
    // this opening, so the task can tell when the screen has gone.
    _currentBattlePassTypeID = PassId();
    HandleExpiredAndOpenAsync(_openCancellation->Token()).Forget();
}

// Every open settles a season that ended unseen, then opens as the base does.
template <class Row>
engine::Task<> SeasonPassScreen<Row>::HandleExpiredAndOpenAsync(engine::CancelToken token) {
    if (!_battlePassManager) _battlePassManager = Managers::Find<BattlePassManager>();
    // Without the manager there is no progress to show, so the screen closes itself instead of
    // staying open empty.
    if (!_battlePassManager) co_return CloseUI();
    engine::Ref<BattlePassManager> passes = _battlePassManager;
    std::shared_ptr<BattlePassRewardClaimResult> result =
        co_await passes->HandleExpiredBattlePassAndRestartAsync(PassId());
    // If the opening was cancelled during the wait, neither the toast nor the base opening may
    // follow.
    if (token.IsCancelled()) co_return;
    if (result && result->HasRewards()) Toast(OpeningRestartToast());
    OpenBase(UIParams{std::string(PassId())});
}

template <class Row>
engine::Task<> SeasonPassScreen<Row>::HandleBattlePassExpired() {
    if (!_battlePassManager) co_return;
    engine::Ref<BattlePassManager> passes = _battlePassManager;
    co_await WaitUntilSeasonOverAsync();
    std::shared_ptr<BattlePassRewardClaimResult> result =
        co_await passes->HandleExpiredBattlePassAndRestartAsync(PassId());
    if (result && result->HasRewards() && ToastWhenExpiredWhileOpen())
        Toast(LocalizationManager::GetLocalizedText("battlepass_expired_reward_toast"));
    // Redraws even when no toast was shown, because the wait and restart may have changed the
    // progress on display.
    UpdateBattlePassDisplay();
}

template <class Row>
void SeasonPassScreen<Row>::LoadRows() {
    // An empty list also counts as loaded, so the folder is read once per screen object. Rows are
    // copied by value and null assets are skipped.
    if (_rows) return;
    std::vector<Row> rows;
    if (auto resources = Managers::Find<ResourceManager>())
        for (const std::shared_ptr<Row>& row : resources->LoadAllResourcesInFolder<Row>(RowFolder()))
            if (row) rows.push_back(*row);
    if (!rows.empty()) {
        // The running sum in CalculateCumulativeXPTable needs ascending levels; in another order,
        // totals would include XP of higher levels.
        engine::StableSortBy(rows, [](const Row& row) { return row.level; });
        _maxLevel = 0;
        for (const Row& row : rows) _maxLevel = std::max(_maxLevel, row.level);
    }
    _rows = std::move(rows);
}

template <class Row>
void SeasonPassScreen<Row>::CalculateCumulativeXPTable() {
    _cumulativeXPTable.clear();
    if (!_rows) return;
    _cumulativeXPTable[0] = 0;
    // Rows of 100, 150 and 200 for levels 1 to 3 give totals of 100, 250 and 450. If two rows
    // share a level, both are added and the entry keeps the later sum.
    int32_t sum = 0;
    for (const Row& row : *_rows) {
        sum += row.battlePassLevelXP;
        _cumulativeXPTable[row.level] = sum;
    }
}

// Levels up to 0 give 0, which makes level 1 start at 0 when asked for level - 1. Past the last
// level the last total holds, and a gap in the table gives 0.
template <class Row>
int32_t SeasonPassScreen<Row>::GetCumulativeXP(int32_t level) const {
    if (level <= 0) return 0;
    if (auto found = _cumulativeXPTable.find(level); found != _cumulativeXPTable.end()) return found->second;
    if (level > _maxLevel) {
        auto last = _cumulativeXPTable.find(_maxLevel);
        return last == _cumulativeXPTable.end() ? 0 : last->second;
    }
    return 0;
}

template <class Row>
void SeasonPassScreen<Row>::UpdateBattlePassDisplay() {
    LoadRows();
    CalculateCumulativeXPTable();
    BattlePassUI::UpdateBattlePassDisplay();
}

template <class Row>
void SeasonPassScreen<Row>::UpdateLevelProgress(const BattlePassProgressSaveData& progress) {
    if (!_rows || _rows->empty()) return;
    const int32_t level = progress.currentLevel, xp = progress.currentXP;
    const bool last = level >= _maxLevel;
    // A level runs from the previous level's total to its own. With totals of 100, 250 and 450,
    // level 2 at 160 XP has 90 left and a bar of 60/150 = 0.4; level 3 is the last and shows "MAX"
    // with a full bar.
    const int32_t start = GetCumulativeXP(level - 1), end = GetCumulativeXP(level);
    if (_nextLevelXPText)
        _nextLevelXPText->SetText(
            last ? std::string(kMax)
                 : LocalizationManager::GetLocalizedTextFormat("next_level_remaining", end - xp));
    if (_currentLevelProgressSlider)
        _currentLevelProgressSlider->SetValue(last ? 1.0f : Ratio(xp - start, end - start));
}

template <class Row>
void SeasonPassScreen<Row>::UpdateOverallProgress(const BattlePassProgressSaveData& progress) {
    if (!_overallProgressSlider || !_rows) return;
    const int32_t total = GetCumulativeXP(_maxLevel);
    // An empty table has a total of 0 and shows a full bar.
    _overallProgressSlider->SetValue(total >= 1 ? Ratio(progress.currentXP, total) : 1.0f);
}

template <class Row>
void SeasonPassScreen<Row>::CreateBattlePassItems() {
    if (!_battlePassScrollContent || !_rows || !_battlePassManager) return;
    // Clears the old rows so that a redraw does not double them; if there is no progress, the list
    // then stays empty.
    CleanupBattlePassItems();
    const BattlePassProgressSaveData* progress = CurrentProgress();
    if (!progress) return;
    for (const Row& row : *_rows)
        if (BattlePassItemComponent* item = MakeRow(engine::Compose("Level_{0}", row.level)))
            item->SetupBattlePassItem(_currentBattlePassTypeID, row.level, row, progress);
}

template <class Row>
void SeasonPassScreen<Row>::OnBattlePassXPChanged(const std::string& passTypeId, int32_t xp, int32_t level) {
    // Ignores other passes' events, then refreshes the existing rows after the base has handled
    // the change.
    if (passTypeId != _currentBattlePassTypeID) return;
    BattlePassUI::OnBattlePassXPChanged(passTypeId, xp, level);
    UpdateItemsProgress();
}

// The template bodies are in this source file, so a screen with another row type needs its own
// line here to link.
template class SeasonPassScreen<DailyBattlePassSO>;
template class SeasonPassScreen<HordeBattlePassSO>;

std::string DailyBattlePassUI::GetBattlePassTitle() {
    return LocalizationManager::GetLocalizedText("mission_pass_name");
}

std::string HordeBattlePassUI::GetBattlePassTitle() {
    return LocalizationManager::GetLocalizedText("horde_battlepass_title");
}

// Shown when opening restarts a season that still had rewards; the daily screen has its own
// wording, while the horde screen reuses the text of the restart while open.
std::string DailyBattlePassUI::OpeningRestartToast() const {
    return LocalizationManager::GetLocalizedText("daily_pass_leftovers_toast");
}

std::string HordeBattlePassUI::OpeningRestartToast() const {
    return LocalizationManager::GetLocalizedText("battlepass_expired_reward_toast");
}

}  // namespace cb
