/*
 * Runs the Ark lobby's main panel: it fills the display from the Ark manager, reacts to game
 * events and starts the stage. OpenPanel finds the manager, refreshes, activates the node, binds
 * the buttons and either jumps to the open layout or plays the opening animation. While the panel
 * is enabled, event handlers redraw just the parts they concern, and Update keeps the countdown
 * current. OnDisable drops the subscriptions and stops the running tweens. Most methods do nothing
 * while the manager is missing, so OpenPanel has to come first.
 */
#include "modes/ark/ui/lobby/ark_lobby_panel.h"

#include <algorithm>
#include <cmath>

#include "battle/flow/stage/stage_manager.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/game_event_type.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "modes/ark/ark_badges.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_module_icon_slot.h"
#include "modes/ark/ui/lobby/ark_lobby_ui.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/shop/ark_vvip_package_popup_ui.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(ArkLobbyPanel, "_arkVvipPackageIcon", "_topCanvasGroup", "_bottomCanvasGroup",
                   "_arkCloseUpCanvasGroup", "_stageInfoBoxCanvasGroup", "_enemyListCanvasGroup",
                   "_rewardListButtonRectTransform", "_rewardListButtonCanvasGroup", "_attackBoxCanvasGroup",
                   "_buttonBoxCanvasGroup");

namespace {

constexpr float kStartSoundVolume = 1;
// The limit is inclusive: with exactly three minutes left the closing notice already replaces the
// countdown.
constexpr int64_t kClosingSoonMinutes = 3;
// The theme's danger colour (#ff5468): pure red reads poorly on the night backdrop.
const engine::Color kWarningRed{1, 0x54 / 255.0f, 0x68 / 255.0f, 1};
// The strip's currencies, handed to the currency box in this order.
const std::vector<ECurrencyType> kStripCurrencies = {ECurrencyType::ArkGold, ECurrencyType::ArkGem,
                                                     ECurrencyType::ArkRareGachaKey,
                                                     ECurrencyType::ArkEpicGachaKey};

// The stage table is read on first asking; a lobby may ask before any battle did.
bool HasStageRow(StageManager& stages, int32_t stageId) {
    stages.GetArkStageData(stageId);
    return stages.HasArkStageData(stageId);
}

using ArkUi::Bind;
using ArkUi::Toast;

}  // namespace

// ---- opening, refresh and closing ----

void ArkLobbyPanel::OpenPanel(bool skipAnimation) {
    // Looked up once and then kept; everything Refresh draws depends on it, so it comes first.
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
    Refresh();
    GetNode()->SetActive(true);
    SetupButtons();
    if (skipAnimation) {
        Refresh();
        ApplyOpenLayout();
    } else {
        // The start layout goes on before the animation, so that the moves begin from it and not
        // from wherever the last opening or closing left the parts.
        ApplyStartLayout();
        Refresh();
        PlayOpenAnimation();
    }
    // The popups come last, when the panel beneath them is filled and laid out. The patrol check
    // runs before the package offer.
    CheckAndShowPatrolRewards();
    CheckAndShowArkVvipPackagePopup();
}

// The full pass: stage and team first, then badges, start button, countdown and package icon.
void ArkLobbyPanel::Refresh() {
    RefreshStageAndTeam();
    UpdateBadges();
    UpdateStartButtonState();
    UpdateCountdown();
    UpdateVvipIcon();
}

// What a bought stage skip can change.
void ArkLobbyPanel::RefreshAfterSkipPackage() {
    // Badges, countdown and package icon are left alone here; the start button is checked again
    // because the new current stage may have no row in the table.
    RefreshStageAndTeam();
    RefreshUnlockableSlotRedDots();
    UpdateStartButtonState();
}

void ArkLobbyPanel::RefreshStageAndTeam() {
    UpdateEquippedSlots();
    UpdateCurrencyBox();
    UpdateAttackPower();
    UpdateStageName();
    UpdateEnemyPreview();
    UpdateStageRewardUI();
    UpdateModuleIcons();
    UpdateUnitList();
}

// Each subscription here has its match in OnDisable. A new one must be added in both places, or
// the event would still reach a disabled panel.
void ArkLobbyPanel::OnEnable() {
    CacheRestPositions();
    EventManager::Subscribe(GameEventType::ArkModuleStatusChanged, this,
                            &ArkLobbyPanel::OnModuleStatusChanged);
    EventManager::Subscribe(GameEventType::ArkStatUpgraded, this, &ArkLobbyPanel::OnStatUpgraded);
    EventManager::Subscribe(GameEventType::CurrencyChanged, this, &ArkLobbyPanel::OnCurrencyChanged);
    // Activation and expiry share one handler.
    EventManager::Subscribe(GameEventType::MembershipActivated, this,
                            &ArkLobbyPanel::OnMembershipStatusChanged);
    EventManager::Subscribe(GameEventType::MembershipExpired, this,
                            &ArkLobbyPanel::OnMembershipStatusChanged);
}

