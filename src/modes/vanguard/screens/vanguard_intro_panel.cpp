/*
 * Fills and runs the season introduction from the season service's last enter response. Initialize
 * finds the managers and wires the fixed buttons, and OpenPanel then sets the countdown, rewards,
 * units and main button. Update keeps the countdown text current from the target OpenPanel stored.
 * ApplyEnterState gives the main button one of two roles, entering or going back. Cleanup destroys
 * the unit icons and switches the effects off.
 */
#include "modes/vanguard/screens/vanguard_intro_panel.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "core/time/server_time_manager.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "lobby/screens/dungeon_select_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/vanguard/screens/vanguard_info_popup.h"
#include "modes/vanguard/screens/vanguard_lobby_ui.h"
#include "modes/vanguard/screens/vanguard_ranking_popup.h"
#include "modes/vanguard/screens/vanguard_result_panel.h"
#include "modes/vanguard/screens/vanguard_unit_icon_slot.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_season_service.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(VanguardIntroPanel, "_infoButton", "_rewardListButton", "_unitSlotTemplate");

void VanguardIntroPanel::Initialize() {
    _uiManager = UIManager::Find();
    _vanguardManager = Managers::Find<VanguardManager>();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    _contentUnlockManager = Managers::Find<ContentUnlockManager>();
    _lobbyUI = GetNode()->GetComponentInParent<VanguardLobbyUI>(true);
    // The lookups above are renewed on every call, but the buttons are connected only once, so a
    // repeated call does not double their handlers.
    if (_bound) return;
    _bound = true;
    if (_infoButton) _infoButton->onClick.Connect(this, &VanguardIntroPanel::OnClickInfo);
    if (_rewardListButton) _rewardListButton->onClick.Connect(this, &VanguardIntroPanel::OnClickRewardList);
}

// An open season counts to its end. One that is not open counts to its start, or to its end if the
// start cannot be parsed.
std::optional<engine::DateTime> VanguardIntroPanel::CountdownTarget(const VanguardEnterResponse* reply) {
    if (!reply) return std::nullopt;
    if (!reply->isOpen)
        if (auto start = VanguardSeasonService::ParseRoundTripUtc(reply->startDate)) return start;
    return VanguardSeasonService::ParseRoundTripUtc(reply->endDate);
}

// Takes the same branches as CountdownTarget, so the caption names the date the clock runs to. A
// change to one needs the same change in the other.
std::string_view VanguardIntroPanel::CountdownCaptionKey(const VanguardEnterResponse* reply) {
    if (!reply) return {};
    if (!reply->isOpen && VanguardSeasonService::ParseRoundTripUtc(reply->startDate))
        return "vanguard_intro_starts_in";
    return VanguardSeasonService::ParseRoundTripUtc(reply->endDate) ? "vanguard_season_ends" : "";
}

void VanguardIntroPanel::OpenPanel() {
    // The remaining seconds are never below 0, so -1 matches no real value and makes the next
    // Update write the text.
    _lastCountdownSeconds = -1;
    // Makes ApplyEnterState wire the button again even if the answer is the same as last time.
    _enterStateInitialized = false;
    if (_titleText) _titleText->SetText(UIText::Get("vanguard_title"));
    const VanguardSeasonService* season = _vanguardManager ? _vanguardManager->SeasonService() : nullptr;
    const VanguardEnterResponse* reply = season ? season->LastEnterResponse() : nullptr;
    // Without a date the target is the present moment, so the countdown reads zero.
    _countdownTargetUtc = CountdownTarget(reply).value_or(NowUtc());
    if (_countdownCaptionText) {
        const std::string_view caption = CountdownCaptionKey(reply);
        _countdownCaptionText->GetNode()->SetActive(!caption.empty());
        if (!caption.empty()) _countdownCaptionText->SetText(UIText::Get(caption));
    }
    FillRewardPreview();
    FillSeasonUnits();
    ApplyEnterState();
    SetIntroVfx(false);
}

std::vector<std::pair<ECurrencyType, int32_t>> VanguardIntroPanel::BuildTopRankPreview(
    const std::vector<VanguardRankingRewardDataSO>& rows) {
    // min_element returns the end iterator for an empty range, which must not be dereferenced.
    if (rows.empty()) return {};
    // The lowest rank number is the best: from ranks 3, 1 and 2 the row with 1 is taken, whatever
    // the order of the rows.
    const auto top = std::min_element(rows.begin(), rows.end(),
                                      [](const auto& a, const auto& b) { return a.rank < b.rank; });
    auto preview = VanguardResultPanel::SumRewards(VanguardSeasonResultData{}, *top);
    // Entries without a currency are dropped here, so they do not use up a cell in the preview.
    std::erase_if(preview, [](const auto& entry) { return entry.first == ECurrencyType::None; });
    return preview;
}

void VanguardIntroPanel::FillRewardPreview() {
    // Hides every cell first, since a shorter preview would otherwise leave old rewards showing in
    // the cells after it.
    for (const auto& cell : _rewardItems)
        if (cell) cell->GetNode()->SetActive(false);
    const auto preview = BuildTopRankPreview(VanguardRankingRewardPanel::LoadSortedRows());
    // Stops at the shorter of the two lists: with 5 rewards and 3 cells, only the first 3 rewards
    // appear.
    for (size_t i = 0; i < preview.size() && i < _rewardItems.size(); ++i) {
        ItemDisplayComponent* cell = _rewardItems[i].Get();
        if (!cell) continue;
        cell->GetNode()->SetActive(true);
        cell->SetupItem(preview[i].first, preview[i].second);
    }
}

