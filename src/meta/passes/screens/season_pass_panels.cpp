// The four season-threshold panels: what each does differently from the family.
#include "core/data/static_tables.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/schedule/event_type.h"
#include "meta/passes/battle_pass_badges.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/screens/season_pass_panel.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

// The string matches the field named in PASS_PANEL_FIELDS of the class, so renaming the field
// means changing both.
REGISTER_COMPONENT(MinionBattlePassPanel, "_dailyXPLimitText");
REGISTER_COMPONENT(SkinPassPanel, "_exchangeShopButton");
REGISTER_COMPONENT(DailyBattlePassPanel);
REGISTER_COMPONENT(HordeBattlePassPanel);

namespace {
constexpr std::string_view kEventShopPopup = "EventShopPopup";
}

// ---------------------------------------------------------------- the minion pass

void MinionBattlePassPanel::OnPanelCreated() {
    BattlePassPanelBase::OnPanelCreated();
    // Set after the base call, so this value is the one that stays. The shared panel code uses it
    // to query the manager, to start purchases and to tell its own events from those of other
    // passes.
    _currentBattlePassTypeID = MINION_BATTLE_PASS_TYPE_ID;
}

// The server's table first, the packed copy when it has none: the manager's own sources.
std::vector<MinionPassDataSO> MinionBattlePassPanel::LoadTableRows() {
    std::string text = StaticTables::BalanceText(PassTablePaths::MinionBalanceTable);
    if (text.empty()) text = StaticTables::PackedText(PassTablePaths::MinionJson);
    // With neither text available the parser is not called, and the panel keeps an empty table: no
    // reward rows are made and the level bar is left untouched.
    return text.empty() ? std::vector<MinionPassDataSO>{}
                        : BattlePassDataParser::ParseMinionBattlePassJson(text);
}

std::string MinionBattlePassPanel::GetBattlePassTitle() {
    return LocalizationManager::GetLocalizedText("route_minionpass");
}

// Replaces the base step without calling it, so anything added to the base version has to be added
// here as well. The daily limit is refreshed along with the bars because it changes with earned
// XP.
void MinionBattlePassPanel::UpdateProgressInfo(const BattlePassProgressSaveData& progress) {
    if (_currentLevelText) _currentLevelText->SetText(engine::Compose("{0}", progress.currentLevel));
    UpdateLevelProgress(progress);
    UpdateOverallProgress(progress);
    UpdateDailyXPLimitDisplay();
}

void MinionBattlePassPanel::UpdateDailyXPLimitDisplay() {
    if (!_dailyXPLimitText || !_battlePassManager) return;
    const int32_t limit = _battlePassManager->GetMinionBattlePassDailyXPLimit();
    const int32_t earned = _battlePassManager->GetMinionBattlePassDailyEarnedXP();
    _dailyXPLimitText->GetNode()->SetActive(true);
    // The limit is used twice, inside the localized sentence and in the counter after it: 120
    // earned of 500 ends in "(120/500)".
    _dailyXPLimitText->SetText(engine::Compose(
        "{0} ({1}/{2})", LocalizationManager::GetLocalizedTextFormat("minion_pass_desc2", limit), earned,
        limit));
}

void MinionBattlePassPanel::PlayTrackClick() { AudioUtils::PlayButtonClick(1); }

// The claim-all button carries the minion pass's own badge, which also lights its tab.
std::string MinionBattlePassPanel::GetRedDotNodeID() { return "Lobby.BattlePass.Minion"; }

void MinionBattlePassPanel::UpdateRedDotStatusInternal() {
    // Asks for a fresh check of the minion rewards; without the badge service the call does
    // nothing.
    if (auto badges = PassBadges()) badges->CheckMinionBattlePassRewardAvailability();
}

// ---------------------------------------------------------------- the skin pass

void SkinPassPanel::OnPanelCreated() {
    BattlePassPanelBase::OnPanelCreated();
    _currentBattlePassTypeID = SKIN_BATTLE_PASS_TYPE_ID;
}