void ArkLobbyPanel::OnDisable() {
    EventManager::Unsubscribe(GameEventType::ArkModuleStatusChanged, this,
                              &ArkLobbyPanel::OnModuleStatusChanged);
    EventManager::Unsubscribe(GameEventType::ArkStatUpgraded, this, &ArkLobbyPanel::OnStatUpgraded);
    EventManager::Unsubscribe(GameEventType::CurrencyChanged, this, &ArkLobbyPanel::OnCurrencyChanged);
    EventManager::Unsubscribe(GameEventType::MembershipActivated, this,
                              &ArkLobbyPanel::OnMembershipStatusChanged);
    EventManager::Unsubscribe(GameEventType::MembershipExpired, this,
                              &ArkLobbyPanel::OnMembershipStatusChanged);
    CleanUp();
    // CleanUp leaves this tween running, so it is stopped here.
    if (_unitListScrollTweener) _unitListScrollTweener->Kill();
    // With the scroll cut short, both flags are set back by hand, so the panel is next enabled
    // with its list counted as closed and no scroll as running.
    _isScrollAnimating = false;
    _isUnitListOpen = false;
}

// Stops the opening and view-switch sequences. Either may be null if it has not been played yet.
void ArkLobbyPanel::CleanUp() {
    if (_openSequence) _openSequence->Kill();
    if (_scrollUpSequence) _scrollUpSequence->Kill();
}

void ArkLobbyPanel::OnModuleStatusChanged() {
    UpdateModuleIcons();
    UpdateAttackPower();
}

void ArkLobbyPanel::OnStatUpgraded() { UpdateAttackPower(); }

void ArkLobbyPanel::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    // The other currencies are ignored; a change of ArkGold is what makes the slots' unlock dots
    // worth checking again.
    if (data.CurrencyType == ECurrencyType::ArkGold) RefreshUnlockableSlotRedDots();
}

void ArkLobbyPanel::UpdateCurrencyBox() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (_topCurrencyBox && _arkManager && wallet)
        _topCurrencyBox->Initialize(kStripCurrencies, wallet.Get(), true);
}

void ArkLobbyPanel::UpdateAttackPower() {
    // F0 prints no decimals: 1234.6 is shown as 1235.
    if (_attackPowerText && _arkManager)
        _attackPowerText->SetText(engine::Compose("{0:F0}", _arkManager->GetArkBaseAttackPower()));
}

// The owned modules, those switched on first, then by id; a tap opens the module's detail.
void ArkLobbyPanel::UpdateModuleIcons() {
    if (!_moduleIconContainer || _moduleIconTemplate.empty()) return;
    // The row is rebuilt from nothing each time, so no pointer to an icon may be kept across a
    // call. Clearing comes before the manager check, which leaves the row empty when there is no
    // manager.
    ArkUi::ClearChildren(_moduleIconContainer.Get());
    if (!_arkManager) return;
    std::vector<const ArkModuleDataSO*> owned;
    for (const ArkModuleDataSO* module : _arkManager->GetAllModuleData())
        if (_arkManager->IsModuleOwned(module->moduleId)) owned.push_back(module);
    // With 3 switched off and 5 and 7 switched on, the order is 5, 7, 3. The id settles ties, so
    // the order does not depend on how the table lists the modules.
    std::sort(owned.begin(), owned.end(), [this](const ArkModuleDataSO* a, const ArkModuleDataSO* b) {
        const bool activeA = _arkManager->IsModuleActive(a->moduleId),
                   activeB = _arkManager->IsModuleActive(b->moduleId);
        return activeA != activeB ? activeA : a->moduleId < b->moduleId;
    });
    if (_moduleEmptyText) _moduleEmptyText->GetNode()->SetActive(owned.empty());
    for (const ArkModuleDataSO* module : owned) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_moduleIconTemplate, _moduleIconContainer.Get());
        auto* icon = node ? node->GetComponent<ArkModuleIconSlot>() : nullptr;
        if (!icon) continue;
        node->SetName(engine::Compose("Module{0}", module->moduleId));
        // The handler captures nothing and gets the module's row as its argument, so it does not
        // depend on this panel.
        icon->Init(module, _arkManager->IsModuleActive(module->moduleId), [](const ArkModuleDataSO* tapped) {
            ScreenRegistry::ShowByName("ArkModuleDetailPopup", UIParams{tapped});
        });
    }
}

