#include "modes/ark/ui/lobby/ark_lobby_ui.h"

#include <vector>

#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/info/ark_info_popups.h"
#include "modes/ark/ui/lobby/ark_lobby_panel.h"
#include "modes/ark/ui/result/ark_result_panel.h"
#include "modes/ark/ui/shop/ark_gacha_result_popup.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/maintenance_notice_popup.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

REGISTER_SCREEN(ArkLobbyUI, "_arkResultPanel");

namespace {

constexpr int kMaintenanceCode = 6000;
constexpr int kAggregatingCode = 6001;
void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetText(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// The season's bans by their shown names: units in any letter case, and the modules that have a row.
std::string BanList(const ArkEnterResult& result, const ArkManager* ark) {
    std::vector<std::string> names;
    for (const std::string& unit : result.BannedUnits)
        if (std::optional<EUnitType> type = engine::ParseEnum<EUnitType>(unit, true))
            names.push_back(UIText::Get("unit_name_" + std::to_string(static_cast<int32_t>(*type))));
    for (int32_t id : result.BannedModuleIds)
        if (const ArkModuleDataSO* module = ark ? ark->GetModuleData(id) : nullptr)
            names.push_back(UIText::Get(module->moduleName));
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

}  // namespace

void ArkLobbyUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isDestroyOnHide = true;
}

engine::Task<> ArkLobbyUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
    if (_introEnterButton) _introEnterButton->OnClick(this, &ArkLobbyUI::OnIntroEnter);
    if (_introBackButton) _introBackButton->OnClick(this, &ArkLobbyUI::CloseUI);
    if (_lobbyBackButton) _lobbyBackButton->OnClick(this, &ArkLobbyUI::CloseUI);
    if (_skipButton) _skipButton->OnClick(this, &ArkLobbyUI::OnSkip);
    co_await EnterSeasonAsync();
}

engine::Task<> ArkLobbyUI::EnterSeasonAsync() {
    SetShown(_loadingPanel, true);
    SetShown(_arkIntroPanel, false);
    if (_arkLobbyPanel) _arkLobbyPanel->GetNode()->SetActive(false);
    SetShown(_skipButtonObject, false);
    engine::Ref<ArkManager> ark = _arkManager;
    if (!ark) {
        CloseUI();
        co_return;
    }
    ServerLoadingPopupUI::Show(UIText::Get("ark_enter_loading"));
    ArkEnterResult result = co_await ark->EnterArkSeasonAsync();
    ServerLoadingPopupUI::Hide();
    _lastEnterResult = result;
    SetShown(_loadingPanel, false);
    if (!result.IsSuccess) {
        if (result.ErrorCode == kMaintenanceCode)
            ScreenRegistry::ShowByName("MaintenanceNoticePopup",
                                       UIParams{EDungeonScheduleState::Maintenance});
        else if (result.ErrorCode == kAggregatingCode)
            ScreenRegistry::ShowByName("MaintenanceNoticePopup",
                                       UIParams{EDungeonScheduleState::RankingAggregating});
        CloseUI();
        co_return;
    }
    if (ark->GetArkPlayState() == EDungeonScheduleState::RankingAggregating) {
        ScreenRegistry::ShowByName("MaintenanceNoticePopup",
                                   UIParams{EDungeonScheduleState::RankingAggregating});
        CloseUI();
        co_return;
    }
    const bool active = ark->IsArkScheduleActive();
    if (active && !result.IsNewSeason && (ark->GetLastClearStage() > 0 || ark->HasEnteredLobbyThisSeason()))
        OpenLobbyPanel(true);
    else if (ShouldShowPreviousSeason())
        OpenResultPanel();
    else
        OpenIntroPanel(active);
}

bool ArkLobbyUI::ShouldShowPreviousSeason() const {
    if (!_lastEnterResult) return false;
    if (_lastEnterResult->HasPreviousSeasonReward) return true;
    const int32_t best = _lastEnterResult->PreviousSeasonMaxStage.value_or(0);
    return best >= 1 && _arkManager && !_arkManager->GetStageRewardsUpTo(best).empty();
}

void ArkLobbyUI::OpenResultPanel() {
    if (!_arkResultPanel) {
        OpenIntroPanel(_arkManager && _arkManager->IsArkScheduleActive());
        return;
    }
    SetShown(_arkIntroPanel, false);
    if (_arkLobbyPanel) _arkLobbyPanel->GetNode()->SetActive(false);
    const ArkEnterResult& entry = *_lastEnterResult;
    engine::Ref<ArkLobbyUI> self(this);
    _arkResultPanel->OpenPanel(
        entry.PreviousSeasonRank.value_or(0), entry.PreviousSeasonMaxStage.value_or(0),
        [self] {
            if (self) self->OnPreviousSeasonRewardClaimed();
        },
        entry.PreviousRankingInfo);
}

