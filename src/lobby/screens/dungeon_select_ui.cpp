#include "lobby/screens/dungeon_select_ui.h"

#include "core/data/remote_config_manager.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/dungeons/dungeon_badges.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "server/server_manager.h"
#include "server/services/punch_king_records.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/coming_soon.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(DungeonSelectUI);
REGISTER_COMPONENT(DungeonSlotDisplay, "_lockImage", "_lockText", "_redDotComponent");

namespace {

// Each mode's content of the gate, badge and the screen a press opens.
struct ModeRow {
    GameModeType mode;
    std::optional<EContentType> content;  // none: always open
    std::string_view redDot;
    std::string_view screen;
    bool hidesList;
};

constexpr ModeRow kModes[] = {
    {GameModeType::Lucky, std::nullopt, "Lobby.Dungeon.Lucky", "LobbyDungeonLuckyUI", false},
    {GameModeType::Gold, std::nullopt, "", "GoldDungeonUI", false},
    {GameModeType::Horde, EContentType::Dungeon_Horde, "Lobby.Dungeon.Horde", "HordeDungeonUI", false},
    {GameModeType::Ark, EContentType::Dungeon_Ark, "Lobby.Ark.Entry", "ArkLobbyUI", true},
    {GameModeType::PunchKing, EContentType::Dungeon_PunchKing, "Lobby.Dungeon.PunchKing", "PunchKingLobbyUI",
     false},
    {GameModeType::RaceTower, EContentType::Dungeon_RaceTower, "Lobby.Dungeon.RaceTower", "RaceTowerLobbyUI",
     false},
    {GameModeType::Vanguard, EContentType::Dungeon_Vanguard, "Lobby.Vanguard.Entry", "VanguardLobbyUI", true},
};

const ModeRow* RowOf(GameModeType mode) {
    for (const ModeRow& row : kModes)
        if (row.mode == mode) return &row;
    return nullptr;
}

void Toast(const std::string& text, float seconds) {
    ToastManager::ShowToast(text, seconds, ToastType::Default);
}

}  // namespace

// ---- The list

void DungeonSelectUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::SubUI;
    SetupButtons();
}

void DungeonSelectUI::SetupButtons() {
    if (!_closeButton) return;
    _closeButton->onClick.Clear();
    _closeButton->OnClick(this, &DungeonSelectUI::ClosePanel);
}

// The badges and balances may have moved since the last opening; the slots' locks have not.
void DungeonSelectUI::Opened(const UIParams&) {
    SetupTopBox();
    if (auto dots = FeatureBadges::Find<DungeonBadges>()) dots->CheckDungeonChallengeAvailability();
}

void DungeonSelectUI::SetupTopBox() {
    if (_topCurrencyBox)
        _topCurrencyBox->ShowWalletCurrencies(
            {ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::Stamina});
}

void DungeonSelectUI::ClosePanel() {
    if (auto ui = UIManager::Find()) ui->Hide<DungeonSelectUI>();
}

engine::RectTransform* DungeonSelectUI::GetLuckyDungeonSlotButtonTransform() const {
    if (_dungeonSlots.empty() || !_dungeonSlots.front() || !_dungeonSlots.front()->SlotButton())
        return nullptr;
    return _dungeonSlots.front()->SlotButton()->GetNode()->GetComponent<engine::RectTransform>();
}

// ---- One slot

engine::Button* DungeonSlotDisplay::SlotButton() const { return _slotButton.Get(); }

void DungeonSlotDisplay::Awake() {
    _contentUnlockManager = Managers::Find<ContentUnlockManager>();
    if (_slotButton) _slotButton->OnClick(this, &DungeonSlotDisplay::OnSlotClicked);
    UpdateVisual();
}

void DungeonSlotDisplay::UpdateVisual() {
    const ModeRow* row = RowOf(_gameMode);
    if (row && !row->content) {
        _isUnLock = true;
        InitializeRedDot();
    } else if (row) {
        SetGatedMode(static_cast<int32_t>(*row->content));
    }
    if (_lockImage) _lockImage->SetActive(!_isUnLock);
    if (_lockText) _lockText->GetNode()->SetActive(!_isUnLock);
    SetItemDisplays();
}