void ArkLobbyPanel::UpdateBadges() {
    if (_attackPowerRedDot) _attackPowerRedDot->SetNodeID("Lobby.Ark.AttackUpgrade");
    // The dot is looked for or added once and then kept, while its node id is set on every pass.
    // The unit and patrol buttons follow the same pattern.
    if (!_shopButtonRedDot && _shopButton)
        _shopButtonRedDot = RedDotComponent::GetOrAdd(_shopButton->GetNode());
    if (_shopButtonRedDot) _shopButtonRedDot->SetNodeID("Lobby.Ark.Shop");
    if (!_unitButtonRedDot && _unitButton)
        _unitButtonRedDot = RedDotComponent::GetOrAdd(_unitButton->GetNode());
    if (_unitButtonRedDot) _unitButtonRedDot->SetNodeID("Lobby.Ark.UnitEdit");
    if (_patrolButton) {
        if (!_patrolButtonRedDot) _patrolButtonRedDot = RedDotComponent::GetOrAdd(_patrolButton->GetNode());
        if (_patrolButtonRedDot) _patrolButtonRedDot->SetNodeID("Lobby.Ark.Patrol");
    }
    RedDotTree* tree = Managers::FindAs<RedDotTree>();
    auto* badges = FeatureBadges::In<ArkBadges>(tree);
    if (!badges) return;
    badges->CheckArkUpgradeAvailability();
    badges->CheckArkPatrolRewardAvailability();
    const ArkSaveDataType* save = _arkManager ? _arkManager->SaveData() : nullptr;
    if (!save) return;
    // Switches on one dot for each unit listed with new cards, under a node named after the unit
    // type. Dots of units no longer listed are not switched off here.
    for (int32_t unit : save->newCardUnits)
        tree->SetRedDotActive(
            engine::Compose("Lobby.Ark.UnitEdit.{0}", engine::EnumName(static_cast<EUnitType>(unit))), true);
}

void ArkLobbyPanel::UpdateStartButtonState() {
    auto stages = Managers::Find<StageManager>();
    // Without a table row for the current stage the button cannot be pressed. If the button or
    // either manager is missing, its state stays as it was.
    if (_startButton && _arkManager && stages)
        _startButton->SetInteractable(HasStageRow(*stages, _arkManager->GetCurrentArkStageID()));
}

void ArkLobbyPanel::Update() { UpdateCountdown(); }

void ArkLobbyPanel::UpdateCountdown() {
    if (!_countdownText || !_arkManager) return;
    const engine::TimeSpan remaining = _arkManager->GetTimeRemaining();
    // Each of the three cases sets the colour as well as the text, because the text object keeps
    // its last colour and a red one would otherwise carry over.
    if (remaining.Ticks() <= 0) {
        _countdownText->SetText(UIText::Get("ark_event_ended"));
        _countdownText->color = kWarningRed;
    } else if (remaining.TotalMinutes() <= kClosingSoonMinutes) {
        _countdownText->SetText(UIText::Get("ark_closing_soon"));
        _countdownText->color = kWarningRed;
    } else {
        // These are the parts of the span, not totals: 26 hours and 5 minutes left give 1, 2 and
        // 5.
        _countdownText->SetText(LocalizationManager::GetLocalizedTextFormat(
            "ark_countdown_days", remaining.Days(), remaining.Hours(), remaining.Minutes()));
        _countdownText->color = engine::Color::White();
    }
}

// ---- buttons ----

void ArkLobbyPanel::OpenScreen(const char* name) { ScreenRegistry::ShowByName(name); }