void ArkLobbyUI::HideResultPanel() {
    if (_arkResultPanel) _arkResultPanel->GetNode()->SetActive(false);
}

// After the claim the player enters through the intro.
void ArkLobbyUI::OnPreviousSeasonRewardClaimed() { ShowIntroAfterClaimAsync().Forget(); }

engine::Task<> ArkLobbyUI::ShowIntroAfterClaimAsync() {
    constexpr int kSettleFrames = 2;
    SetShown(_loadingPanel, true);
    HideResultPanel();
    OpenIntroPanel(_arkManager && _arkManager->IsArkScheduleActive());
    for (int frame = 0; frame < kSettleFrames; ++frame) co_await engine::EndOfFrame(DestroyToken());
    SetShown(_loadingPanel, false);
}

void ArkLobbyUI::OpenIntroPanel(bool canEnter) {
    _canEnter = canEnter;
    if (_arkLobbyPanel) _arkLobbyPanel->GetNode()->SetActive(false);
    HideResultPanel();
    SetShown(_arkIntroPanel, true);
    SetText(_introEnterLabel, UIText::Get(canEnter ? "ark_intro_enter_button" : "back_button_text"));
    // Out of season the enter button leads back itself: a second back button beside it says nothing.
    if (_introBackButton) _introBackButton->GetNode()->SetActive(canEnter);
    const std::string bans = _lastEnterResult ? BanList(*_lastEnterResult, _arkManager.Get()) : std::string();
    if (_lastEnterResult) {
        FillBanRow(_bannedUnitsContainer.Get(), _lastEnterResult->BannedUnits);
        FillBanRow(_bannedModulesContainer.Get(), _lastEnterResult->BannedModuleIds);
    }
    SetText(_introBansText,
            bans.empty() ? UIText::Get("ark_intro_no_bans") : UIText::Format("ark_intro_bans", {bans}));
    RefreshCountdowns();
}

void ArkLobbyUI::OnIntroEnter() {
    if (!_canEnter) {
        CloseUI();
        return;
    }
    AudioUtils::PlaySFX("RocketLaunch").Forget();
    OpenLobbyPanel(false);
}

void ArkLobbyUI::OnSkip() { OpenLobbyPanel(true); }

void ArkLobbyUI::OpenLobbyPanel(bool skipAnimation) {
    SetShown(_arkIntroPanel, false);
    HideResultPanel();
    SetShown(_skipButtonObject, false);
    if (_arkManager) _arkManager->MarkLobbyEntered();
    if (_arkLobbyPanel) _arkLobbyPanel->OpenPanel(skipAnimation);
    ShowPendingGachaAsync().Forget();
}

// Without its draw's index and currency: a restored draw offers no re-draw and no extra card.
engine::Task<> ArkLobbyUI::ShowPendingGachaAsync() {
    constexpr int kSettleFrames = 2;
    for (int frame = 0; frame < kSettleFrames; ++frame) co_await engine::EndOfFrame(DestroyToken());
    ArkGachaResults results;
    bool returnToLobby = false;
    if (!_arkManager || !_arkManager->TryGetPendingGacha(results, returnToLobby)) co_return;
    if (auto ui = UIManager::Find()) ui->Show<ArkGachaResultPopup>({results, returnToLobby});
}

void ArkLobbyUI::RefreshCountdowns() {
    engine::Ref<ArkManager> ark = _arkManager;
    if (!ark) return;
    const engine::TimeSpan remaining = ark->GetTimeRemaining();
    const std::string untilEnd =
        remaining.Ticks() > 0 ? TextUtility::FormatCountdown(remaining) : UIText::Get("ark_event_ended");
    if (_canEnter)
        SetText(_introCountdownText, UIText::Format("ark_intro_ends_in", {untilEnd}));
    else
        SetText(
            _introCountdownText,
            UIText::Format("ark_intro_starts_in", {TextUtility::FormatCountdown(ark->GetTimeUntilStart())}));
}

void ArkLobbyUI::Update() { RefreshCountdowns(); }

void ArkLobbyUI::Closed(const UIParams& params) {
    SetShown(_loadingPanel, false);
    UIBase::Closed(params);
}

void ArkLobbyUI::CloseUI() {
    if (auto ui = UIManager::Find()) ui->Hide<ArkLobbyUI>();
}

void ArkLobbyUI::RefreshAfterSkipPackage() {
    if (_arkLobbyPanel && IsLobbyShown()) _arkLobbyPanel->RefreshAfterSkipPackage();
}

bool ArkLobbyUI::IsIntroShown() const { return _arkIntroPanel && _arkIntroPanel->ActiveSelf(); }
bool ArkLobbyUI::IsLobbyShown() const { return _arkLobbyPanel && _arkLobbyPanel->GetNode()->ActiveSelf(); }

}  // namespace cb