void VanguardIntroPanel::FillSeasonUnits() {
    // Earlier icons go first, so opening the panel again does not add a second set.
    for (const auto& slot : _unitSlots)
        if (slot) slot->Destroy();
    _unitSlots.clear();
    if (_unitSlotTemplate.Empty() || !_unitContainer || !_vanguardManager) return;
    for (EUnitType unit : _vanguardManager->GetSeasonUnits()) {
        engine::Node* made = _unitSlotTemplate.Instantiate(_unitContainer.Get());
        if (!made) continue;
        // Stored before the component is looked up, so a node without a VanguardUnitIconSlot is
        // still destroyed by Cleanup.
        _unitSlots.emplace_back(made);
        if (auto* slot = made->GetComponent<VanguardUnitIconSlot>())
            slot->Setup(std::string(engine::EnumName(unit)));
    }
}

void VanguardIntroPanel::ApplyEnterState() {
    const VanguardSeasonService* season = _vanguardManager ? _vanguardManager->SeasonService() : nullptr;
    const VanguardEnterResponse* reply = season ? season->LastEnterResponse() : nullptr;
    // A missing unlock manager counts as unlocked, whereas a missing reply counts as not
    // enterable.
    const bool unlocked =
        !_contentUnlockManager || _contentUnlockManager->IsContentUnlocked(EContentType::Dungeon_Vanguard);
    const bool canEnter = reply && reply->isOpen && unlocked;
    // Skips the rewiring when the answer has not changed. The first call after OpenPanel always
    // goes through.
    if (_enterStateInitialized && canEnter == _lastCanEnter) return;
    _enterStateInitialized = true;
    _lastCanEnter = canEnter;
    if (_enterButton) {
        // The old handler must go before the new one is added, or a button that changed role would
        // both enter and go back. This drops every other click listener on the button too.
        _enterButton->onClick.Clear();
        _enterButton->onClick.Connect(
            this, canEnter ? &VanguardIntroPanel::OnClickEnter : &VanguardIntroPanel::OnClickBack);
    }
    if (_enterButtonText)
        _enterButtonText->SetText(UIText::Get(canEnter ? "ark_intro_enter_button" : "back_button_text"));
}

void VanguardIntroPanel::PlayIntroVfx() { SetIntroVfx(true); }

// Switched on, each effect plays from its start.
void VanguardIntroPanel::SetIntroVfx(bool on) {
    for (const auto& vfx : _introOnlyVfx) {
        if (!vfx) continue;
        vfx->SetActive(on);
        if (!on) continue;
        std::vector<engine::ParticleEmitter*> emitters;
        // Emitters are gathered from the whole subtree, so an effect may be built from several of
        // them.
        vfx->GetComponentsInChildren(emitters, true);
        for (engine::ParticleEmitter* emitter : emitters) {
            emitter->Clear(true);
            emitter->Play(true);
        }
    }
}

void VanguardIntroPanel::Cleanup() {
    for (const auto& slot : _unitSlots)
        if (slot) slot->Destroy();
    _unitSlots.clear();
    SetIntroVfx(false);
}

engine::DateTime VanguardIntroPanel::NowUtc() const {
    // The device clock stands in until server time is synced, so the countdown can jump when the
    // sync arrives.
    if (_serverTimeManager && _serverTimeManager->IsServerTimeSynced())
        return _serverTimeManager->NowUnscaled().WithKind(engine::DateTimeKind::Utc);
    return engine::DateTime::SystemUtcNow();
}

void VanguardIntroPanel::Update() {
    if (!_countdownText) return;
    // A target already passed is held at zero instead of showing negative time.
    const int64_t remainingTicks = std::max<int64_t>(0, (_countdownTargetUtc - NowUtc()).Ticks());
    // Integer division drops the fraction: 2.9 seconds left shows as 2.
    const int64_t seconds = remainingTicks / engine::TimeSpan::kTicksPerSecond;
    // Update runs far more often than the value changes, so the text is rewritten only when the
    // whole second differs.
    if (seconds == _lastCountdownSeconds) return;
    _lastCountdownSeconds = seconds;
    _countdownText->SetText(TextUtility::FormatCountdown(engine::TimeSpan::FromParts(0, 0, 0, seconds)));
}

VanguardLobbyUI* VanguardIntroPanel::LobbyUI() {
    // Looks again if Initialize found no lobby above the panel.
    if (!_lobbyUI) _lobbyUI = GetNode()->GetComponentInParent<VanguardLobbyUI>(true);
    return _lobbyUI.Get();
}

void VanguardIntroPanel::OnClickEnter() {
    if (VanguardLobbyUI* lobby = LobbyUI()) lobby->PlayIntro();
}

void VanguardIntroPanel::OnClickBack() {
    // Tells the player why the season cannot be entered before the lobby gives way to the dungeon
    // list.
    if (_vanguardManager) _vanguardManager->ShowEnterErrorToast();
    engine::Ref<UIManager> ui = _uiManager ? _uiManager : UIManager::Find();
    if (!ui) return;
    ui->Hide<VanguardLobbyUI>();
    ui->Show<DungeonSelectUI>();
}

void VanguardIntroPanel::OnClickInfo() { VanguardInfoPopup::Open(UIParams{VanguardInfoTab::Rules}); }

void VanguardIntroPanel::OnClickRewardList() { ScreenRegistry::ShowByName("VanguardTierMilestoneUI"); }

}  // namespace cb