// Runs at every opening and so relies on Bind not to stack handlers.
void ArkLobbyPanel::SetupButtons() {
    Bind(_startButton, this, [this] { OnStartButtonClicked(); });
    Bind(_patrolButton, this, [this] {
        OpenScreen("ArkPatrolUI");
        AudioUtils::PlayButtonClick(1);
    });
    Bind(_attackPowerBox, this, [this] {
        OpenScreen("ArkUpgradePopup");
        AudioUtils::PlayButtonClick(1);
    });
    Bind(_shopButton, this, [this] { OpenScreen("ArkShopPopup"); });
    Bind(_moduleListButton, this, [this] { OpenScreen("ArkModuleListPopup"); });
    Bind(_arkInfoButton, this, [this] { OpenScreen("ArkRulePanelPopup"); });
    Bind(_rankingButton, this, [this] { OnRankingButtonClicked(); });
    Bind(_rewardListButton, this, [this] {
        AudioUtils::PlayButtonClick(1);
        OpenScreen("ArkRewardListPopup");
    });
    Bind(_stageInfoButton, this, [this] {
        AudioUtils::PlayButtonClick(1);
        // The stage id is read at the tap, not when the button is bound, so the popup follows a
        // stage that has changed since the panel opened.
        if (_arkManager)
            ScreenRegistry::ShowByName("ArkStageInfoPopup", UIParams{_arkManager->GetCurrentArkStageID()});
    });
    Bind(_subRewardButton, this, [this] { OpenNextRewardDetailPopup(); });
    Bind(_arkVvipPackageButton, this, [] {
        AudioUtils::PlayButtonClick(1);
        ArkVvipPackagePopupHelper::Open();
    });
    Bind(_unitButton, this, [this] { PlayUnitListScrollUp(); });
    for (const auto& overlay : {_slotEditOverlayButton, _slotEditOverlayButton2})
        Bind(overlay, this, [this] { PlayUnitListScrollUp(); });
    for (const auto& close : {_unitListScrollDownButton, _unitListScrollDownButton2})
        Bind(close, this, [this] { PlayUnitListScrollDown(); });
    Bind(_unitSelectButton, this, [this] { OnUnitSelectClicked(); });
    Bind(_unitDeselectButton, this, [this] { OnUnitDeselectClicked(); });
    Bind(_unitEditButton, this, [this] { OnUnitEditClicked(); });
    // The index is captured by value, so each button reports its own slot; a reference would
    // outlive the loop variable.
    for (size_t i = 0; i < _slotEditButtons.size(); ++i)
        Bind(_slotEditButtons[i], this, [this, i] { OnSlotEditButtonClicked(static_cast<int32_t>(i)); });
}

void ArkLobbyPanel::OnRankingButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    if (!_arkManager) return;
    // Having cleared stage 30 is enough; at 29 the player gets the toast, which names the same
    // constant.
    if (_arkManager->GetLastClearStage() >= kRankingStage)
        OpenScreen("ArkRankingInfoPopup");
    else
        Toast(UIText::Format("stage_clear_required", {std::to_string(kRankingStage)}));
}

// The season may have ended while the lobby stood open; a deck that breaks the rules starts nothing.
void ArkLobbyPanel::OnStartButtonClicked() {
    auto scenes = Managers::Find<SceneManager>();
    if (!_arkManager || !scenes) return;
    // The clock is checked again at the tap. A finished season closes the whole lobby instead of
    // only refusing the start.
    if (_arkManager->GetTimeRemaining().Ticks() <= 0) {
        Toast(UIText::Get("ark_event_ended"));
        if (auto ui = UIManager::Find()) ui->Hide<ArkLobbyUI>();
        return;
    }
    const int32_t stageId = _arkManager->GetCurrentArkStageID();
    auto stages = Managers::Find<StageManager>();
    // The button's state dates from the last refresh, so the row is checked again here.
    if (!stages || !HasStageRow(*stages, stageId)) return;
    // Completion is worked out anew right before it is read, so the answer fits the deck as it is
    // now.
    _arkManager->RefreshDeckCompletionAll();
    if (!_arkManager->IsDeckComplete()) {
        Toast(UIText::Get("ARK_DECK_IMPERFECTION"));
        return;
    }
    // Reached only when every check has passed, so a refused start never enters the mode.
    _arkManager->EnterArkMode();
    AudioUtils::PlaySFX("GameStart", kStartSoundVolume).Forget();
    if (auto ui = UIManager::Find()) ui->Hide<ArkLobbyUI>();
    // After the lobby is hidden only locals are used, the scene manager and the stage id read
    // earlier, so nothing here depends on the panel's state any more.
    scenes->LoadGameSceneAsync(GameModeType::Ark, stageId).Forget();
}

void ArkLobbyPanel::CheckAndShowPatrolRewards() {
    const ArkSaveDataType* save = _arkManager ? _arkManager->SaveData() : nullptr;
    // With no stage cleared there is no popup, however much time has built up. After that the
    // limit is one full hour: 59 minutes open nothing, 60 do.
    if (!save || save->maxClearedStage <= 0) return;
    if (_arkManager->GetPatrolAccumulatedTime() >= engine::TimeSpan::FromHours(1))
        ScreenRegistry::ShowIfBuilt("ArkPatrolUI");
}

void ArkLobbyPanel::OpenUnitEditPopup() {
    // The popup gets the unit type as a plain int, so the selection must be set before this is
    // called.
    ScreenRegistry::ShowByName("ArkUnitEditPopup", UIParams{static_cast<int>(_selectedUnitType)});
}

}  // namespace cb