// Without the gate a gated mode counts as closed.
void DungeonSlotDisplay::SetGatedMode(int32_t content) {
    const auto type = static_cast<EContentType>(content);
    _isUnLock = _contentUnlockManager && _contentUnlockManager->IsContentUnlocked(type);
    _conditionLevel = _contentUnlockManager ? _contentUnlockManager->GetRequiredLevelForContent(type) : 0;
    // Without the gate there is no level to name.
    if (_lockText)
        _lockText->SetText(_contentUnlockManager
                               ? UIText::Format("unlock_level_format", {std::to_string(_conditionLevel)})
                               : UIText::Get("ui_locked"));
    if (_isUnLock) InitializeRedDot();
}

void DungeonSlotDisplay::SetItemDisplays() {
    for (engine::Ref<ItemDisplayComponent>& cell : _itemDisplayComponents)
        if (cell) cell->GetNode()->SetActive(false);
    for (size_t i = 0; i < _currencyTypes.size() && i < _itemDisplayComponents.size(); ++i) {
        if (!_itemDisplayComponents[i]) continue;
        _itemDisplayComponents[i]->SetupItem(_currencyTypes[i], 1);
        _itemDisplayComponents[i]->GetNode()->SetActive(true);
    }
}

std::optional<std::string> DungeonSlotDisplay::GetRedDotNodeID() const {
    const ModeRow* row = RowOf(_gameMode);
    // A mode without a badge node (the gold dungeon) has no badge.
    return row && !row->redDot.empty() ? std::optional<std::string>(row->redDot) : std::nullopt;
}

void DungeonSlotDisplay::InitializeRedDot() {
    const std::optional<std::string> nodeId = GetRedDotNodeID();
    if (!nodeId || !_slotButton) return;
    if (!_redDotComponent)
        _redDotComponent = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_slotButton->GetNode()));
    if (_redDotComponent->NodeID().empty()) _redDotComponent->SetNodeID(*nodeId);
    _redDotComponent->RegisterToManager();
}

void DungeonSlotDisplay::ShowLockedToast() const {
    Toast(_contentUnlockManager ? UIText::Format("unlock_level_format", {std::to_string(_conditionLevel)})
                                : UIText::Get("ui_locked"),
          kLockedToastSeconds);
}

// Without the remote configuration a mode counts as switched on.
bool DungeonSlotDisplay::IsRemoteSwitchOn(GameModeType mode) {
    auto config = Managers::Find<RemoteConfigManager>();
    if (!config) return true;
    if (mode == GameModeType::RaceTower) return config->IsRaceTowerEnabled();
    if (mode == GameModeType::Vanguard) return config->IsVanguardEnabled();
    return true;
}

void DungeonSlotDisplay::OnSlotClicked() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    const ModeRow* row = RowOf(_gameMode);
    if (!row) return;
    if ((_gameMode == GameModeType::Horde || _gameMode == GameModeType::PunchKing) && _isRequestInProgress)
        return;
    if (!IsRemoteSwitchOn(_gameMode)) {
        Toast(UIText::Get("maintenance_message"), kMaintenanceToastSeconds);
        return;
    }
    if (!_isUnLock) {
        ShowLockedToast();
        return;
    }
    // A mode whose lobby is still to come says so before it asks the server anything.
    if (!ScreenRegistry::FindByName(row->screen)) {
        ComingSoon::Say(row->screen);
        return;
    }
    if (_gameMode == GameModeType::Horde) {
        CheckHordeDungeonAsync().Forget();
        return;
    }
    if (_gameMode == GameModeType::PunchKing) {
        CheckPunchKingDungeonAsync().Forget();
        return;
    }
    ScreenRegistry::ShowByName(row->screen);
    if (row->hidesList)
        if (auto ui = UIManager::Find()) ui->Hide<DungeonSelectUI>();
}

engine::Task<> DungeonSlotDisplay::CheckHordeDungeonAsync() {
    auto horde = Managers::Find<HordeDungeonManager>();
    if (!horde) co_return;
    _isRequestInProgress = true;
    try {
        co_await horde->TryEnterHordeLobbyAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("entering the horde dungeon failed: {}", error.what());
    }
    _isRequestInProgress = false;
}

engine::Task<> DungeonSlotDisplay::CheckPunchKingDungeonAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    _isRequestInProgress = true;
    bool entered = false;
    try {
        ServerReply<PunchKingEnterResponse> reply = co_await server->EnterPunchKingAsync(false);
        if (reply && !reply->hasError) {
            ScreenRegistry::ShowByName("PunchKingLobbyUI", UIParams{*reply});
            entered = true;
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("entering the punch king failed: {}", error.what());
    }
    if (!entered) Toast(UIText::Get("maintenance_message"), kPunchKingFailedToastSeconds);
    _isRequestInProgress = false;
}

}  // namespace cb
