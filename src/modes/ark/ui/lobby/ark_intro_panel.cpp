/*
 * Fills the Ark's opening panel, binds its two buttons and keeps its countdown text current.
 * OpenPanel stores the bans, finds the Ark manager once, fills the rewards and both ban rows, and
 * only then starts the delayed task that shows the node. Update works apart from that: it reads
 * the manager's clock and writes the text when the whole second changes. The last second written
 * is the state that OpenPanel and Update share.
 */
#include "modes/ark/ui/lobby/ark_intro_panel.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_tables.h"
#include "modes/ark/ui/info/ark_info_popups.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "ui/framework/screen_registry.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(ArkIntroPanel, "_arkInfoButton", "_rewardListButton", "_countdownText",
                   "_itemDisplayComponent", "_bannedUnitsContainer", "_bannedModulesContainer",
                   "_bannedUnitsCanvasGroup", "_bannedModulesCanvasGroup");

namespace {

// Marks that no countdown has been written since the panel was opened, so the first Update
// afterwards writes one even if the second is the same as before.
constexpr int64_t kNothingWritten = -1;

}  // namespace

void ArkIntroPanel::OpenPanel(const std::vector<std::string>& bannedUnits,
                              const std::vector<int32_t>& bannedModuleIds) {
    // Both lists are copied because the caller's vectors may be temporaries, as they are in the
    // overload without arguments.
    _currentBannedUnits = bannedUnits;
    _currentBannedModuleIds = bannedModuleIds;
    _lastCountdownSeconds = kNothingWritten;
    // This comes before SetupRewardDisplay, which leaves every reward cell hidden when there is no
    // manager.
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
    SetupButtons();
    SetupRewardDisplay();
    SetupBannedUnits();
    SetupBannedModules();
    for (const auto& group : {_bannedUnitsCanvasGroup, _bannedModulesCanvasGroup})
        if (group) group->alpha = 1;
    ShowAfterDelayAsync().Forget();
}

// Repeated openings keep one handler a button.
void ArkIntroPanel::SetupButtons() {
    ArkUi::Bind(_arkInfoButton, this, [this] { OpenRulePopup(); });
    ArkUi::Bind(_rewardListButton, this, [this] { OpenRewardListPopup(); });
}

// ---- the milestones' rewards ----

std::vector<std::pair<ECurrencyType, int32_t>> ArkIntroPanel::SumMilestoneRewards(
    const std::vector<const ArkStageRewardDataSO*>& milestones) {
    std::vector<std::pair<ECurrencyType, int32_t>> totals;
    for (const ArkStageRewardDataSO* row : milestones) {
        // Null rows are skipped here as well, so the table may have gaps.
        if (!row || row->currencyType == ECurrencyType::RefineCurrency ||
            row->currencyType == ECurrencyType::ArkCurrency)
            continue;
        // A linear search keeps the order of first appearance: rows of ArkGold 100, ArkGem 5 and
        // ArkGold 50 give ArkGold 150, then ArkGem 5.
        auto held = std::find_if(totals.begin(), totals.end(),
                                 [&](const auto& total) { return total.first == row->currencyType; });
        if (held == totals.end())
            totals.emplace_back(row->currencyType, row->amount);
        else
            held->second += row->amount;
    }
    return totals;
}

void ArkIntroPanel::SetupRewardDisplay() {
    // Every cell is hidden before the early returns, so a reopened panel keeps no reward from the
    // last time and cells beyond the number of totals stay hidden.
    for (const auto& cell : _itemDisplayComponent)
        if (cell) cell->GetNode()->SetActive(false);
    if (!_arkManager || _itemDisplayComponent.empty()) return;
    const std::vector<const ArkStageRewardDataSO*> milestones = _arkManager->GetArkStageRewardList();
    if (milestones.empty()) return;
    const auto totals = SumMilestoneRewards(milestones);
    // Stops at the shorter of the two lists: with six currencies and four cells, the last two
    // totals are not shown.
    for (size_t i = 0; i < totals.size() && i < _itemDisplayComponent.size(); ++i) {
        ItemDisplayComponent* cell = _itemDisplayComponent[i].Get();
        if (!cell) continue;
        cell->GetNode()->SetActive(true);
        cell->SetupItem(totals[i].first, totals[i].second);
    }
}

// ---- the bans ----

void ArkIntroPanel::SetupBannedUnits() {
    FillBanRow(_bannedUnitsContainer.Get(), _noBannedUnitsNote.Get(), _currentBannedUnits);
}

void ArkIntroPanel::SetupBannedModules() {
    FillBanRow(_bannedModulesContainer.Get(), _noBannedModulesNote.Get(), _currentBannedModuleIds);
}

// ---- showing and counting down ----

// On the game's clock: the wait ends at the first frame after the delay.
engine::Task<> ArkIntroPanel::ShowAfterDelayAsync() {
    // The reference is held across the wait and tested again after it, because the panel may be
    // destroyed in the meantime. A negative delay counts as zero.
    engine::Ref<ArkIntroPanel> self(this);
    if (!co_await engine::Quietly(engine::DelayMs(std::max(0, _openUIActiveDelay), DestroyToken())))
        co_return;
    if (self) self->GetNode()->SetActive(true);
}

// To the season's start while it lies ahead, then to its end; written once a second.
void ArkIntroPanel::Update() {
    if (!_countdownText || !_arkManager) return;
    engine::TimeSpan span = _arkManager->GetTimeUntilStart();
    // Once the start has been reached its span is zero or less, and the time to the end takes its
    // place.
    if (span.Ticks() <= 0) span = _arkManager->GetTimeRemaining();
    // The fraction is cut off, so 59.9 and 59.1 seconds both count as 59 and the text is formatted
    // once for the two.
    const auto seconds = static_cast<int64_t>(span.TotalSeconds());
    if (seconds == _lastCountdownSeconds) return;
    _lastCountdownSeconds = seconds;
    _countdownText->SetText(TextUtility::FormatCountdown(span));
}

void ArkIntroPanel::OpenRulePopup() { ScreenRegistry::ShowByName("ArkRulePanelPopup", UIParams{}); }

void ArkIntroPanel::OpenRewardListPopup() { ScreenRegistry::ShowByName("ArkRewardListPopup", UIParams{}); }

}  // namespace cb