void SkinPassPanel::SetupButtons() {
    BattlePassPanelBase::SetupButtons();
    if (!_exchangeShopButton) return;
    // Removes this panel's earlier handler first, so running the setup again does not leave two
    // connections that would open the shop twice per tap. The base buttons are set up before the
    // null check, so they work in a layout without the shop button.
    _exchangeShopButton->onClick.DisconnectOwner(this);
    _exchangeShopButton->OnClick(this, &SkinPassPanel::ShowExchangeShopPopup);
}

void SkinPassPanel::ShowExchangeShopPopup() {
    if (UIManager::Find()) ScreenRegistry::ShowByName(kEventShopPopup, UIParams{EEventType::SkinPass});
}

std::vector<SkinBattlePassSO> SkinPassPanel::LoadTableRows() {
    // Reads the packed copy alone, with no server table before it as in the minion pass. The text
    // is handed on even if empty, which leaves that case to the parser.
    return BattlePassDataParser::ParseSkinBattlePassJson(StaticTables::PackedText(PassTablePaths::SkinJson));
}

std::string SkinPassPanel::GetBattlePassTitle() {
    return LocalizationManager::GetLocalizedText("skin_pass_name");
}

// ---------------------------------------------------------------- the daily pass

void DailyBattlePassPanel::OnPanelCreated() {
    BattlePassPanelBase::OnPanelCreated();
    _currentBattlePassTypeID = DAILY_BATTLE_PASS_TYPE_ID;
}

std::vector<DailyBattlePassSO> DailyBattlePassPanel::LoadTableRows() {
    // Packed data only, as for the skin pass; the shared panel sorts the rows afterwards, so file
    // order matters just for rows of equal level.
    return BattlePassDataParser::ParseDailyBattlePassJson(
        StaticTables::PackedText(PassTablePaths::DailyJson));
}

std::string DailyBattlePassPanel::GetBattlePassTitle() {
    // The stand-alone daily screen uses the same key, so changing the text changes both titles.
    return LocalizationManager::GetLocalizedText("mission_pass_name");
}

// ---------------------------------------------------------------- the horde pass

void HordeBattlePassPanel::OnPanelCreated() {
    BattlePassPanelBase::OnPanelCreated();
    _currentBattlePassTypeID = HORDE_BATTLE_PASS_TYPE_ID;
}

std::vector<HordeBattlePassSO> HordeBattlePassPanel::LoadTableRows() {
    return BattlePassDataParser::ParseHordeBattlePassJson(
        StaticTables::PackedText(PassTablePaths::HordeJson));
}

std::string HordeBattlePassPanel::GetBattlePassTitle() {
    return LocalizationManager::GetLocalizedText("horde_battlepass_title");
}

void HordeBattlePassPanel::UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress) {
    // The base must run first: it sets both buttons and writes store prices for both tracks. The
    // second track's text is then overwritten with the gem price, "<sprite name=Gem> 980", or the
    // unlocked text, while the third keeps its store price.
    SeasonPassPanel::UpdateTrackUnlockStatus(progress);
    if (_secondTrackCostText)
        _secondTrackCostText->SetText(progress.isSecondTrackUnlocked
                                          ? LocalizationManager::GetLocalizedText("ui_unlocked")
                                          : engine::Compose(kGemPriceFormat, kSecondTrackGems));
}

// For gems, without a confirmation; a refusal says so and takes nothing.
void HordeBattlePassPanel::OnUnlockSecondTrackClicked() {
    if (!_battlePassManager || _currentBattlePassTypeID.empty()) return;
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1);
    // The charge uses the same constant as the label and SecondTrackUnlockCost, so the shown and
    // paid prices stay equal. A refusal returns before the redraw, as nothing has changed.
    if (!_battlePassManager->UnlockBattlePassTrack(_currentBattlePassTypeID, 1, kSecondTrackGems))
        return ShowToast("server_error_2001");
    // Redraws before the toast, so the button and cost text already reflect the unlocked track
    // when the message appears.
    UpdateBattlePassDisplay();
    ShowToast("toast_unlock");
}

}  // namespace cb
